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
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <cstdlib>
#include <string>

#include "CPomuronDoc.h"
#include "Cp932.h"
#include "EditCommands.h"
#include "KanaEdit.h"
#include "ShiftJis.h"
#include "SoundCommands.h"
#include "SoundOutput.h"
#include "WindowCommands.h"
#include "WindowTexts.h"

namespace {

// What the document's record can hold of a text, cut between characters. The text box never
// holds more (its validator refuses it), so the document takes the box's text whole.
std::string FitRecord(const std::string& cp932) {
    size_t end = 0;
    while (end < cp932.size()) {
        size_t n = IsShiftJisLeadByte(static_cast<unsigned char>(cp932[end])) ? 2 : 1;
        if (end + n > static_cast<size_t>(KanaEdit::kRecordBytes))
            break;
        end += n;
    }
    return cp932.substr(0, end);
}

QLineEdit* NumberBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return box;
}

QSlider* Slider(QWidget* parent, const char* name) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->setMinimumWidth(120);
    return slider;
}

// A button with the image and tooltip of its command.
QPushButton* IconButton(QWidget* parent, const char* name, CommandId id) {
    const CommandSpec& spec = SpecOf(id);
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(spec.icon))));
    int side = parent->style()->pixelMetric(QStyle::PM_ToolBarIconSize);
    button->setIconSize(QSize(side, side));
    button->setFixedSize(side + 12, side + 12);
    button->setToolTip(QString::fromUtf8(spec.tip));
    button->setAccessibleName(QString::fromUtf8(spec.tip));
    button->setAutoDefault(false);
    return button;
}

QGroupBox* Group(QWidget* parent, const char* title, QWidget* a, QWidget* b = nullptr) {
    auto* group = new QGroupBox(QString::fromUtf8(title), parent);
    auto* row = new QHBoxLayout(group);
    row->addWidget(a, 1);
    if (b)
        row->addWidget(b);
    return group;
}

