#include "CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "CPomuronDoc.h"
#include "CPomuronView.h"
#include "CWaveformPanel.h"
#include "Cp932.h"
#include "DeferredIcon.h"
#include "DocumentFlow.h"
#include "EditCommands.h"
#include "ExampleLibrary.h"
#include "FormScrollArea.h"
#include "HelpManual.h"
#include "JobPlots.h"
#include "KanaEdit.h"
#include "LinkText.h"
#include "MenuName.h"
#include "SoundCommands.h"
#include "SoundExplorer.h"
#include "SoundIdeas.h"
#include "SoundSetPanel.h"
#include "StatusPanes.h"
#include "UiServices.h"
#include "WindowPlacement.h"
#include "WindowTexts.h"

namespace {

// The menus, in order; a zero entry is a separator, FileMru1 the place of the recent files.
struct MenuSpec {
    const char* title;
    QList<CommandId> items;
};
const CommandId kSeparator = CommandId{0};

// An example's menu item: the document's text it shows.
constexpr const char* kExampleText = "exampleText";

// Whether the waveform panel shows, remembered with the recent files.
constexpr QLatin1StringView kWaveformKey("View/Waveform");
constexpr QLatin1StringView kSoundSetKey("View/SoundSet");
// The window's place, as QWidget::saveGeometry writes it.
constexpr QLatin1StringView kGeometryKey("window/geometry");
// A drag of the window's edge is many resizes: its place is written once it has rested this long.
constexpr int kPlacementRestMs = 500;

// The screen most of this rectangle lies on; null when it lies on none (a screen unplugged
// since, another layout).
QScreen* ScreenUnder(const QRect& rect) {
    QScreen* best = nullptr;
    qint64 most = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect shared = s->availableGeometry().intersected(rect);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (shared.width() >= 100 && area > most) {
            best = s;
            most = area;
        }
    }
    return best;
}

QList<MenuSpec> Menus() {
    using C = CommandId;
    return {{QT_TRANSLATE_NOOP("CMainFrame", "ﾌｧｲﾙ(&F)"),
             {C::FileNew, C::FileOpen, C::FileOpenLink, C::FileSave, C::FileSaveAs, kSeparator, C::SetOpen,
              C::SetSave, C::SetSaveAs, C::SetExportAll, kSeparator, C::SamplesMenu, kSeparator, C::FileMru1,
              kSeparator, C::AppExit}},
            {QT_TRANSLATE_NOOP("CMainFrame", "ﾃｷｽﾄ編集(&E)"),
             {C::EditUndo, kSeparator, C::EditCut, C::EditCopy, C::EditPaste, C::SelectAll, kSeparator,
              C::EditCopyLink}},
            {QT_TRANSLATE_NOOP("CMainFrame", "Pomuron(&P)"),
             {C::Play, C::Stop, C::PlayImmediately, kSeparator, C::ConvertToWave, kSeparator, C::HistoryBack,
              C::HistoryForward, kSeparator, C::Suggest, C::Vary, kSeparator, C::SetAdd, C::SetVary,
              kSeparator, C::RomajiInput, C::KatakanaInput}},
            {QT_TRANSLATE_NOOP("CMainFrame", "表示(&V)"),
             {C::ViewToolbar, C::ViewStatusBar, C::ViewWaveform, C::ViewSoundSet}},
            {QT_TRANSLATE_NOOP("CMainFrame", "ﾍﾙﾌﾟ(&H)"), {C::AppAbout, C::Help}}};
}

// The toolbar's buttons, left to right; a zero entry is a separator.
const CommandId kToolbar[] = {CommandId::FileNew,
                              CommandId::FileOpen,
                              CommandId::FileSave,
                              kSeparator,
                              CommandId::EditCut,
                              CommandId::EditCopy,
                              CommandId::EditPaste,
                              kSeparator,
                              CommandId::HistoryBack,
                              CommandId::HistoryForward,
                              CommandId::Suggest,
                              CommandId::Vary,
                              kSeparator,
                              CommandId::AppAbout};

