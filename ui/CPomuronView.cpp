// The form's layout, its parameter controls (sliders, number boxes and lists), the text change,
// the control states and the progress timer.
#include "CPomuronView.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>

#include "CPomuronDoc.h"
#include "Cp932.h"
#include "DeferredIcon.h"
#include "EditCommands.h"
#include "KanaDecoder.h"
#include "KanaEdit.h"
#include "KanaMarks.h"
#include "ParameterControls.h"
#include "SoundCommands.h"
#include "SoundOutput.h"
#include "StringReader.h"
#include "WindowCommands.h"
#include "WindowTexts.h"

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

// A button with the image and tooltip of its command.
QPushButton* IconButton(QWidget* parent, const char* name, CommandId id) {
    const CommandSpec& spec = SpecOf(id);
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(DeferredSvgIcon(spec.icon));
    int side = parent->style()->pixelMetric(QStyle::PM_ToolBarIconSize);
    button->setIconSize(QSize(side, side));
    button->setFixedSize(side + 12, side + 12);
    button->setAutoDefault(false);
    return button;
}

QGroupBox* Group(QWidget* parent, QWidget* a, QWidget* b = nullptr) {
    auto* group = new QGroupBox(parent);
    auto* row = new QHBoxLayout(group);
    row->addWidget(a, 1);
    if (b)
        row->addWidget(b);
    return group;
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

void CPomuronView::BuildForm() {
    auto* voice = new QGroupBox(this);
    labelled.push_back({voice, {}, QT_TRANSLATE_NOOP("CPomuronView", "擬音")});
    stopButton = IconButton(voice, "stopButton", CommandId::Stop);
    playButton = IconButton(voice, "playButton", CommandId::Play);
    playImmediatelyButton = IconButton(voice, "playImmediatelyButton", CommandId::PlayImmediately);
    playImmediatelyButton->setCheckable(true);
    convertButton = IconButton(voice, "convertButton", CommandId::ConvertToWave);
    convertButton->setVisible(false);
    progressBar = new QProgressBar(voice);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    kanaEdit = new KanaEdit(voice);
    kanaEdit->setObjectName(QStringLiteral("kanaEdit"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stopButton);
    buttons->addWidget(playButton);
    buttons->addWidget(playImmediatelyButton);
    buttons->addWidget(convertButton);
    buttons->addStretch(1);
    buttons->addWidget(progressBar, 2);
    auto* voiceLayout = new QVBoxLayout(voice);
    voiceLayout->addLayout(buttons);
    voiceLayout->addWidget(kanaEdit);

    params = new ParameterControls(doc, this);
    using P = ParameterControls;

    rateList = new QComboBox(this);
    rateList->setObjectName(QStringLiteral("rateList"));
    rateList->addItems({QString(), QString(), QString()});
    bitsList = new QComboBox(this);
    bitsList->setObjectName(QStringLiteral("bitsList"));
    bitsList->addItems({QString(), QString()});

    // Each control is named by the label of its group, for screen readers as for the eye.
    auto* grid = new QGridLayout;
    const struct {
        QWidget* control;
        QWidget* box;
        const char* title;
        int row, column;
    } groups[] = {
        {params->Slider(P::Length), params->Box(P::Length), QT_TRANSLATE_NOOP("CPomuronView", "再生時間"), 0,
         0},
        {params->Slider(P::Intonation), params->Box(P::Intonation), QT_TRANSLATE_NOOP("CPomuronView", "抑揚"),
         0, 1},
        {params->Slider(P::Volume), params->Box(P::Volume), QT_TRANSLATE_NOOP("CPomuronView", "音量"), 1, 0},
        {params->Slider(P::Pitch), params->Box(P::Pitch), QT_TRANSLATE_NOOP("CPomuronView", "音の高さ"), 1,
         1},
        {rateList, nullptr, QT_TRANSLATE_NOOP("CPomuronView", "サンプリング周波数"), 2, 0},
        {bitsList, nullptr, QT_TRANSLATE_NOOP("CPomuronView", "サンプリングビット数"), 2, 1},
    };
    for (const auto& g : groups) {
        QGroupBox* group = Group(this, g.control, g.box);
        labelled.push_back({group, g.control, g.title});
        grid->addWidget(group, g.row, g.column);
    }

    // Panels that the window adds go below the parameter controls and take the height the
    // window gives beyond the form's; without one shown, that height stays blank below the form.
    panels = new QVBoxLayout;
    auto* form = new QVBoxLayout(this);
    form->addWidget(voice);
    form->addLayout(grid);
    form->addLayout(panels, 1);

    // The tab order of the form: text, sliders, lists, then the buttons.
    QWidget* order[] = {kanaEdit,
                        params->Slider(P::Length),
                        params->Slider(P::Volume),
                        params->Slider(P::Intonation),
                        params->Slider(P::Pitch),
                        rateList,
                        bitsList,
                        stopButton,
                        playButton,
                        playImmediatelyButton,
                        convertButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    RetranslateUi();
}

void CPomuronView::RetranslateUi() {
    for (const Labelled& l : labelled) {
        const QString title = tr(l.title);
        l.group->setTitle(title);
        if (l.control)
            l.control->setAccessibleName(title);
    }
    // The rates as the Japanese window writes them; English writes the frequencies in full.
    rateList->setItemText(0, tr("11KHz"));
    rateList->setItemText(1, tr("22KHz"));
    rateList->setItemText(2, tr("44KHz"));
    bitsList->setItemText(0, tr("8ビット"));
    bitsList->setItemText(1, tr("16ビット"));
    kanaEdit->setAccessibleName(tr("擬音の文字列"));
    kanaEdit->setAccessibleDescription(tr("ひらがなかカタカナで擬音を入力します"));
    progressBar->setAccessibleName(tr("擬音を作成する進み具合"));
    // The buttons say what their commands say: the tooltip names them, the status prompt tells
    // what they do.
    const std::pair<QPushButton*, CommandId> buttons[] = {{stopButton, CommandId::Stop},
                                                          {playButton, CommandId::Play},
                                                          {playImmediatelyButton, CommandId::PlayImmediately},
                                                          {convertButton, CommandId::ConvertToWave}};
    for (auto [button, id] : buttons) {
        const CommandSpec& spec = SpecOf(id);
        button->setToolTip(TranslatedTip(spec));
        button->setAccessibleName(TranslatedTip(spec));
        button->setAccessibleDescription(Translated(spec.prompt));
    }
    emit MessageChanged(ShownMessage());
}

QString CPomuronView::ShownMessage() const {
    QString message = text::Tr(shownMessage);
    for (const QString& argument : shownArguments)
        message = message.arg(argument);
    return message;
}

void CPomuronView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QWidget::changeEvent(event);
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
