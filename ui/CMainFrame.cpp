#include "CMainFrame.h"

#include <QAction>
#include <QActionGroup>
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
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "CPomuronDoc.h"
#include "CPomuronView.h"
#include "CWaveformPanel.h"
#include "DeferredIcon.h"
#include "DocumentFlow.h"
#include "EditCommands.h"
#include "ExampleLibrary.h"
#include "FormScrollArea.h"
#include "HelpManual.h"
#include "KanaEdit.h"
#include "SoundCommands.h"
#include "SoundExplorer.h"
#include "StatusPanes.h"
#include "WindowTexts.h"

namespace {

// The menus, in order; a zero entry is a separator, FileMru1 the place of the recent files.
struct MenuSpec {
    const char* title;
    QList<CommandId> items;
};
const CommandId kSeparator = CommandId{0};

// Whether the waveform panel shows, remembered with the recent files.
constexpr QLatin1StringView kWaveformKey("View/Waveform");

QList<MenuSpec> Menus() {
    using C = CommandId;
    return {
        {QT_TRANSLATE_NOOP("CMainFrame", "ﾌｧｲﾙ(&F)"),
         {C::FileNew, C::FileOpen, C::FileOpenLink, C::FileSave, C::FileSaveAs, kSeparator, C::SamplesMenu,
          kSeparator, C::FileMru1, kSeparator, C::AppExit}},
        {QT_TRANSLATE_NOOP("CMainFrame", "ﾃｷｽﾄ編集(&E)"),
         {C::EditUndo, kSeparator, C::EditCut, C::EditCopy, C::EditPaste, C::SelectAll, kSeparator,
          C::EditCopyLink}},
        {QT_TRANSLATE_NOOP("CMainFrame", "Pomuron(&P)"),
         {C::Play, C::Stop, C::PlayImmediately, kSeparator, C::ConvertToWave, kSeparator, C::HistoryBack,
          C::HistoryForward, kSeparator, C::Suggest, C::Vary, kSeparator, C::RomajiInput, C::KatakanaInput}},
        {QT_TRANSLATE_NOOP("CMainFrame", "表示(&V)"), {C::ViewToolbar, C::ViewStatusBar, C::ViewWaveform}},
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

CMainFrame::CMainFrame(CPomuronDoc& docIn, UiServices& services, QWidget* parent)
    : QMainWindow(parent), doc(docIn) {
    setObjectName(QStringLiteral("mainFrame"));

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
    waveformPanel->SetJobSource([this] { return doc.GetCurrentJob(); });
    view->AddPanel(waveformPanel);
    waveformPanel->setVisible(Action(CommandId::ViewWaveform)->isChecked());
    scroller = new FormScrollArea(view, this);
    setCentralWidget(scroller);
    ConnectCommands();
    // After the document flow's own handlers: the explorer takes each new document as the form shows it.
    explorer = new SoundExplorer(doc, *view, *flow, this);
    ConnectExplorer();
    ConnectView();

    setAcceptDrops(true);
    RetranslateUi();
    FitToForm();
}

QStringList CMainFrame::StatusTexts() const {
    QStringList texts{text::Tr(text::CannotMakeSound), text::Tr(text::CannotRenderSettings),
                      text::Tr(text::CannotUseCharacter), text::Tr(text::TextTooLong)};
    for (const CommandSpec& spec : AllSpecs())
        texts << Translated(spec.prompt);
    texts << KanaEdit::RomajiRefusal(QStringLiteral("kyo"), QStringLiteral("W"), 80);
    return texts;
}

void CMainFrame::RetranslateUi() {
    for (const CommandSpec& spec : AllSpecs()) {
        QAction* action = Action(spec.id);
        if (!action)
            continue;
        action->setText(Translated(spec.item));
        action->setStatusTip(Translated(spec.prompt));
        action->setToolTip(Translated(spec.tip));
    }
    const QList<MenuSpec> specs = Menus();
    for (qsizetype i = 0; i < menus.size() && i < specs.size(); ++i)
        menus[i]->setTitle(QCoreApplication::translate("CMainFrame", specs[i].title));
    languageMenu->setTitle(tr("言語(&L)"));
    toolBar->setWindowTitle(tr("ﾂｰﾙ ﾊﾞｰ"));
    recentPlaceholder->setText(Translated(SpecOf(CommandId::FileMru1).item));
    recentPlaceholder->setStatusTip(Translated(SpecOf(CommandId::FileMru1).prompt));
    for (QAction* a : recentActions)
        a->setStatusTip(Translated(SpecOf(CommandId::FileMru1).prompt));
    samplesMenu->setTitle(Translated(SpecOf(CommandId::SamplesMenu).item));
    samplesMenu->menuAction()->setStatusTip(Translated(SpecOf(CommandId::SamplesMenu).prompt));
    RetranslateSamples();
    status->SetTexts(StatusTexts());
    if (isVisible())
        status->HoldRoom();
    UpdateTitle();
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QMainWindow::changeEvent(event);
}

void CMainFrame::ShowLanguage(UiLanguage::Language language) {
    (language == UiLanguage::Language::English ? english : japanese)->setChecked(true);
}

void CMainFrame::RestorePlacement() {
    QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    // Off every screen (a screen unplugged since, another layout): centred on the primary one.
    QRect frame = frameGeometry();
    bool onScreen = false;
    for (QScreen* s : QGuiApplication::screens())
        onScreen = onScreen || s->availableGeometry().intersected(frame).width() >= 100;
    if (!onScreen && QGuiApplication::primaryScreen()) {
        QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        resize(size().boundedTo(room.size()));
        move(room.center() - rect().center());
    }
}

CMainFrame::~CMainFrame() = default;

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
        action->setObjectName(QStringLiteral("command%1").arg(static_cast<int>(spec.id)));
        actions.insert(spec.id, action);
        // Keys reach the window's actions wherever the focus is, in a menu or not.
        addAction(action);
    }
    Action(CommandId::ViewToolbar)->setChecked(true);
    Action(CommandId::ViewStatusBar)->setChecked(true);
    Action(CommandId::ViewWaveform)->setChecked(QSettings().value(kWaveformKey, true).toBool());
}

void CMainFrame::CreateMenus() {
    for (const MenuSpec& spec : Menus()) {
        QMenu* menu = menuBar()->addMenu(QString());
        menus.append(menu);
        for (CommandId id : spec.items) {
            if (id == kSeparator) {
                menu->addSeparator();
            } else if (id == CommandId::SamplesMenu) {
                samplesMenu = menu->addMenu(QString());
                samplesMenu->setObjectName(QStringLiteral("samplesMenu"));
                // The examples are read when the menu first opens, not while the window starts.
                samplesMenu->menuAction()->setEnabled(std::ranges::any_of(
                    DefaultExampleFolders(), [](const QString& f) { return QFileInfo(f).isDir(); }));
                connect(samplesMenu, &QMenu::aboutToShow, this, &CMainFrame::BuildSamplesMenu,
                        Qt::SingleShotConnection);
            } else if (id == CommandId::FileMru1) {
                fileMenu = menu;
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
    on(CommandId::Help, manual, &HelpManual::Open);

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
        const int panelHeight = waveformPanel->sizeHint().height();
        waveformPanel->setVisible(shown);
        QSettings().setValue(kWaveformKey, shown);
        // Counted in the form's size at once, not only once the event loop has laid it out.
        view->layout()->invalidate();
        scroller->updateGeometry();
        if (!isVisible()) {
            FitToForm();
            return;
        }
        // Taller or shorter by the panel, within the screen; the form above keeps its height.
        const int room = screen() ? screen()->availableSize().height() : QWIDGETSIZE_MAX;
        resize(width(), std::min(room, height() + (shown ? panelHeight : -panelHeight)));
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
    connect(view, &CPomuronView::NoticeShown, this,
            [this](const QString& notice) { statusBar()->showMessage(notice, 15000); });
    connect(view, &CPomuronView::CommandStatesChanged, this, &CMainFrame::UpdateActionStates);
    connect(view, &CPomuronView::FitRequested, this, &CMainFrame::FitToForm);
    connect(view, &CPomuronView::ExportingChanged, flow, &DocumentFlow::SetBusy);
    view->SetTextBoxMenu(
        {Action(CommandId::EditUndo), nullptr, Action(CommandId::EditCut), Action(CommandId::EditCopy),
         Action(CommandId::EditPaste), nullptr, Action(CommandId::SelectAll)},
        Action(CommandId::EditPaste));
    UpdateActionStates();
}

void CMainFrame::BuildSamplesMenu() {
    const QList<ExampleGroup> groups = LoadExampleGroups(DefaultExampleFolders());
    samplesMenu->menuAction()->setEnabled(!groups.isEmpty());
    for (const ExampleGroup& group : groups) {
        QMenu* sub = samplesMenu->addMenu(QString());
        sub->setObjectName(QStringLiteral("samples-") + group.folder);
        sampleGroups.append({sub, group.folder});
        for (const ExampleDocument& example : group.documents) {
            // The label is the document's own kana text, the same in every language.
            QAction* a =
                sub->addAction(QString(example.label).replace(QLatin1Char('&'), QStringLiteral("&&")));
            a->setData(example.path);
            const QString path = example.path;
            connect(a, &QAction::triggered, this, [this, path] { flow->NewFrom(path); });
        }
    }
    RetranslateSamples();
}

void CMainFrame::RetranslateSamples() {
    for (const auto& [groupMenu, folder] : sampleGroups) {
        groupMenu->setTitle(ExampleGroupTitle(folder));
        for (QAction* a : groupMenu->actions())
            a->setStatusTip(Translated(SpecOf(CommandId::SamplesMenu).prompt));
    }
}

void CMainFrame::ConnectExplorer() {
    auto run = [this](CommandId id, auto slot) { connect(Action(id), &QAction::triggered, explorer, slot); };
    run(CommandId::HistoryBack, &SoundExplorer::GoBack);
    run(CommandId::HistoryForward, &SoundExplorer::GoForward);
    run(CommandId::Suggest, &SoundExplorer::Suggest);
    run(CommandId::Vary, &SoundExplorer::Vary);
    connect(explorer, &SoundExplorer::StatesChanged, this, &CMainFrame::UpdateActionStates);

    QSettings settings;
    KanaEdit* box = view->TextBox();
    QAction* romaji = Action(CommandId::RomajiInput);
    QAction* katakana = Action(CommandId::KatakanaInput);
    romaji->setChecked(settings.value(kRomajiKey, false).toBool());
    katakana->setChecked(settings.value(kKatakanaKey, false).toBool());
    box->SetRomajiInput(romaji->isChecked());
    box->SetKatakanaInput(katakana->isChecked());
    connect(romaji, &QAction::toggled, this, [box](bool on) {
        box->SetRomajiInput(on);
        QSettings().setValue(kRomajiKey, on);
    });
    connect(katakana, &QAction::toggled, this, [box](bool on) {
        box->SetKatakanaInput(on);
        QSettings().setValue(kKatakanaKey, on);
    });
}

void CMainFrame::UpdateActionStates() {
    const CPomuronView::CommandStates s = view->Commands();
    Action(CommandId::Play)->setEnabled(s.play);
    Action(CommandId::ConvertToWave)->setEnabled(s.play);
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
    Action(CommandId::Vary)->setEnabled(explorer->CanExplore());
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
        QString shown = QDir::toNativeSeparators(files[i]).replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this);
        a->setStatusTip(Translated(SpecOf(CommandId::FileMru1).prompt));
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
    if (!isVisible()) {
        // As large as the form asks, within the screen (adjustSize would stop at two thirds of it).
        QSize room = screen() ? screen()->availableSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(sizeHint().expandedTo(minimumSizeHint()).boundedTo(room));
        return;
    }
    QSize chrome = size() - scroller->viewport()->size();
    QSize target = size().boundedTo(view->sizeHint() + chrome);
    if (target != size())
        resize(target);
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    status->HoldRoom();
    // The bar's room counts before the window is first mapped, not in a resize just after.
    layout()->activate();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!flow->Close()) {
        event->ignore();
        return;
    }
    QSettings().setValue(QStringLiteral("window/geometry"), saveGeometry());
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
        QMetaObject::invokeMethod(
            flow, [this, path] { flow->OpenFile(path); }, Qt::QueuedConnection);
        return;
    }
}