// As atoi: leading blanks, an optional sign, then digits up to the first other character.
int Atoi(const QString& text) {
    return std::atoi(text.left(119).toLatin1().constData());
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
    auto* voice = new QGroupBox(QStringLiteral("擬音"), this);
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

    params[Length] = {Slider(this, "lengthSlider"), NumberBox(this, "lengthBox")};
    params[Volume] = {Slider(this, "volumeSlider"), NumberBox(this, "volumeBox")};
    params[Intonation] = {Slider(this, "intonationSlider"), NumberBox(this, "intonationBox")};
    params[Pitch] = {Slider(this, "pitchSlider"), NumberBox(this, "pitchBox")};

    rateList = new QComboBox(this);
    rateList->setObjectName(QStringLiteral("rateList"));
    rateList->addItems({QStringLiteral("11KHz"), QStringLiteral("22KHz"), QStringLiteral("44KHz")});
    bitsList = new QComboBox(this);
    bitsList->setObjectName(QStringLiteral("bitsList"));
    bitsList->addItems({QStringLiteral("8ビット"), QStringLiteral("16ビット")});

    auto* grid = new QGridLayout;
    grid->addWidget(Group(this, "再生時間", params[Length].slider, params[Length].box), 0, 0);
    grid->addWidget(Group(this, "抑揚", params[Intonation].slider, params[Intonation].box), 0, 1);
    grid->addWidget(Group(this, "音量", params[Volume].slider, params[Volume].box), 1, 0);
    grid->addWidget(Group(this, "音の高さ", params[Pitch].slider, params[Pitch].box), 1, 1);
    grid->addWidget(Group(this, "サンプリング周波数", rateList), 2, 0);
    grid->addWidget(Group(this, "サンプリングビット数", bitsList), 2, 1);

    // Panels that the window adds go below the parameter controls.
    panels = new QVBoxLayout;
    auto* form = new QVBoxLayout(this);
    form->addWidget(voice);
    form->addLayout(grid);
    form->addLayout(panels);
    form->addStretch(1);

    // The tab order of the form: text, sliders, lists, then the buttons.
    QWidget* order[] = {kanaEdit,
                        params[Length].slider,
                        params[Volume].slider,
                        params[Intonation].slider,
                        params[Pitch].slider,
                        rateList,
                        bitsList,
                        stopButton,
                        playButton,
                        playImmediatelyButton,
                        convertButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void CPomuronView::ConnectControls() {
    for (int i = 0; i < ParamCount; ++i) {
        Param p = static_cast<Param>(i);
        QSlider* slider = params[p].slider;
        connect(slider, &QSlider::valueChanged, this, [this, p](int v) { OnSliderMoved(p, v); });
        slider->installEventFilter(this);
    }
    connect(params[Length].box, &QLineEdit::textChanged, this, &CPomuronView::OnLengthBoxChanged);
    connect(rateList, &QComboBox::currentIndexChanged, this, &CPomuronView::OnRateChanged);
    connect(bitsList, &QComboBox::currentIndexChanged, this, &CPomuronView::OnBitsChanged);

    connect(kanaEdit, &QLineEdit::textChanged, this, &CPomuronView::OnTextChanged);
    connect(kanaEdit, &KanaEdit::InputRefused, this, &CPomuronView::OnInputRefused);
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

bool CPomuronView::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < ParamCount; ++i) {
        if (watched != params[i].slider)
            continue;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            mouseDown[i] = true;
        } else if (event->type() == QEvent::MouseButtonRelease && mouseDown[i]) {
            // Committed once the slider has handled the release and holds its last position.
            QMetaObject::invokeMethod(
                this, [this, p = static_cast<Param>(i)] { OnSliderReleased(p); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

int CPomuronView::DocumentValue(Param p) const {
    switch (p) {
        case Intonation:
            return doc.GetIntonation();
        case Pitch:
            return doc.GetPitch();
        case Volume:
            return doc.GetVolume();
        default:
            return doc.GetLengthMs();
    }
}

void CPomuronView::ShowValue(Param p) {
    params[p].box->setText(QString::number(DocumentValue(p)));
}

void CPomuronView::Commit(Param p, int value) {
    switch (p) {
        case Intonation:
            doc.SetIntonation(value);
            break;
        case Pitch:
            doc.SetPitch(value);
            break;
        case Volume:
            doc.SetVolume(value);
            break;
        default:
            // The document rounds to a whole per-kana length: the box shows what it kept.
            doc.SetLengthMs(value);
            break;
    }
    ShowValue(p);
}

void CPomuronView::SetLengthRange() {
    int n = doc.GetKanaCount();
    QSignalBlocker block(params[Length].slider);
    params[Length].slider->setRange(50 * n, 450 * n);
}

void CPomuronView::OnSliderMoved(Param p, int value) {
    if (filling)
        return;
    // A drag shows its value live; the settings check waits for the release.
    Commit(p, value);
    if (!mouseDown[p])
        UpdateControlStates();
}

void CPomuronView::OnSliderReleased(Param p) {
    mouseDown[p] = false;
    Commit(p, params[p].slider->value());
    UpdateControlStates();
}

void CPomuronView::OnLengthBoxChanged(const QString& typed) {
    // The box is read-only; a text that arrives while it has the focus is taken all the same.
    if (filling || !params[Length].box->hasFocus())
        return;
    int v = Atoi(typed);
    QSlider* slider = params[Length].slider;
    if (v >= slider->minimum() && v <= slider->maximum())
        doc.SetLengthMs(v);
}

void CPomuronView::OnRateChanged(int index) {
    if (filling)
        return;
    doc.SetRateIndex(index);
    UpdateControlStates();
}

void CPomuronView::OnBitsChanged(int index) {
    if (filling)
        return;
    doc.SetBitsIndex(index);
    UpdateControlStates();
}

void CPomuronView::OnTextChanged() {
    if (filling)
        return;
    std::string text = FitRecord(kanaEdit->Cp932Text());
    doc.SetText(text.c_str());
    SetLengthRange();
    doc.SetLengthScale(doc.GetLengthScale());
    {
        QSignalBlocker block(params[Length].slider);
        params[Length].slider->setValue(doc.GetLengthMs());
    }
    ShowValue(Length);
    UpdateControlStates();
}

void CPomuronView::OnInputRefused(bool unholdable) {
    // Says what was refused; the next edit brings back the message of the text itself.
    emit MessageChanged(QString::fromUtf8(unholdable ? text::CannotUseCharacter : text::TextTooLong));
}

void CPomuronView::OnInitialUpdate() {
    emit FitRequested();
    kanaEdit->setFocus();
    sound->SetSoundAvailable(false);
    // The slider is put where the document's own length is, before the document derives it again.
    const int openedLengthMs = doc.GetLengthMs();
    doc.DecodeAndDeriveLength();

    filling = true;
    for (Param p : {Intonation, Pitch, Volume}) {
        QSlider* slider = params[p].slider;
        slider->setRange(0, 100);
        slider->setValue(DocumentValue(p));
        ShowValue(p);
    }
    SetLengthRange();
    params[Length].slider->setValue(openedLengthMs);
    if (openedLengthMs > 0) {
        ShowValue(Length);
    } else {
        params[Length].box->setText(QStringLiteral("0"));
    }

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
    emit MessageChanged(QString::fromUtf8(valid && soundRefused ? text::CannotRenderSettings
                                          : message             ? text::CannotMakeSound
                                                                : text::IdleMessage));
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
        if (auto notice = SoundOutput::Instance().TakeUnavailableNotice())
            emit NoticeShown(QString::fromStdString(*notice));
    }
    QWidget::timerEvent(event);
}
