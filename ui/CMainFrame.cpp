#include "CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "CPomuronDoc.h"
#include "CPomuronView.h"
#include "FormScrollArea.h"
#include "UiServices.h"

#ifndef POMURON_DATA_DIR
#define POMURON_DATA_DIR "/usr/local/share/pomuron"
#endif
#ifndef POMURON_BIN_TO_DATA
#define POMURON_BIN_TO_DATA "../share/pomuron"
#endif

namespace {

// Beside the program, then the data folder of the install the program belongs to, then the one
// of the configured install.
QStringList DefaultManualFolders() {
    QDir programDir(QCoreApplication::applicationDirPath());
    QStringList folders;
    for (const QString& f : {programDir.filePath(QStringLiteral("document")),
                             programDir.filePath(QStringLiteral(POMURON_BIN_TO_DATA "/document")),
                             QStringLiteral(POMURON_DATA_DIR "/document")}) {
        QString clean = QDir::cleanPath(f);
        if (!folders.contains(clean))
            folders.append(clean);
    }
    return folders;
}

}  // namespace

CMainFrame::CMainFrame(CPomuronDoc& docIn, UiServices& servicesIn, QWidget* parent)
    : QMainWindow(parent), doc(docIn), services(servicesIn) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/pomuron.svg")));
    // A program started from a menu runs in the home folder: look for the manual beside the
    // program itself, then where it is installed.
    manualFolders = DefaultManualFolders();

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    view = new CPomuronView(doc, *this);
    scroller = new FormScrollArea(view, this);
    setCentralWidget(scroller);

    setAcceptDrops(true);
    UpdateTitle();
    FitToForm();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::MakeAction(CommandId id, const QString& iconName) {
    const CommandText& t = TextOf(id);
    auto* action = new QAction(QString::fromUtf8(t.item), this);
    action->setStatusTip(QString::fromUtf8(t.prompt));
    action->setToolTip(QString::fromUtf8(t.tip));
    if (!iconName.isEmpty())
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(iconName)));
    action->setObjectName(QStringLiteral("command%1").arg(static_cast<int>(id)));
    actions.insert(id, action);
    return action;
}

void CMainFrame::CreateActions() {
    auto keys = [](std::initializer_list<QKeyCombination> list) {
        QList<QKeySequence> seqs;
        for (QKeyCombination k : list)
            seqs.append(QKeySequence(k));
        return seqs;
    };
    MakeAction(CommandId::FileNew, QStringLiteral("new"))->setShortcuts(keys({Qt::CTRL | Qt::Key_N}));
    MakeAction(CommandId::FileOpen, QStringLiteral("open"))->setShortcuts(keys({Qt::CTRL | Qt::Key_O}));
    MakeAction(CommandId::FileSave, QStringLiteral("save"))->setShortcuts(keys({Qt::CTRL | Qt::Key_S}));
    MakeAction(CommandId::FileSaveAs);
    MakeAction(CommandId::AppExit);
    MakeAction(CommandId::EditUndo)->setShortcuts(keys({Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace}));
    MakeAction(CommandId::EditCut, QStringLiteral("cut"))
        ->setShortcuts(keys({Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete}));
    MakeAction(CommandId::EditCopy, QStringLiteral("copy"))
        ->setShortcuts(keys({Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}));
    MakeAction(CommandId::EditPaste, QStringLiteral("paste"))
        ->setShortcuts(keys({Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}));
    MakeAction(CommandId::SelectAll)->setShortcuts(keys({Qt::CTRL | Qt::Key_A}));
    MakeAction(CommandId::Play)->setShortcuts(keys({Qt::CTRL | Qt::Key_P}));
    MakeAction(CommandId::Stop)->setShortcuts(keys({Qt::CTRL | Qt::Key_L}));
    MakeAction(CommandId::PlayImmediately)->setCheckable(true);
    MakeAction(CommandId::ConvertToWave)->setShortcuts(keys({Qt::CTRL | Qt::Key_W}));
    MakeAction(CommandId::AppAbout, QStringLiteral("about"));
    MakeAction(CommandId::Help);
    // The form has a single pane: F6 and Shift+F6 are taken and do nothing.
    MakeAction(CommandId::NextPane)->setShortcuts(keys({Qt::Key_F6}));
    MakeAction(CommandId::PrevPane)->setShortcuts(keys({Qt::SHIFT | Qt::Key_F6}));
    addAction(Action(CommandId::NextPane));
    addAction(Action(CommandId::PrevPane));

    connect(Action(CommandId::FileNew), &QAction::triggered, this, [this] { NewDocument(); });
    connect(Action(CommandId::FileOpen), &QAction::triggered, this, &CMainFrame::OnFileOpen);
    connect(Action(CommandId::FileSave), &QAction::triggered, this, [this] { SaveDocument(); });
    connect(Action(CommandId::FileSaveAs), &QAction::triggered, this, [this] { SaveDocumentAs(); });
    connect(Action(CommandId::AppExit), &QAction::triggered, this, &QWidget::close);
    connect(Action(CommandId::Help), &QAction::triggered, this, &CMainFrame::OnHelp);
}