// Romaji input and its katakana companion, remembered with the recent files; off at first.
constexpr QLatin1StringView kRomajiKey("Input/Romaji");
constexpr QLatin1StringView kKatakanaKey("Input/Katakana");

// A dropped file is read, never taken: the drop is answered as a copy, whatever the source
// proposed, so that the source never deletes its file. A source that offers only a move is refused.
bool AnswerCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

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
    waveformPanel = new CWaveformPanel;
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

QStringList CMainFrame::StatusTexts() const {
    QStringList texts{text::Tr(text::CannotMakeSound), text::Tr(text::CannotRenderSettings),
                      text::Tr(text::CannotUseCharacter), text::Tr(text::TextTooLong),
                      text::Tr(text::CannotVary)};
    for (const CommandSpec& spec : AllSpecs())
        texts << Translated(spec.prompt);
    texts << KanaEdit::RomajiRefusal(QStringLiteral("kyo"), QStringLiteral("W"), 80)
          << KanaEdit::TextRefusal(QStringLiteral("W"), 80);
    // Where the reading stops: it stops only at a long mark, at the start or after a small tsu.
    const QString longMark(QChar(0x30FC)), smallTsu(QChar(0x30C3));
    texts << text::Tr(text::ReadStopsAfter).arg(smallTsu, longMark)
          << text::Tr(text::ReadStopsAtStart).arg(longMark);
    return texts;
}

