// The frame's menus and toolbar, made from the command table, and the lists they show: the
// recent files, the examples, the languages.
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <optional>

#include "ui/CMainFrame.h"
#include "ui/DeferredIcon.h"
#include "ui/DocumentFlow.h"
#include "ui/ExampleLibrary.h"
#include "ui/MenuName.h"
#include "ui/RecentFileList.h"
#include "ui/WindowSettings.h"

namespace {

// A menu's entry or a toolbar's: a command, or a separator where there is none.
using MenuEntry = std::optional<CommandId>;
constexpr MenuEntry kSeparator = std::nullopt;

// The menus, in order; RecentFile is the place of the recent files.
struct MenuSpec {
    const char* title;
    QList<MenuEntry> items;
};

// An example's menu item: the document's text it shows.
constexpr const char* kExampleText = "exampleText";

QList<MenuSpec> Menus() {
    using C = CommandId;
    return {{QT_TRANSLATE_NOOP("CMainFrame", "ﾌｧｲﾙ(&F)"),
             {C::FileNew, C::FileOpen, C::FileOpenLink, C::FileSave, C::FileSaveAs, kSeparator, C::SetOpen,
              C::SetSave, C::SetSaveAs, C::SetExportAll, kSeparator, C::SamplesMenu, kSeparator,
              C::RecentFile, kSeparator, C::AppExit}},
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

// The toolbar's buttons, left to right.
const MenuEntry kToolbar[] = {CommandId::FileNew,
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

}  // namespace

void CMainFrame::CreateActions() {
    for (const CommandSpec& spec : AllSpecs()) {
        if (spec.id == CommandId::RecentFile || spec.id == CommandId::SamplesMenu)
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
        action->setObjectName(QLatin1String(spec.name));
        actions.insert(spec.id, action);
        // Keys reach the window's actions wherever the focus is, in a menu or not.
        addAction(action);
    }
    Action(CommandId::ViewToolbar)->setChecked(true);
    Action(CommandId::ViewStatusBar)->setChecked(true);
    Action(CommandId::ViewWaveform)->setChecked(WindowSettings::WaveformShown());
    Action(CommandId::ViewSoundSet)->setChecked(WindowSettings::SoundSetShown());
}

void CMainFrame::CreateMenus() {
    for (const MenuSpec& spec : Menus()) {
        QMenu* menu = menuBar()->addMenu(QString());
        menus.append(menu);
        menu->installEventFilter(this);
        for (MenuEntry entry : spec.items) {
            if (!entry) {
                menu->addSeparator();
                continue;
            }
            const CommandId id = *entry;
            if (id == CommandId::SamplesMenu) {
                samplesMenu = menu->addMenu(QString());
                samplesMenu->setObjectName(QLatin1String(SpecOf(id).name));
                ShowNameTips(samplesMenu);
                SetExampleFolders(DefaultExampleFolders());
                connect(samplesMenu, &QMenu::aboutToShow, this, &CMainFrame::BuildSamplesMenu,
                        Qt::SingleShotConnection);
            } else if (id == CommandId::RecentFile) {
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
    for (MenuEntry entry : kToolbar) {
        if (entry)
            toolBar->addAction(Action(*entry));
        else
            toolBar->addSeparator();
    }
    addToolBar(Qt::TopToolBarArea, toolBar);
}

void CMainFrame::RetranslateMenus() {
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
    recentPlaceholder->setText(Translated(SpecOf(CommandId::RecentFile).item));
    recentPlaceholder->setStatusTip(Translated(SpecOf(CommandId::RecentFile).prompt));
    RebuildRecentMenu();  // the entries' prompts
    samplesMenu->setTitle(Translated(SpecOf(CommandId::SamplesMenu).item));
    samplesMenu->menuAction()->setStatusTip(Translated(SpecOf(CommandId::SamplesMenu).prompt));
    RetranslateSamples();
}

void CMainFrame::RebuildRecentMenu() {
    for (QAction* a : recentActions) {
        fileMenu->removeAction(a);
        a->deleteLater();
    }
    recentActions.clear();
    const RecentFileList& list = flow->RecentFiles();
    const QStringList files = list.Files();
    const CommandSpec& recent = SpecOf(CommandId::RecentFile);
    recentPlaceholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        auto* a = new QAction(this);
        ShowNameInMenu(a, QDir::toNativeSeparators(files[i]), Translated(recent.prompt),
                       QStringLiteral("&%1 ").arg(i + 1));
        a->setObjectName(QLatin1String(recent.name) + QString::number(i + 1));
        QByteArray path = list.Paths()[i];
        connect(a, &QAction::triggered, flow, [this, path] { flow->OpenRecent(path); });
        fileMenu->insertAction(recentPlaceholder, a);
        recentActions.append(a);
    }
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