void CMainFrame::CreateMenus() {
    fileMenu = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    fileMenu->addAction(Action(CommandId::FileNew));
    fileMenu->addAction(Action(CommandId::FileOpen));
    fileMenu->addAction(Action(CommandId::FileSave));
    fileMenu->addAction(Action(CommandId::FileSaveAs));
    fileMenu->addSeparator();
    recentPlaceholder = fileMenu->addAction(QString::fromUtf8(text::RecentFilesPlaceholder));
    recentPlaceholder->setStatusTip(QString::fromUtf8(TextOf(CommandId::FileMru1).prompt));
    recentPlaceholder->setEnabled(false);
    fileMenu->addSeparator();
    fileMenu->addAction(Action(CommandId::AppExit));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("ﾃｷｽﾄ編集(&E)"));
    edit->addAction(Action(CommandId::EditUndo));
    edit->addSeparator();
    edit->addAction(Action(CommandId::EditCut));
    edit->addAction(Action(CommandId::EditCopy));
    edit->addAction(Action(CommandId::EditPaste));
    edit->addAction(Action(CommandId::SelectAll));

    QMenu* sound = menuBar()->addMenu(QStringLiteral("Pomuron(&P)"));
    sound->addAction(Action(CommandId::Play));
    sound->addAction(Action(CommandId::Stop));
    sound->addAction(Action(CommandId::PlayImmediately));
    sound->addSeparator();
    sound->addAction(Action(CommandId::ConvertToWave));

    QMenu* show = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    QAction* toolbarToggle = MakeAction(CommandId::ViewToolbar);
    toolbarToggle->setCheckable(true);
    toolbarToggle->setChecked(true);
    QAction* statusToggle = MakeAction(CommandId::ViewStatusBar);
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    show->addAction(toolbarToggle);
    show->addAction(statusToggle);
    connect(statusToggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    help->addAction(Action(CommandId::AppAbout));
    help->addAction(Action(CommandId::Help));

    // The enabled states follow the text box and the clipboard; bring them up to date whenever a
    // menu opens, as the menu-state handlers of a command framework do.
    for (QMenu* menu : {fileMenu, edit, sound, show, help}) {
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (view)
                view->UpdateCommandStates();
        });
    }
    // Another window may have opened or saved a document since: show the list as it is now.
    connect(fileMenu, &QMenu::aboutToShow, this, [this] {
        recentFiles.Load();
        RebuildRecentMenu();
    });
    RebuildRecentMenu();
}