void CMainFrame::RetranslateUi() {
    if (soundSet)
        soundSet->RetranslateUi();
    for (const CommandSpec& spec : AllSpecs()) {
        QAction* action = Action(spec.id);
        if (!action)
            continue;
        action->setText(Translated(spec.item));
        action->setStatusTip(Translated(spec.prompt));
        action->setToolTip(TranslatedTip(spec));
    }
    const QList<MenuSpec> specs = Menus();
    for (qsizetype i = 0; i < menus.size() && i < specs.size(); ++i)
        menus[i]->setTitle(QCoreApplication::translate("CMainFrame", specs[i].title));
    languageMenu->setTitle(tr("言語(&L)"));
    toolBar->setWindowTitle(tr("ﾂｰﾙ ﾊﾞｰ"));
    recentPlaceholder->setText(Translated(SpecOf(CommandId::FileMru1).item));
    recentPlaceholder->setStatusTip(Translated(SpecOf(CommandId::FileMru1).prompt));
    RebuildRecentMenu();  // the entries' prompts
    samplesMenu->setTitle(Translated(SpecOf(CommandId::SamplesMenu).item));
    samplesMenu->menuAction()->setStatusTip(Translated(SpecOf(CommandId::SamplesMenu).prompt));
    RetranslateSamples();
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

void CMainFrame::RestorePlacement() {
    const std::optional<WindowPlacement> saved =
        WindowPlacement::Read(QSettings().value(kGeometryKey).toByteArray());
    if (!saved)
        return;
    // A maximised window comes back maximised over the size it had before.
    const QRect client = saved->maximized || saved->fullScreen ? saved->normal : saved->client;
    const QMargins frame = saved->FrameMargins();
    QScreen* landing = ScreenUnder(client.marginsAdded(frame));
    const bool lost = !landing;
    if (lost)
        landing = QGuiApplication::primaryScreen();
    if (!landing)
        return;
    const QRect room = landing->availableGeometry();
    QRect placed = BoundedPlacement(client, frame, room, SmallestSize());
    if (lost)
        placed.moveCenter(room.center());
    setGeometry(placed);
    if (saved->fullScreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    else if (saved->maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::SavePlacement() {
    if (isVisible())
        QSettings().setValue(kGeometryKey, saveGeometry());
}

QSize CMainFrame::SmallestSize() const {
    return sizeHint().expandedTo(minimumSizeHint());
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::MoveToPane(int step) {
    QList<QWidget*> panes{view->TextBox()};
    if (waveformPanel->isVisible())
        panes << waveformPanel;
    if (soundSet->isVisible())
        panes << soundSet->List();
    QWidget* focus = QApplication::focusWidget();
    qsizetype at = 0;
    for (qsizetype i = 0; i < panes.size(); ++i)
        if (focus && (panes[i] == focus || panes[i]->isAncestorOf(focus)))
            at = i;
    panes[(at + step + panes.size()) % panes.size()]->setFocus(Qt::ShortcutFocusReason);
}

void CMainFrame::CreateActions() {
    for (const CommandSpec& spec : AllSpecs()) {
        if (spec.id == CommandId::FileMru1 || spec.id == CommandId::SamplesMenu)
            continue;  // the recent-file entries are made with the list, the samples with theirs
        auto* action = new QAction(this);
        if (spec.icon)
            action->setIcon(DeferredSvgIcon(spec.icon));
        QList<QKeySequence> keys;
        for (QKeyCombination k : spec.keys) {
            if (k != kNoKey)
                keys << QKeySequence(k);
        }
        action->setShortcuts(keys);
        action->setCheckable(spec.checkable);
        // A menu draws a checkable item's image in place of its check mark (the check then shows
        // only as a faint frame round the image): in a menu such an item shows its check, as
        // every other checkable item does; toolbars and buttons keep the image.
        action->setIconVisibleInMenu(!spec.checkable);
        action->setObjectName(QStringLiteral("command%1").arg(static_cast<int>(spec.id)));
        actions.insert(spec.id, action);
        // Keys reach the window's actions wherever the focus is, in a menu or not.
        addAction(action);
    }
    Action(CommandId::ViewToolbar)->setChecked(true);
    Action(CommandId::ViewStatusBar)->setChecked(true);
    Action(CommandId::ViewWaveform)->setChecked(QSettings().value(kWaveformKey, true).toBool());
    Action(CommandId::ViewSoundSet)->setChecked(QSettings().value(kSoundSetKey, false).toBool());
}

void CMainFrame::CreateMenus() {
    for (const MenuSpec& spec : Menus()) {
        QMenu* menu = menuBar()->addMenu(QString());
        menus.append(menu);
        menu->installEventFilter(this);
        for (CommandId id : spec.items) {
            if (id == kSeparator) {
                menu->addSeparator();
            } else if (id == CommandId::SamplesMenu) {
                samplesMenu = menu->addMenu(QString());
                samplesMenu->setObjectName(QStringLiteral("samplesMenu"));
                ShowNameTips(samplesMenu);
                SetExampleFolders(DefaultExampleFolders());
                connect(samplesMenu, &QMenu::aboutToShow, this, &CMainFrame::BuildSamplesMenu,
                        Qt::SingleShotConnection);
            } else if (id == CommandId::FileMru1) {
                fileMenu = menu;
                ShowNameTips(fileMenu);
                recentPlaceholder = menu->addAction(QString());
                recentPlaceholder->setEnabled(false);
            } else {
                menu->addAction(Action(id));
            }
        }
        // The states follow the text box and the clipboard: bring them up to date whenever a
        // menu opens.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateActionStates);
    }
    // View → 言語: each language named in its own words, so that it can be found in either.
    languageMenu = menus[3]->addMenu(QString());
    languageMenu->setObjectName(QStringLiteral("languageMenu"));
    auto* languages = new QActionGroup(this);
    japanese = languageMenu->addAction(QStringLiteral("日本語"));  // not translated: each its own name
    english = languageMenu->addAction(QStringLiteral("English"));
    japanese->setObjectName(QStringLiteral("languageJapanese"));
    english->setObjectName(QStringLiteral("languageEnglish"));
    for (QAction* a : {japanese, english}) {
        a->setCheckable(true);
        languages->addAction(a);
    }
    japanese->setChecked(true);
    connect(japanese, &QAction::triggered, this,
            [this] { emit LanguageRequested(UiLanguage::Language::Japanese); });
    connect(english, &QAction::triggered, this,
            [this] { emit LanguageRequested(UiLanguage::Language::English); });

    // Another window may have opened or saved a document since: show the list as it is now.
    connect(fileMenu, &QMenu::aboutToShow, this, [this] {
        flow->RecentFiles().Load();
        RebuildRecentMenu();
    });
    RebuildRecentMenu();
}

void CMainFrame::CreateToolBar() {
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMovable(true);
    toolBar->setFloatable(true);
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar->setIconSize(QSize(16, 16));
    for (CommandId id : kToolbar) {
        if (id == kSeparator)
            toolBar->addSeparator();
        else
            toolBar->addAction(Action(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar);
}

void CMainFrame::ConnectCommands() {
    auto on = [this](CommandId id, auto receiver, auto slot) {
        connect(Action(id), &QAction::triggered, receiver, slot);
    };
    on(CommandId::FileNew, flow, &DocumentFlow::New);
    on(CommandId::FileOpen, flow, &DocumentFlow::ChooseAndOpen);
    on(CommandId::FileOpenLink, flow, &DocumentFlow::ChooseAndOpenLink);
    on(CommandId::EditCopyLink, flow, &DocumentFlow::CopyLink);
    connect(view, &CPomuronView::LinkPasted, flow, &DocumentFlow::OpenLink);
    on(CommandId::FileSave, flow, &DocumentFlow::Save);
    on(CommandId::FileSaveAs, flow, &DocumentFlow::SaveAs);
    on(CommandId::AppExit, this, &QWidget::close);
    on(CommandId::SetOpen, this, [this] {
        if (soundSet->ChooseAndOpen())
            Action(CommandId::ViewSoundSet)->setChecked(true);
    });
    on(CommandId::SetSave, soundSet, &SoundSetPanel::Save);
    on(CommandId::SetSaveAs, soundSet, &SoundSetPanel::SaveAs);
    on(CommandId::SetExportAll, soundSet, &SoundSetPanel::ExportAll);
    // The list's own menu: the set's commands that need no current row.
    soundSet->List()->setContextMenuPolicy(Qt::ActionsContextMenu);
    soundSet->List()->addActions({Action(CommandId::SetAdd), Action(CommandId::SetExportAll)});
    on(CommandId::SetAdd, this, [this] { AddToSet(0); });
    on(CommandId::SetVary, this, [this] {
        const int count = services.AskCount(this, Translated(SpecOf(CommandId::SetVary).tip),
                                            text::Tr(text::VariationCount), 3, 1, 100);
        if (count > 0)
            AddToSet(count);
    });
    connect(soundSet, &SoundSetPanel::OpenRequested, flow, &DocumentFlow::OpenLink);
    QAction* setToggle = Action(CommandId::ViewSoundSet);
    connect(setToggle, &QAction::toggled, this, [this](bool shown) {
        soundSet->setVisible(shown);
        QSettings().setValue(kSoundSetKey, shown);
    });
    // The panel's own close button hides it: the menu's check mark follows.
    connect(soundSet, &QDockWidget::visibilityChanged, this, [this, setToggle](bool) {
        if (!isMinimized() && isVisible() && !soundSet->isFloating())
            setToggle->setChecked(!soundSet->isHidden());
    });
    on(CommandId::Help, manual, &HelpManual::Open);
    on(CommandId::NextPane, this, [this] { MoveToPane(1); });
    on(CommandId::PrevPane, this, [this] { MoveToPane(-1); });

    SoundCommands* sound = &view->Sound();
    on(CommandId::Play, sound, &SoundCommands::Play);
    on(CommandId::Stop, sound, &SoundCommands::Stop);
    on(CommandId::PlayImmediately, sound, &SoundCommands::TogglePlayImmediately);
    on(CommandId::ConvertToWave, sound, &SoundCommands::ConvertToWave);
    EditCommands* editing = &view->Editing();
    on(CommandId::EditCopy, editing, &EditCommands::Copy);
    on(CommandId::EditCut, editing, &EditCommands::Cut);
    on(CommandId::EditPaste, editing, &EditCommands::Paste);
    on(CommandId::EditUndo, editing, &EditCommands::Undo);
    on(CommandId::SelectAll, editing, &EditCommands::SelectAll);

    QAction* toolbarToggle = Action(CommandId::ViewToolbar);
    connect(toolbarToggle, &QAction::toggled, toolBar, &QWidget::setVisible);
    // Closing a floating toolbar hides it: keep the menu's check mark true to that.
    connect(toolBar, &QToolBar::visibilityChanged, this, [this, toolbarToggle](bool visible) {
        if (!isMinimized() && isVisible())
            toolbarToggle->setChecked(visible);
    });
    connect(Action(CommandId::ViewStatusBar), &QAction::toggled, statusBar(), &QWidget::setVisible);
    connect(Action(CommandId::ViewWaveform), &QAction::toggled, this, [this](bool shown) {
        // The window is taller or shorter by the panel; the form above keeps its height. A panel
        // that was given more height than it asks for gets it back when it shows again.
        int change = 0;
        if (isVisible() && !shown && waveformPanel->isVisible()) {
            hiddenPanelHeight = waveformPanel->height();
            change = -hiddenPanelHeight;
        } else if (shown) {
            change = std::max(hiddenPanelHeight, waveformPanel->sizeHint().height());
        }
        waveformPanel->setVisible(shown);
        QSettings().setValue(kWaveformKey, shown);
        // Counted in the form's size at once, not only once the event loop has laid it out.
        view->layout()->invalidate();
        scroller->updateGeometry();
        if (!isVisible()) {
            FitToForm();
            return;
        }
        const int room = screen() ? screen()->availableSize().height() : QWIDGETSIZE_MAX;
        resize(width(), std::min(room, height() + change));
    });

    connect(flow, &DocumentFlow::DocumentReplaced, this, [this] {
        view->OnInitialUpdate();
        UpdateTitle();
    });
    connect(flow, &DocumentFlow::LinkOpened, this, [this] {
        view->OnInitialUpdate();
        UpdateTitle();
    });
    connect(flow, &DocumentFlow::TitleChanged, this, &CMainFrame::UpdateTitle);
    connect(flow, &DocumentFlow::RecentFilesChanged, this, &CMainFrame::RebuildRecentMenu);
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

void CMainFrame::SetExampleFolders(const QStringList& folders) {
    exampleFolders = folders;
    // The examples are read when the menu first opens, not while the window starts.
    samplesMenu->menuAction()->setEnabled(
        std::ranges::any_of(exampleFolders, [](const QString& f) { return QFileInfo(f).isDir(); }));
}

void CMainFrame::BuildSamplesMenu() {
    const QList<ExampleGroup> groups = LoadExampleGroups(exampleFolders);
    samplesMenu->menuAction()->setEnabled(!groups.isEmpty());
    for (const ExampleGroup& group : groups) {
        QMenu* sub = samplesMenu->addMenu(QString());
        sub->setObjectName(QStringLiteral("samples-") + group.folder);
        ShowNameTips(sub);
        sampleGroups.append({sub, group.folder});
        for (const ExampleDocument& example : group.documents) {
            // The label is the document's own kana text, the same in every language.
            QAction* a = sub->addAction(QString());
            a->setProperty(kExampleText, example.label);
            a->setData(example.path);
            const QString path = example.path;
            connect(a, &QAction::triggered, this, [this, path] { flow->NewFrom(path); });
        }
    }
    RetranslateSamples();
}

void CMainFrame::RetranslateSamples() {
    const QString prompt = Translated(SpecOf(CommandId::SamplesMenu).prompt);
    for (const auto& [groupMenu, folder] : sampleGroups) {
        ShowNameInMenu(groupMenu->menuAction(), ExampleGroupTitle(folder), prompt);
        for (QAction* a : groupMenu->actions())
            ShowNameInMenu(a, a->property(kExampleText).toString(), prompt);
    }
}

void CMainFrame::ConnectExplorer() {
    auto run = [this](CommandId id, auto slot) { connect(Action(id), &QAction::triggered, explorer, slot); };
    run(CommandId::HistoryBack, &SoundExplorer::GoBack);
    run(CommandId::HistoryForward, &SoundExplorer::GoForward);
    run(CommandId::Suggest, &SoundExplorer::Suggest);
    run(CommandId::Vary, &SoundExplorer::Vary);
    connect(explorer, &SoundExplorer::StatesChanged, this, &CMainFrame::UpdateActionStates);
}

void CMainFrame::ConnectRomaji() {
    QSettings settings;
    KanaEdit* box = view->TextBox();
    QAction* romaji = Action(CommandId::RomajiInput);
    QAction* katakana = Action(CommandId::KatakanaInput);
    romaji->setChecked(settings.value(kRomajiKey, false).toBool());
    katakana->setChecked(settings.value(kKatakanaKey, false).toBool());
    box->SetRomajiInput(romaji->isChecked());
    box->SetKatakanaInput(katakana->isChecked());
    connect(romaji, &QAction::toggled, this, [this, box](bool on) {
        box->SetRomajiInput(on);
        QSettings().setValue(kRomajiKey, on);
        view->UpdateControlStates();  // the offer goes, or comes back
        // What was typed before it was turned on is romaji too.
        if (on)
            view->ConvertRomajiText();
    });
    connect(katakana, &QAction::toggled, this, [box](bool on) {
        box->SetKatakanaInput(on);
        QSettings().setValue(kKatakanaKey, on);
    });
    connect(view, &CPomuronView::RomajiOffered, this, &CMainFrame::ShowRomajiOffer);
    connect(status->OfferButton(), &QToolButton::clicked, romaji, [romaji] { romaji->setChecked(true); });
}

void CMainFrame::ShowRomajiOffer(bool offered) {
    const QString offer = text::Tr(text::RomajiOffer);
    if (offered)
        statusBar()->showMessage(offer);
    else if (statusBar()->currentMessage() == offer)
        statusBar()->clearMessage();  // the offer's words only, not a notice shown since
    romajiOffered = offered;
    status->ShowOffer(offered);
}

void CMainFrame::UpdateActionStates() {
    const CPomuronView::CommandStates s = view->Commands();
    Action(CommandId::Play)->setEnabled(s.play);
    Action(CommandId::ConvertToWave)->setEnabled(s.play);
    Action(CommandId::SetAdd)->setEnabled(s.play);
    Action(CommandId::SetVary)->setEnabled(s.play);
    Action(CommandId::PlayImmediately)->setEnabled(s.play);
    Action(CommandId::PlayImmediately)->setChecked(s.playImmediately);
    Action(CommandId::Stop)->setEnabled(s.stop);
    Action(CommandId::EditCopy)->setEnabled(s.copy);
    Action(CommandId::EditCut)->setEnabled(s.cut);
    Action(CommandId::EditPaste)->setEnabled(s.paste);
    Action(CommandId::EditUndo)->setEnabled(s.undo);
    Action(CommandId::SelectAll)->setEnabled(s.selectAll);
    Action(CommandId::HistoryBack)->setEnabled(explorer->CanGoBack());
    Action(CommandId::HistoryForward)->setEnabled(explorer->CanGoForward());
    Action(CommandId::Suggest)->setEnabled(explorer->CanExplore());
    ShowVaryState();
}

void CMainFrame::ShowVaryState() {
    // Disabled for a text that makes no sound, with a prompt that says so rather than what it would
    // do; an empty text needs no telling.
    QAction* vary = Action(CommandId::Vary);
    vary->setEnabled(explorer->CanVary());
    const bool noSound = explorer->CanExplore() && !explorer->CanVary() && doc.GetText()[0] != '\0';
    vary->setStatusTip(noSound ? text::Tr(text::CannotVary) : Translated(SpecOf(CommandId::Vary).prompt));
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A menu shows no prompt for a disabled item, but ゆらす's then says why it is disabled. Shown
    // once the menu has handled the move, which clears the prompt of the item left.
    if (event->type() == QEvent::MouseMove) {
        auto* menu = qobject_cast<QMenu*>(watched);
        QAction* vary = Action(CommandId::Vary);
        if (menu && !vary->isEnabled() &&
            menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()) == vary) {
            QMetaObject::invokeMethod(
                this,
                [this, menu, vary] {
                    if (menu->isVisible())
                        vary->showStatusText(this);
                },
                Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(flow->Title() + QStringLiteral(" - ") + text::Tr(text::AppTitle));
}

void CMainFrame::RebuildRecentMenu() {
    for (QAction* a : recentActions) {
        fileMenu->removeAction(a);
        a->deleteLater();
    }
    recentActions.clear();
    const RecentFileList& recent = flow->RecentFiles();
    const QStringList files = recent.Files();
    recentPlaceholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        auto* a = new QAction(this);
        ShowNameInMenu(a, QDir::toNativeSeparators(files[i]), Translated(SpecOf(CommandId::FileMru1).prompt),
                       QStringLiteral("&%1 ").arg(i + 1));
        a->setObjectName(QStringLiteral("command%1").arg(static_cast<int>(CommandId::FileMru1) + i));
        QByteArray path = recent.Paths()[i];
        connect(a, &QAction::triggered, flow, [this, path] { flow->OpenRecent(path); });
        fileMenu->insertAction(recentPlaceholder, a);
        recentActions.append(a);
    }
}

QString CMainFrame::MessageText() const {
    return status->Message();
}

void CMainFrame::FitToForm() {
    // The form's wish may have changed (a panel added, a font): the window's layout asks again.
    scroller->updateGeometry();
    // As large as the form asks, within the screen (adjustSize would stop at two thirds of it).
    const QSize room = screen() ? screen()->availableSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!isVisible()) {
        resize(SmallestSize().boundedTo(room));
        return;
    }
    // What the user made of the window stays while the form fits in it (New and Open come here).
    const QSize form = view->sizeHint();
    const QSize shown = scroller->viewport()->size();
    if (shown.width() >= form.width() && shown.height() >= form.height())
        return;
    const QSize target = size().expandedTo(SmallestSize()).boundedTo(room);
    if (target != size())
        resize(target);
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (isVisible())
        placementSaver->start();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible())
        placementSaver->start();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    status->HoldRoom();
    // The bar's room counts before the window is first mapped, not in a resize just after.
    layout()->activate();
}

void CMainFrame::AddToSet(int variations) {
    const std::uint32_t seed = doc.CurrentJobSeed().value_or(0);
    std::string link;
    if (Failure failure = LinkOfRecord(doc.Settings(), seed, link)) {
        flow->CopyLink();  // says why the sound has no link, as Copy Link does
        return;
    }
    // Named after the word; the name can be changed in the list (F2).
    const QString word = QString::fromStdString(Cp932ToUtf8Lossy(doc.GetText()));
    QString name = word.trimmed();
    name.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    while (name.startsWith(QLatin1Char('#')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("sound");
    if (variations == 0) {
        soundSet->AddSound(name, QString::fromStdString(link));
    } else {
        // As pomuron-cli vary makes them: NAME-1, NAME-2, ... in one step of the set's history.
        QList<QPair<QString, QString>> sounds;
        for (int i = 1; i <= variations; ++i) {
            const auto number = static_cast<std::uint32_t>(i);
            if (LinkOfRecord(SetVariation(doc.Settings(), number), SetVariationSeed(seed, number), link))
                continue;  // a variation keeps every value a link carries; nothing to say
            sounds.append({name + QLatin1Char('-') + QString::number(i), QString::fromStdString(link)});
        }
        soundSet->AddSounds(sounds);
    }
    Action(CommandId::ViewSoundSet)->setChecked(true);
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

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            AnswerCopy(event);
            return;
        }
    }
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (event->isAccepted())
        AnswerCopy(event);
}

bool CMainFrame::OpenSet(const QString& path) {
    if (!soundSet->Open(path))
        return false;
    Action(CommandId::ViewSoundSet)->setChecked(true);
    return true;
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // One document at a time: the first file dropped is opened.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        if (!AnswerCopy(event))
            return;
        activateWindow();
        // Opened once the drop has been answered: the save question must not run inside it.
        QString path = url.toLocalFile();
        if (path.endsWith(QStringLiteral(".pmrset"), Qt::CaseInsensitive)) {
            QMetaObject::invokeMethod(
                soundSet, [this, path] { OpenSet(path); }, Qt::QueuedConnection);
            return;
        }
        QMetaObject::invokeMethod(
            flow, [this, path] { flow->OpenFile(path); }, Qt::QueuedConnection);
        return;
    }
}
