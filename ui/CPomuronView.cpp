// The form's controls: their connections, the text change, the control states and the progress
// timer. The layout of the form and its texts are in CPomuronViewForm.cpp.
#include "ui/CPomuronView.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>

#include "document/CPomuronDoc.h"
#include "kana/KanaDecoder.h"
#include "kana/StringReader.h"
#include "platform/Cp932.h"
#include "platform/SoundOutput.h"
#include "plot/KanaMarks.h"
#include "ui/EditCommands.h"
#include "ui/KanaEdit.h"
#include "ui/ParameterControls.h"
#include "ui/SoundCommands.h"
#include "ui/WindowCommands.h"
#include "ui/WindowTexts.h"

namespace {

// Letters a user without a Japanese input method types for a sound word (pyu-n), and nothing else.
bool OnlyRomajiLetters(const QString& text) {
    bool letter = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool isLetter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (!isLetter && u != '-' && u != '\'')
            return false;
        letter = letter || isLetter;
    }
    return letter;
}

// Where the reading stops in a text that decodes but is read only part-way (ーか), as the kana were
// typed: the kana before the stop (none at the start) and the kana it stops at. Empty when the
// whole text is read.
QStringList ReadingStop(const char* cp932) {
    std::unique_ptr<KanaSequence> sequence = KanaDecoder().Decode(cp932);
    const int at = sequence ? StringReader::StopsAt(*sequence) : -1;
    const std::vector<KanaMark> marks = KanaMarks(cp932, 0.0);
    if (at < 0 || static_cast<std::size_t>(at) >= marks.size())
        return {};
    QStringList kana;
    if (at > 0)
        kana << QString::fromStdString(marks[static_cast<std::size_t>(at - 1)].text);
    return kana << QString::fromStdString(marks[static_cast<std::size_t>(at)].text);
}

}  // namespace

CPomuronView::CPomuronView(CPomuronDoc& docIn, UiServices& services, QWidget* parent)
    : QWidget(parent), doc(docIn), sound(new SoundCommands(docIn, services, this)) {
    setObjectName(QStringLiteral("pomuronView"));
    BuildForm();
    editing = new EditCommands(*kanaEdit, this);
    ConnectControls();
    progressTimer = startTimer(100);
}

CPomuronView::~CPomuronView() {
    if (progressTimer)
        killTimer(progressTimer);
}

void CPomuronView::ConnectControls() {
    connect(params, &ParameterControls::Committed, this, [this](ParameterControls::Param p, bool released) {
        UpdateControlStates();
        emit SettingsCommitted(
            released ? SettingsHistory::Kind::SliderReleased : SettingsHistory::Kind::KeyStep, p);
    });
    connect(rateList, &QComboBox::currentIndexChanged, this, &CPomuronView::OnRateChanged);
    connect(bitsList, &QComboBox::currentIndexChanged, this, &CPomuronView::OnBitsChanged);

    connect(kanaEdit, &KanaEdit::SoundTextChanged, this, &CPomuronView::OnTextChanged);
    connect(kanaEdit, &KanaEdit::InputRefused, this, &CPomuronView::OnInputRefused);
    connect(kanaEdit, &KanaEdit::RomajiRefused, this, &CPomuronView::MessageChanged);
    // Queued: the paste's key handling has finished before the window replaces the document.
    connect(kanaEdit, &KanaEdit::LinkPasted, this, &CPomuronView::LinkPasted, Qt::QueuedConnection);
    // Return is queued, as a command is: it runs once the key has been handled.
    connect(kanaEdit, &KanaEdit::PlayRequested, sound, &SoundCommands::Play, Qt::QueuedConnection);

    connect(playButton, &QPushButton::clicked, sound, &SoundCommands::Play);
    connect(stopButton, &QPushButton::clicked, sound, &SoundCommands::Stop);
    connect(playImmediatelyButton, &QPushButton::clicked, sound, &SoundCommands::SetPlayImmediately);
    connect(convertButton, &QPushButton::clicked, sound, &SoundCommands::ConvertToWave);

    connect(sound, &SoundCommands::StatesChanged, this, &CPomuronView::ShowSoundStates);
    connect(sound, &SoundCommands::ExportingChanged, this, &CPomuronView::ExportingChanged);
    connect(editing, &EditCommands::StatesChanged, this, &CPomuronView::CommandStatesChanged);
}

void CPomuronView::SetTextBoxMenu(const QList<QAction*>& actions, const QAction* deleteAfter) {
    kanaEdit->SetContextActions(actions, deleteAfter);
}

void CPomuronView::AddPanel(QWidget* panel) {
    panels->addWidget(panel);
    // Shown with the form from now on, and counted in its size at once: the layout would show it,
    // and ask for the room, only from the event loop, after the window has been sized.
    panel->show();
    layout()->invalidate();
}

bool CPomuronView::PlayEnabled() const {
    return sound->PlayEnabled();
}

bool CPomuronView::PlayImmediately() const {
    return sound->PlayImmediately();
}