void CMainFrame::CreateToolBar() {
    toolBar = new QToolBar(QStringLiteral("ﾂｰﾙ ﾊﾞｰ"), this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMovable(true);
    toolBar->setFloatable(true);
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->addAction(Action(CommandId::FileNew));
    toolBar->addAction(Action(CommandId::FileOpen));
    toolBar->addAction(Action(CommandId::FileSave));
    toolBar->addSeparator();
    toolBar->addAction(Action(CommandId::EditCut));
    toolBar->addAction(Action(CommandId::EditCopy));
    toolBar->addAction(Action(CommandId::EditPaste));
    toolBar->addSeparator();
    toolBar->addAction(Action(CommandId::AppAbout));
    addToolBar(Qt::TopToolBarArea, toolBar);

    QAction* toggle = Action(CommandId::ViewToolbar);
    connect(toggle, &QAction::toggled, toolBar, &QWidget::setVisible);
    // Closing a floating toolbar hides it: keep the menu's check mark true to that.
    connect(toolBar, &QToolBar::visibilityChanged, this, [this, toggle](bool visible) {
        if (!isMinimized() && isVisible())
            toggle->setChecked(visible);
    });
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    messagePane = new QLabel(QString::fromUtf8(text::IdleMessage), bar);
    messagePane->setObjectName(QStringLiteral("messagePane"));
    messagePane->setTextFormat(Qt::PlainText);
    bar->addWidget(messagePane, 1);

    const struct {
        KeyLockState::Lock lock;
        const char* label;
        const char* name;
    } panes[] = {{KeyLockState::Lock::Kana, "ｶﾅ", "indicatorKana"},
                 {KeyLockState::Lock::Caps, "CAP", "indicatorCaps"},
                 {KeyLockState::Lock::Num, "NUM", "indicatorNum"},
                 {KeyLockState::Lock::Scroll, "SCRL", "indicatorScroll"}};
    for (const auto& p : panes) {
        auto* pane = new QLabel(QString::fromUtf8(p.label), bar);
        pane->setObjectName(QLatin1String(p.name));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::StyledPanel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        bar->addPermanentWidget(pane);
        indicators.append({p.lock, pane});
    }
    UpdateIndicators();
    indicatorTimer = startTimer(250);
    FitMessagePane();
}

void CMainFrame::FitMessagePane() {
    // A prompt is written over the message pane and stops at the first key pane: keep the room for
    // the longest prompt and the longest message.
    QStringList texts{QString::fromUtf8(text::CannotMakeSound), QString::fromUtf8(text::CannotRenderSettings),
                      QString::fromUtf8(text::CannotUseCharacter), QString::fromUtf8(text::TextTooLong)};
    for (const QAction* a : findChildren<QAction*>())
        texts << a->statusTip();
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, messagePane->fontMetrics().horizontalAdvance(t));
    // The status bar leaves 6 pixels before a prompt and 2 before the key panes.
    messagePane->setMinimumWidth(widest + 8);
}

void CMainFrame::UpdateIndicators() {
    // A lock that is off, or whose state the platform does not tell, is shown grayed.
    for (const Indicator& i : indicators)
        i.pane->setEnabled(keyLocks.Query(i.lock) == KeyLockState::State::On);
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The window is never made narrower than its status bar's set minimum (not its wish): set it
    // now that the bar has laid out its panes and its size grip.
    statusBar()->setMinimumWidth(statusBar()->minimumSizeHint().width());
}

void CMainFrame::timerEvent(QTimerEvent* event) {
    if (event->timerId() == indicatorTimer) {
        UpdateIndicators();
        return;
    }
    QMainWindow::timerEvent(event);
}

void CMainFrame::SetMessageText(const QString& message) {
    messagePane->setText(message);
}

QString CMainFrame::MessageText() const {
    return messagePane->text();
}

void CMainFrame::ShowNotice(const QString& notice) {
    statusBar()->showMessage(notice, 15000);
}

void CMainFrame::OnHelp() {
    // The first folder that holds the page is the manual's. Without one, the message tells
    // whether a manual folder was there at all.
    QString page;
    bool anyFolder = false;
    for (const QString& f : manualFolders) {
        if (!QFileInfo(f).isDir())
            continue;
        anyFolder = true;
        QString candidate = QDir(f).filePath(QStringLiteral("index.html"));
        if (QFileInfo(candidate).isFile()) {
            page = candidate;
            break;
        }
    }
    if (page.isEmpty()) {
        ShowHelpError(QString::fromUtf8(anyFolder ? text::ManualNotFound : text::ManualPathNotFound));
        return;
    }
    // Whether a program took the page is known once the desktop's opener has ended.
    services.OpenUrl(QUrl::fromLocalFile(page), this, [this](bool opened) {
        if (!opened)
            ShowHelpError(QString::fromUtf8(text::ManualCannotOpen));
    });
}

void CMainFrame::ShowHelpError(const QString& message) {
    services.Message(this, QString::fromUtf8(text::ErrorCaption), message, UiServices::Buttons::Ok,
                     UiServices::Icon::None);
}

void CMainFrame::FitToForm() {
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
