#include "ui/CMainFrame.h"

#include <QCloseEvent>
#include <QEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "document/CPomuronDoc.h"
#include "kana/TextLimits.h"
#include "ui/CPomuronView.h"
#include "ui/DocumentFlow.h"
#include "ui/FormScrollArea.h"
#include "ui/HelpManual.h"
#include "ui/JobPlots.h"
#include "ui/KanaEdit.h"
#include "ui/SoundExplorer.h"
#include "ui/SoundSetPanel.h"
#include "ui/StatusPanes.h"
#include "ui/UiServices.h"
#include "ui/WaveformPanel.h"
#include "ui/WindowTexts.h"

// The frame's other rooms: the menus and toolbar from their table (CMainFrameMenus.cpp), what
// the commands do (CMainFrameCommands.cpp), the window's size and place (CMainFramePlacement.cpp)
// and the files dropped on it (CMainFrameDrops.cpp).

namespace {

// A drag of the window's edge is many resizes: its place is written once it has rested this long.
constexpr int kPlacementRestMs = 500;

}  // namespace

CMainFrame::CMainFrame(CPomuronDoc& docIn, UiServices& servicesIn, QWidget* parent)
    : QMainWindow(parent), doc(docIn), services(servicesIn) {
    setObjectName(QStringLiteral("mainFrame"));
    // Before the view starts the first job: every job's image becomes the waveform's picture.
    auto plots = std::make_shared<JobPlots>();
    doc.SetImageHandler(JobPlots::HandlerFor(plots));

    flow = new DocumentFlow(doc, services, this);
    manual = new HelpManual(services, this);
    view = new CPomuronView(doc, services);
    CreateActions();
    CreateMenus();
    CreateToolBar();

    status = new StatusPanes(statusBar());  // its texts come with the others

    // The waveform under the form's controls, last in the tab order; the window grows by it.
    waveformPanel = new ::WaveformPanel;
    waveformPanel->setObjectName(QStringLiteral("waveformPanel"));
    waveformPanel->SetPlots(plots);
    waveformPanel->SetJobSource([this] { return doc.GetCurrentJob(); });
    view->AddPanel(waveformPanel);
    waveformPanel->setVisible(Action(CommandId::ViewWaveform)->isChecked());
    scroller = new FormScrollArea(view, this);
    setCentralWidget(scroller);
    // The sound set beside the form, hidden until asked for: the window keeps its size without it.
    soundSet = new SoundSetPanel(services, this);
    addDockWidget(Qt::RightDockWidgetArea, soundSet);
    soundSet->setVisible(Action(CommandId::ViewSoundSet)->isChecked());
    ConnectCommands();
    // After the document flow's own handlers: the explorer takes each new document as the form shows it.
    explorer = new SoundExplorer(doc, *view, *flow, this);
    ConnectExplorer();
    ConnectRomaji();
    ConnectView();

    placementSaver = new QTimer(this);
    placementSaver->setSingleShot(true);
    placementSaver->setInterval(kPlacementRestMs);
    connect(placementSaver, &QTimer::timeout, this, &CMainFrame::SavePlacement);

    setAcceptDrops(true);
    RetranslateUi();
    FitToForm();
}

CMainFrame::~CMainFrame() = default;

QStringList CMainFrame::StatusTexts() const {
    QStringList texts{text::Tr(text::CannotMakeSound), text::Tr(text::CannotRenderSettings),
                      text::Tr(text::CannotUseCharacter), text::Tr(text::TextTooLong),
                      text::Tr(text::CannotVary)};
    for (const CommandSpec& spec : AllSpecs())
        texts << Translated(spec.prompt);
    // At the farthest place a letter can have in the box.
    texts << KanaEdit::RomajiRefusal(QStringLiteral("kyo"), QStringLiteral("W"), kTextBoxLimitBytes)
          << KanaEdit::TextRefusal(QStringLiteral("W"), kTextBoxLimitBytes);
    // Where the reading stops: it stops only at a long mark, at the start or after a small tsu.
    const QString longMark(QChar(0x30FC)), smallTsu(QChar(0x30C3));
    texts << text::Tr(text::ReadStopsAfter).arg(smallTsu, longMark)
          << text::Tr(text::ReadStopsAtStart).arg(longMark);
    return texts;
}

void CMainFrame::RetranslateUi() {
    if (soundSet)
        soundSet->RetranslateUi();
    RetranslateMenus();
    status->OfferButton()->setText(text::Tr(text::TurnRomajiOn));
    status->OfferButton()->setToolTip(Translated(SpecOf(CommandId::RomajiInput).prompt));
    if (explorer)
        ShowVaryState();
    status->SetTexts(StatusTexts(), text::Tr(text::RomajiOffer));
    if (isVisible())
        status->HoldRoom();
    if (romajiOffered)
        ShowRomajiOffer(true);  // in the new language
    UpdateTitle();
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    if (event->type() == QEvent::WindowStateChange && isVisible())
        placementSaver->start();
    QMainWindow::changeEvent(event);
}

void CMainFrame::ShowLanguage(UiLanguage::Language language) {
    (language == UiLanguage::Language::English ? english : japanese)->setChecked(true);
}

void CMainFrame::ConnectView() {
    connect(view, &CPomuronView::MessageChanged, status, &StatusPanes::SetMessage);
    // The notice's detail is the status bar's tooltip while the notice shows.
    auto notice = std::make_shared<QString>();
    connect(view, &CPomuronView::NoticeShown, this,
            [this, notice](const QString& shown, const QString& detail) {
                *notice = shown;
                statusBar()->setToolTip(detail);
                statusBar()->showMessage(shown, 15000);
            });
    connect(statusBar(), &QStatusBar::messageChanged, this, [this, notice](const QString& message) {
        if (message != *notice)
            statusBar()->setToolTip(QString());
    });
    connect(view, &CPomuronView::CommandStatesChanged, this, &CMainFrame::UpdateActionStates);
    connect(view, &CPomuronView::FitRequested, this, &CMainFrame::FitToForm);
    connect(view, &CPomuronView::ExportingChanged, flow, &DocumentFlow::SetBusy);
    view->SetTextBoxMenu(
        {Action(CommandId::EditUndo), nullptr, Action(CommandId::EditCut), Action(CommandId::EditCopy),
         Action(CommandId::EditPaste), nullptr, Action(CommandId::SelectAll)},
        Action(CommandId::EditPaste));
    UpdateActionStates();
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(flow->Title() + QStringLiteral(" - ") + text::Tr(text::AppTitle));
}

QString CMainFrame::MessageText() const {
    return status->Message();
}

bool CMainFrame::OpenSet(const QString& path) {
    if (!soundSet->Open(path))
        return false;
    Action(CommandId::ViewSoundSet)->setChecked(true);
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!soundSet->MaybeSave()) {
        event->ignore();
        return;
    }
    if (!flow->Close()) {
        event->ignore();
        return;
    }
    placementSaver->stop();
    SavePlacement();
    event->accept();
}