CPomuronView::CommandStates CPomuronView::Commands() const {
    CommandStates s;
    s.play = sound->PlayEnabled();
    s.stop = sound->StopEnabled();
    s.playImmediately = sound->PlayImmediately();
    EditCommands::States e = editing->Current();
    s.copy = e.copy;
    s.cut = e.cut;
    s.paste = e.paste;
    s.undo = e.undo;
    s.selectAll = e.selectAll;
    return s;
}

void CPomuronView::OnRateChanged(int index) {
    if (filling)
        return;
    doc.SetRateIndex(index);
    UpdateControlStates();
    emit SettingsCommitted(SettingsHistory::Kind::ListChoice, 0);
}

void CPomuronView::OnBitsChanged(int index) {
    if (filling)
        return;
    doc.SetBitsIndex(index);
    UpdateControlStates();
    emit SettingsCommitted(SettingsHistory::Kind::ListChoice, 1);
}

void CPomuronView::OnTextChanged() {
    if (filling)
        return;
    // The box never holds more than the record does (its validator refuses it): the document
    // takes its text whole.
    doc.SetText(kanaEdit->Cp932Text().c_str());
    doc.SetLengthScale(doc.GetLengthScale());
    params->FollowText();
    UpdateControlStates();
    emit SettingsCommitted(textChangeKind, 0);
}

void CPomuronView::ConvertRomajiText() {
    textChangeKind = SettingsHistory::Kind::Conversion;
    kanaEdit->ConvertToKana();
    textChangeKind = SettingsHistory::Kind::Typing;
}

void CPomuronView::OnInputRefused(bool unholdable) {
    // Says what was refused; the next edit brings back the message of the text itself.
    shownMessage = unholdable ? text::CannotUseCharacter : text::TextTooLong;
    shownArguments.clear();
    emit MessageChanged(ShownMessage());
}

void CPomuronView::OnInitialUpdate() {
    emit FitRequested();
    kanaEdit->setFocus();
    ShowDocument();
}

void CPomuronView::ShowDocument() {
    sound->SetSoundAvailable(false);
    // The slider is put where the document's own length is, before the document derives it again.
    const int openedLengthMs = doc.GetLengthMs();
    doc.DecodeAndDeriveLength();

    params->ShowDocument(openedLengthMs);
    filling = true;

    std::string shown;
    if (Cp932ToUtf8(doc.GetText(), shown))
        shown = Cp932ToUtf8Lossy(doc.GetText());
    kanaEdit->PutText(QString::fromStdString(shown));
    progressBar->setRange(0, 100);
    bitsList->setCurrentIndex(doc.GetBitsIndex());
    rateList->setCurrentIndex(doc.GetRateIndex());
    filling = false;

    UpdateControlStates();
}

void CPomuronView::UpdateControlStates() {
    // A new job has yet to tell whether the engine can render its settings.
    if (doc.SettingsChanged())
        soundRefused = false;
    bool valid = doc.StartJobIfChanged(sound->PlayImmediately());
    sound->SetSoundAvailable(valid && !soundRefused);
    bool message = !valid && doc.GetText()[0] != '\0';
    shownMessage = valid && soundRefused ? text::CannotRenderSettings
                   : message             ? text::CannotMakeSound
                                         : text::IdleMessage;
    // A sound that goes silent where the reading stops says so: the picture alone shows a flat line.
    shownArguments = valid && !soundRefused ? ReadingStop(doc.GetText()) : QStringList();
    if (!shownArguments.isEmpty())
        shownMessage = shownArguments.size() == 1 ? text::ReadStopsAtStart : text::ReadStopsAfter;
    emit MessageChanged(ShownMessage());
    emit RomajiOffered(message && !kanaEdit->RomajiInput() && OnlyRomajiLetters(kanaEdit->text()));
}

void CPomuronView::ShowSoundStates() {
    bool play = sound->PlayEnabled();
    playButton->setEnabled(play);
    playImmediatelyButton->setEnabled(play);
    convertButton->setEnabled(play);
    stopButton->setEnabled(sound->StopEnabled());
    playImmediatelyButton->setChecked(sound->PlayImmediately());
    emit CommandStatesChanged();
}

void CPomuronView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == progressTimer) {
        if (PlaybackJob* job = doc.GetCurrentJob()) {
            int progress = job->GetProgress();
            if (progress != lastProgressShown) {
                lastProgressShown = progress;
                progressBar->setValue(progress);
            }
            if (sound->PlayEnabled() && !soundRefused && job->HasFinishedRender() &&
                job->GetRenderStatus() == RenderStatus::Refused) {
                soundRefused = true;
                UpdateControlStates();
            }
        }
        if (auto notice = SoundOutput::Instance().TakeUnavailableNotice()) {
            // The fixed text in the window's language; the system's reason, often long, as it is.
            emit NoticeShown(text::Tr(text::SoundUnavailable), QString::fromStdString(*notice));
        }
    }
    QWidget::timerEvent(event);
}
