// The application shell: menus, accelerators, toolbar, status bar, About and Help.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>
#include <optional>
#include <vector>

#include "UiTestSupport.h"
#include "base/Trace.h"
#include "document/CPomuronDoc.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronApp.h"
#include "ui/CPomuronView.h"
#include "ui/HelpManual.h"
#include "ui/KanaEdit.h"
#include "ui/KeyLockState.h"
#include "ui/SoundSetPanel.h"
#include "ui/UiLanguage.h"
#include "ui/WaveformPanel.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowTexts.h"

using namespace uitest;

namespace {

// The window's commands as the user meets them, written out here and not taken from the window's
// own table: menu by menu in their order, each item's text, its status prompt, its tooltip and
// the keys that reach it. A row without a menu is reached by its keys only; one without a
// command is a submenu.
struct CommandRow {
    const char* menu;  // the title of the menu the item is in; null for none
    std::optional<CommandId> command;
    const char* item;
    const char* prompt;
    const char* tip;  // null where the item has no tooltip of its own
    std::vector<const char*> keys;
};

using C = CommandId;
const CommandRow kCommandRows[] = {
    {"ﾌｧｲﾙ(&F)", C::FileNew, "新規作成(&N)\tCtrl+N", "新規にﾌｧｲﾙを作成", "新規ﾌｧｲﾙ", {"Ctrl+N"}},
    {"ﾌｧｲﾙ(&F)", C::FileOpen, "開く(&O)...\tCtrl+O", "既存のﾌｧｲﾙを開く", "開く", {"Ctrl+O"}},
    {"ﾌｧｲﾙ(&F)",
     C::FileOpenLink,
     "リンクを開く(&L)...\tCtrl+Shift+O",
     "リンクの音を新しい文書として開く",
     "リンクを開く",
     {"Ctrl+Shift+O"}},
    {"ﾌｧｲﾙ(&F)", C::FileSave, "上書き保存(&S)\tCtrl+S", "作業中のﾌｧｲﾙを上書きして保存", "保存", {"Ctrl+S"}},
    {"ﾌｧｲﾙ(&F)",
     C::FileSaveAs,
     "名前を付けて保存(&A)...",
     "作業中のﾌｧｲﾙを新しい名前で保存",
     "名前をつけて保存",
     {"Ctrl+Shift+S"}},
    {"ﾌｧｲﾙ(&F)", C::SetOpen, "セットを開く(&T)...", "効果音セットのﾌｧｲﾙを開く", "セットを開く", {}},
    {"ﾌｧｲﾙ(&F)", C::SetSave, "セットを保存(&E)", "効果音セットを上書きして保存", "セットを保存", {}},
    {"ﾌｧｲﾙ(&F)",
     C::SetSaveAs,
     "セットに名前を付けて保存(&G)...",
     "効果音セットを新しい名前で保存",
     "セットに名前を付けて保存",
     {}},
    {"ﾌｧｲﾙ(&F)",
     C::SetExportAll,
     "すべて書き出す(&R)...",
     "効果音セットの音をすべて、1 つずつﾌｧｲﾙに書き出す",
     "すべて書き出す",
     {}},
    {"ﾌｧｲﾙ(&F)", C::SamplesMenu, "サンプル(&M)", "サンプルの擬音を新しいﾌｧｲﾙとして開く", nullptr, {}},
    // The place of the recent files, grayed while there are none; each entry has the prompt.
    {"ﾌｧｲﾙ(&F)", C::RecentFile, "最近使ったﾌｧｲﾙ", "指定のﾌｧｲﾙを開く", nullptr, {}},
    {"ﾌｧｲﾙ(&F)",
     C::AppExit,
     "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)",
     "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示",
     "終了",
     {"Ctrl+Q"}},
    {"ﾃｷｽﾄ編集(&E)",
     C::EditUndo,
     "元に戻す(&U)\tCtrl+Z",
     "直前に行った動作を元に戻す",
     "元に戻す",
     {"Ctrl+Z", "Alt+Backspace"}},
    {"ﾃｷｽﾄ編集(&E)",
     C::EditCut,
     "切り取り(&T)\tCtrl+X",
     "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存",
     "切り取り",
     {"Ctrl+X", "Shift+Del"}},
    {"ﾃｷｽﾄ編集(&E)",
     C::EditCopy,
     "ｺﾋﾟｰ(&C)\tCtrl+C",
     "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存",
     "ｺﾋﾟｰ",
     {"Ctrl+C", "Ctrl+Ins"}},
    {"ﾃｷｽﾄ編集(&E)",
     C::EditPaste,
     "貼り付け(&P)\tCtrl+V",
     "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け",
     "貼り付け",
     {"Ctrl+V", "Shift+Ins"}},
    {"ﾃｷｽﾄ編集(&E)", C::SelectAll, "すべて選択(&A)\tCtrl+A", "テキストを全て選択", "すべて選択", {"Ctrl+A"}},
    {"ﾃｷｽﾄ編集(&E)",
     C::EditCopyLink,
     "リンクをコピー(&L)\tCtrl+Shift+C",
     "聞いている音をリンクにしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存",
     "リンクをコピー",
     {"Ctrl+Shift+C"}},
    {"Pomuron(&P)", C::Play, "再生(&P)\tCtrl+P", "編集中の擬音を再生する", "再生", {"Ctrl+P"}},
    {"Pomuron(&P)", C::Stop, "停止(&S)\tCtrl+L", "再生中の擬音を停止する", "停止", {"Ctrl+L"}},
    {"Pomuron(&P)",
     C::PlayImmediately,
     "すぐに再生する",
     "エディットをしたらすぐに再生する",
     "すぐに再生する",
     {}},
    {"Pomuron(&P)",
     C::ConvertToWave,
     "Waveファイルに変換(&W)\tCtrl+W",
     "Waveファイルに変換する",
     "Waveファイルに変換",
     {"Ctrl+W"}},
    {"Pomuron(&P)",
     C::HistoryBack,
     "前の設定に戻る(&B)\tAlt+Left",
     "擬音の設定を一つ前に戻す",
     "前の設定に戻る",
     {"Alt+Left"}},
    {"Pomuron(&P)",
     C::HistoryForward,
     "次の設定に進む(&F)\tAlt+Right",
     "戻した擬音の設定を一つ先に進める",
     "次の設定に進む",
     {"Alt+Right"}},
    {"Pomuron(&P)", C::Suggest, "おまかせ(&R)\tCtrl+R", "擬音と設定をおまかせで作る", "おまかせ", {"Ctrl+R"}},
    {"Pomuron(&P)",
     C::Vary,
     "ゆらす(&Y)\tCtrl+Shift+R",
     "編集中の擬音を少しだけ変える",
     "ゆらす",
     {"Ctrl+Shift+R"}},
    {"Pomuron(&P)",
     C::SetAdd,
     "セットに追加(&D)\tCtrl+D",
     "聞いている音を効果音セットに加える",
     "セットに追加",
     {"Ctrl+D"}},
    {"Pomuron(&P)",
     C::SetVary,
     "ゆらしてセットに追加(&Z)...",
     "聞いている音をゆらして、いくつか効果音セットに加える",
     "ゆらしてセットに追加",
     {}},
    {"Pomuron(&P)",
     C::RomajiInput,
     "ローマ字入力(&J)\tCtrl+J",
     "英字キーで打ったローマ字をかなにする (Ctrl+J)",
     "ローマ字入力",
     {"Ctrl+J"}},
    {"Pomuron(&P)",
     C::KatakanaInput,
     "カタカナで入力(&K)",
     "ローマ字入力でカタカナにする",
     "カタカナで入力",
     {}},
    {"表示(&V)", C::ViewToolbar, "ﾂｰﾙ ﾊﾞｰ(&T)", "ﾂｰﾙ ﾊﾞｰの 表示/非表示", "ﾂｰﾙ ﾊﾞｰの表示切り替え", {}},
    {"表示(&V)", C::ViewStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示", "ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え", {}},
    {"表示(&V)", C::ViewWaveform, "波形", "波形の 表示/非表示", "波形の表示切り替え", {}},
    {"表示(&V)",
     C::ViewSoundSet,
     "効果音セット",
     "効果音セットの 表示/非表示",
     "効果音セットの表示切り替え",
     {}},
    {"表示(&V)", std::nullopt, "言語(&L)", "", nullptr, {}},
    {"ﾍﾙﾌﾟ(&H)",
     C::AppAbout,
     "Pomuron のﾊﾞｰｼﾞｮﾝ情報(&A)...",
     "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示",
     "ﾊﾞｰｼﾞｮﾝ情報",
     {}},
    {"ﾍﾙﾌﾟ(&H)", C::Help, "ヘルプ", "Pomuronの説明書を開く", "説明書を開く", {"F1"}},
    // The focus to the next or the previous pane.
    {nullptr, C::NextPane, "", "", nullptr, {"F6"}},
    {nullptr, C::PrevPane, "", "", nullptr, {"Shift+F6"}},
};

// The toolbar's buttons, left to right; none for a separator.
const std::optional<CommandId> kToolbarRow[] = {
    C::FileNew,   C::FileOpen,    C::FileSave,       std::nullopt, C::EditCut, C::EditCopy,  C::EditPaste,
    std::nullopt, C::HistoryBack, C::HistoryForward, C::Suggest,   C::Vary,    std::nullopt, C::AppAbout};

const CommandRow& RowOf(CommandId id) {
    for (const CommandRow& row : kCommandRows) {
        if (row.command == id)
            return row;
    }
    qFatal("no row for a command");
}

QString PromptOf(CommandId id) {
    return Utf8(RowOf(id).prompt);
}

QList<QAction*> ItemsOf(QMenu* menu) {
    QList<QAction*> items;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        items.append(a);
    }
    return items;
}

// A window's place as QWidget::saveGeometry writes it: the client area, its frame, maximised or not.
// The normal geometry (the size it had when last neither maximised nor full screen) may differ.
QByteArray Placement(const QRect& client, const QMargins& frame = {}, std::optional<QRect> normal = {},
                     bool maximized = false) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << client.marginsAdded(frame)
           << normal.value_or(client) << qint32{0} << quint8(maximized) << quint8(0)
           << qint32{QGuiApplication::primaryScreen()->geometry().width()} << client;
    return bytes;
}

QMenu* MenuTitled(const QString& title) {
    for (QAction* a : Frame().menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

}  // namespace

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(Start()); }

    // The window's icon is read after its first paint, and then the window has it.
    void windowHasItsIconOnceDrawn() {
        QTRY_VERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(!Frame().windowIcon().isNull());
        QVERIFY(!Frame().windowIcon().pixmap(QSize(32, 32)).isNull());
    }

    void menusHoldTheirItemsAndPrompts_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QStringList>("tips");  // of the items that have their own
        QStringList menus;
        QMap<QString, QList<const CommandRow*>> rows;
        for (const CommandRow& row : kCommandRows) {
            if (!row.menu)
                continue;
            const QString menu = Utf8(row.menu);
            if (!menus.contains(menu))
                menus << menu;
            rows[menu] << &row;
        }
        for (const QString& menu : menus) {
            QStringList items, prompts, tips;
            for (const CommandRow* row : rows[menu]) {
                items << Utf8(row->item);
                prompts << Utf8(row->prompt);
                if (row->tip)
                    tips << Utf8(row->tip);
            }
            QTest::newRow(qPrintable(menu)) << menu << items << prompts << tips;
        }
    }
    void menusHoldTheirItemsAndPrompts() {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QFETCH(QStringList, prompts);
        QFETCH(QStringList, tips);
        QMenu* m = MenuTitled(menu);
        QVERIFY(m);
        QStringList texts, statusTips, toolTips;
        for (QAction* a : ItemsOf(m)) {
            texts << a->text();
            statusTips << a->statusTip();
            if (!a->menu() && !a->objectName().isEmpty())  // a command's, not the recent files' place
                toolTips << a->toolTip();
        }
        QCOMPARE(texts, items);
        QCOMPARE(statusTips, prompts);
        QCOMPARE(toolTips, tips);
    }

    void keysReachTheirCommands_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<CommandId>("command");
        for (const CommandRow& row : kCommandRows) {
            // Cut and copy need a selection, which lives while the text box has the focus: their
            // keys are pressed there (copyAndCutKeysWorkOnTheSelection). Going forward needs a step
            // back first (ExploreTest), and quitting would end the test.
            if (row.command == C::EditCut || row.command == C::EditCopy || row.command == C::HistoryForward ||
                row.command == C::AppExit)
                continue;
            for (const char* key : row.keys)
                QTest::newRow(key) << QString::fromLatin1(key) << *row.command;
        }
    }
    void keysReachTheirCommands() {
        QFETCH(QString, key);
        QFETCH(CommandId, command);
        // Every command enabled: a sound word, and text on the clipboard.
        TypeKeys(&TextBox(), Utf8("どかん"));
        QApplication::clipboard()->setText(Utf8("ぽ"));
        // Pressed where the focus is on a slider, which takes none of these keys for itself.
        QSlider* pitch = Child<QSlider>("pitchSlider");
        pitch->setFocus();
        QList<QAction*> all = Frame().findChildren<QAction*>();
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QAction* a : all)
            spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
        Services().answers = {UiServices::Answer::Cancel};  // Ctrl+N asks about the typed word
        QTest::keySequence(pitch, QKeySequence(key));
        QList<QAction*> reached;
        for (size_t i = 0; i < spies.size(); ++i) {
            if (spies[i]->count() > 0)
                reached << all[qsizetype(i)];
        }
        QCOMPARE(reached, QList<QAction*>{Frame().Action(command)});
        Frame().Action(CommandId::RomajiInput)->setChecked(false);  // remembered for the next start
    }

    void copyAndCutKeysWorkOnTheSelection_data() {
        // A selection lives while the text box has the focus, so these are pressed there.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("left");  // the text afterwards
        for (const char* key : RowOf(C::EditCopy).keys)
            QTest::newRow(key) << QString::fromLatin1(key) << Utf8("どかん");
        for (const char* key : RowOf(C::EditCut).keys)
            QTest::newRow(key) << QString::fromLatin1(key) << Utf8("かん");
    }
    void copyAndCutKeysWorkOnTheSelection() {
        QFETCH(QString, key);
        QFETCH(QString, left);
        TypeKeys(&TextBox(), Utf8("どかん"));
        TextBox().setSelection(0, 1);
        QApplication::clipboard()->clear();
        QTest::keySequence(&TextBox(), QKeySequence(key));
        QCOMPARE(QApplication::clipboard()->text(), Utf8("ど"));
        QCOMPARE(TextBox().text(), left);
        QCOMPARE(QByteArray::fromStdString(TextBox().Cp932Text()), QByteArray(Doc().GetText()));
    }

    void keyboardShortcutsWorkFromTheWindow() {
        // Ctrl+N on an untouched document starts anew without asking; Ctrl+O opens the dialog.
        QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Services().messages.size(), 0);
        QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Services().openDialogs.size(), 1);
        QCOMPARE(Services().openDialogs[0].filters,
                 (QStringList{Utf8("pomu ﾌｧｲﾙ (*.pmr)"), Utf8("すべてのﾌｧｲﾙ (*.*)")}));
    }

    void editMenuOpenedByKeyboardKeepsTheSelection() {
        TypeKeys(&TextBox(), Utf8("どかん"));
        TextBox().setSelection(0, 2);
        QMenu* edit = MenuTitled(Utf8("ﾃｷｽﾄ編集(&E)"));
        QTest::keyClick(&TextBox(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(edit->isVisible());
        // Cut and copy are offered, in the menu and on the toolbar alike (one action each).
        QVERIFY(Frame().Action(CommandId::EditCut)->isEnabled());
        QVERIFY(Frame().Action(CommandId::EditCopy)->isEnabled());
        // Escape closes the menu, a second leaves the menu bar: the selection is still there.
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!edit->isVisible());
        if (QApplication::focusWidget() == Frame().menuBar())
            QTest::keyClick(Frame().menuBar(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&TextBox()));
        QCOMPARE(TextBox().selectedText(), Utf8("どか"));
        // And the keyboard's way through the menu cuts it.
        QTest::keyClick(&TextBox(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(edit->isVisible());
        QTest::keyClick(edit, Qt::Key_T);  // 切り取り(&T)
        QTRY_COMPARE(TextBox().text(), Utf8("ん"));
    }

    void toolbarIsMovableWithOurImages() {
        QToolBar* bar = Frame().ToolBar();
        QVERIFY(bar->isMovable());
        QVERIFY(bar->isFloatable());
        QCOMPARE(bar->allowedAreas(), Qt::AllToolBarAreas);
        QCOMPARE(Frame().toolBarArea(bar), Qt::TopToolBarArea);
        QStringList tips;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) {
                tips << QStringLiteral("|");
                continue;
            }
            tips << a->toolTip();
            // Our image, read when it is first asked for.
            QVERIFY2(Drawn(a->icon().pixmap(16, 16).toImage()), qPrintable(a->toolTip()));
        }
        QStringList expected;
        for (std::optional<CommandId> button : kToolbarRow)
            expected << (button ? Utf8(RowOf(*button).tip) : QStringLiteral("|"));
        QCOMPARE(tips, expected);

        // The view menu hides and shows the toolbar and the status bar.
        Frame().Action(CommandId::ViewToolbar)->trigger();
        QVERIFY(bar->isHidden());
        Frame().Action(CommandId::ViewToolbar)->trigger();
        QVERIFY(bar->isVisible());
        Frame().Action(CommandId::ViewStatusBar)->trigger();
        QVERIFY(Frame().statusBar()->isHidden());
    }

    // Something is drawn: not every pixel is transparent.
    static bool Drawn(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    }

    // The bars' extension arrows are read only when first drawn, and drawn as the style would.
    void extensionArrowsAreTheStylesOwn_data() {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<Qt::ToolBarArea>("area");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("menu bar") << "qt_menubar_ext_button" << Qt::TopToolBarArea << false;
        QTest::newRow("toolbar") << "qt_toolbar_ext_button" << Qt::TopToolBarArea << false;
        QTest::newRow("toolbar on the left") << "qt_toolbar_ext_button" << Qt::LeftToolBarArea << true;
    }
    void extensionArrowsAreTheStylesOwn() {
        QFETCH(QString, bar);
        QFETCH(Qt::ToolBarArea, area);
        QFETCH(bool, vertical);
        Frame().addToolBar(area, Frame().ToolBar());
        auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(style->baseStyle()->name(), QStringLiteral("fusion"));  // the desktop's, offscreen
        auto* arrow = Frame().findChild<QToolButton*>(bar);
        QVERIFY(arrow);
        const QImage drawn = arrow->icon().pixmap(16, 16).toImage();
        QVERIFY(Drawn(drawn));
        const auto which = vertical ? QStyle::SP_ToolBarVerticalExtensionButton
                                    : QStyle::SP_ToolBarHorizontalExtensionButton;
        QCOMPARE(drawn, style->baseStyle()->standardIcon(which).pixmap(16, 16).toImage());
    }

    void everyImageRendersOffscreen() {
        for (const char* name : {"pomuron", "new", "open", "save", "cut", "copy", "paste", "about", "play",
                                 "stop", "playimmediately", "convert"}) {
            QIcon icon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
            QImage image = icon.pixmap(32, 32).toImage();
            QVERIFY2(!image.isNull(), name);
            QVERIFY2(Drawn(image), name);
        }
    }

    // F6 and Shift+F6 move the focus round the panes that show: the form's text box, the
    // waveform, the set's list; from anywhere in the form the next pane is the waveform.
    void f6MovesTheFocusRoundTheShownPanes() {
        QAction* setShown = Frame().Action(CommandId::ViewSoundSet);
        const bool setWas = setShown->isChecked();
        const auto restore = qScopeGuard([&] { setShown->setChecked(setWas); });
        QVERIFY(Frame().Action(CommandId::ViewWaveform)->isChecked());
        QWidget* text = Frame().View()->TextBox();
        QWidget* panel = Frame().WaveformPanel();
        QWidget* list = Frame().SetPanel()->List();
        const struct {
            bool setShown;
            Qt::KeyboardModifiers modifiers;
            std::vector<QWidget*> visited;
        } rows[] = {{false, Qt::NoModifier, {panel, text, panel}},
                    {false, Qt::ShiftModifier, {panel, text}},
                    {true, Qt::NoModifier, {panel, list, text}},
                    {true, Qt::ShiftModifier, {list, panel, text}}};
        for (const auto& row : rows) {
            setShown->setChecked(row.setShown);
            text->setFocus();
            QTRY_VERIFY(text->hasFocus());
            for (QWidget* next : row.visited) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, row.modifiers);
                QTRY_VERIFY(next->hasFocus());
            }
        }
        Frame().View()->findChild<QSlider*>()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QTRY_VERIFY(panel->hasFocus());
    }

    // すぐに再生する has an image, ローマ字入力 none: in the menu both show the same check box,
    // with the check when on, and not the image in a faint frame.
    void checkableItemWithAnImageShowsItsCheckInTheMenu() {
        ReplaceText(Utf8("ぽん"));  // すぐに再生する is enabled for a text that sounds
        QAction* playImmediately = Frame().Action(CommandId::PlayImmediately);
        QAction* romaji = Frame().Action(CommandId::RomajiInput);
        QMenu* menu = nullptr;
        for (QObject* o : playImmediately->associatedObjects())
            menu = menu ? menu : qobject_cast<QMenu*>(o);
        QVERIFY(menu);
        const bool romajiWas = romaji->isChecked();
        const bool playWas = playImmediately->isChecked();
        const auto restore = qScopeGuard([&] {
            menu->hide();
            if (romaji->isChecked() != romajiWas)
                romaji->trigger();
            if (playImmediately->isChecked() != playWas)
                playImmediately->trigger();
        });
        menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(nullptr);
        QVERIFY(playImmediately->isEnabled() && romaji->isEnabled());
        // The check column of an item: a square at its left, narrower than the column.
        auto checkColumn = [menu](QAction* a) {
            const QRect item = menu->actionGeometry(a);
            const int side = item.height() * 3 / 4;
            return menu->grab(QRect(item.left(), item.top(), side, item.height())).toImage();
        };
        QList<QImage> shown[2];
        // Through the commands, as a click does: the window sets its items' states from them.
        auto setOn = [](QAction* a, bool on) {
            if (a->isChecked() != on)
                a->trigger();
            QCOMPARE(a->isChecked(), on);
        };
        for (bool checked : {false, true}) {
            setOn(playImmediately, checked);
            setOn(romaji, checked);
            menu->repaint();
            shown[checked] = {checkColumn(playImmediately), checkColumn(romaji)};
        }
        QVERIFY2(shown[true][0] != shown[false][0], "the check does not show");
        QCOMPARE(shown[true][0], shown[true][1]);
        QCOMPARE(shown[false][0], shown[false][1]);
    }

    // Names from outside (a folder, a document's text, a recent path) show in the menus as they
    // are: no mnemonic from their '&', no label split by a tab, no menu as wide as the screen.
    void namesFromOutsideShowAsTheyAreInMenus_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("folder");   // the example group's folder, or the recent path
        QTest::addColumn<QByteArray>("text");  // an example's CP932 text
        QTest::addColumn<QString>("label");    // the item's text, as a menu reads it
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("a group folder with mnemonic marks")
            << "group"
            << "&&weird" << QByteArray("\x82\xdb") << "&&&&weird"
            << "&&weird";
        QTest::newRow("an example's text with a tab")
            << "example"
            << "impacts" << QByteArray("\x82\xdb\t\x82\xf1") << Utf8("ぽ\\x09ん") << Utf8("ぽ\\x09ん");
        QTest::newRow("an example's text with &")
            << "example"
            << "impacts" << QByteArray("\x83\x68&\x83\x93") << Utf8("ド&&ン") << Utf8("ド&ン");
        const QString longPath =
            QLatin1Char('/') + QString(99990, QLatin1Char('a')) + QStringLiteral("/e&nd.pmr");
        QTest::newRow("a recent path of 100 000 characters")
            << "recent" << longPath << QByteArray() << QString() << longPath;
        QTest::newRow("a recent path with a line break")
            << "recent" << QStringLiteral("/tmp/two\nlines.pmr") << QByteArray()
            << QStringLiteral("&1 /tmp/two\\x0alines.pmr") << QStringLiteral("/tmp/two\\x0alines.pmr");
    }
    void namesFromOutsideShowAsTheyAreInMenus() {
        QFETCH(QString, where);
        QFETCH(QString, folder);
        QFETCH(QByteArray, text);
        QFETCH(QString, label);
        QFETCH(QString, tooltip);
        const auto restore = qScopeGuard([] { ClearSettings(); });
        QAction* item = nullptr;
        QMenu* menu = nullptr;
        QString prompt;
        if (where == QLatin1String("recent")) {
            QSettings().setValue(QStringLiteral("Recent File List/File1"), folder);
            QVERIFY(Start());
            item = RecentFileAction(1);
            menu = Frame().menuBar()->actions().constFirst()->menu();
            prompt = PromptOf(C::RecentFile);
        } else {
            const QString root = TempPath(QStringLiteral("examples-%1").arg(qHash(QTest::currentDataTag())));
            QVERIFY(WriteBytes(root + QLatin1Char('/') + folder + QStringLiteral("/01.pmr"),
                               DocumentBytes(text)));
            Frame().SetExampleFolders({root});
            emit Frame().SamplesMenu()->aboutToShow();
            QCOMPARE(Frame().SamplesMenu()->actions().size(), 1);
            QMenu* group = Frame().SamplesMenu()->actions().first()->menu();
            QVERIFY(group);
            item = where == QLatin1String("group") ? group->menuAction() : group->actions().value(0);
            menu = where == QLatin1String("group") ? Frame().SamplesMenu() : group;
            prompt = PromptOf(C::SamplesMenu);
        }
        QVERIFY(item);
        if (label.isEmpty()) {
            // Cut in its middle: its beginning and its end show, '&' doubled there too.
            QVERIFY2(item->text().startsWith(QStringLiteral("&1 /aaaa")) &&
                         item->text().contains(QChar(0x2026)) &&
                         item->text().endsWith(QStringLiteral("aaaa/e&&nd.pmr")),
                     qPrintable(item->text()));
        } else {
            QCOMPARE(item->text(), label);
        }
        QCOMPARE(item->toolTip(), tooltip);
        // The whole name follows the prompt where the label is cut; else the prompt stands alone.
        QCOMPARE(item->statusTip(), label.isEmpty() ? prompt + QLatin1Char(' ') + tooltip : prompt);
        const int room = menu->screen()->availableGeometry().width();
        QVERIFY2(menu->sizeHint().width() < room,
                 qPrintable(QStringLiteral("%1 of %2").arg(menu->sizeHint().width()).arg(room)));
        // In the menu the name's tooltip shows, a command's does not (its tip is for the toolbar).
        menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const auto close = qScopeGuard([menu] { menu->hide(); });
        for (QAction* shown : {item, Frame().Action(CommandId::FileNew)}) {
            if (!menu->actions().contains(shown))
                continue;
            const QPoint at = menu->actionGeometry(shown).center();
            QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
            QApplication::sendEvent(menu, &help);
            QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(),
                     shown == item ? tooltip : QString());
            QToolTip::hideText();
        }
    }

    // The switches the window keeps from one run to the next, each under the key that users'
    // settings files already hold: read at the start, written when changed.
    void switchesAreKeptUnderTheirKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<CommandId>("command");
        QTest::addColumn<bool>("initially");  // with nothing kept
        QTest::newRow("waveform") << "View/Waveform" << C::ViewWaveform << true;
        QTest::newRow("sound set") << "View/SoundSet" << C::ViewSoundSet << false;
        QTest::newRow("romaji") << "Input/Romaji" << C::RomajiInput << false;
        QTest::newRow("katakana") << "Input/Katakana" << C::KatakanaInput << false;
    }
    void switchesAreKeptUnderTheirKeys() {
        QFETCH(QString, key);
        QFETCH(CommandId, command);
        QFETCH(bool, initially);
        const auto restore = qScopeGuard([] { ClearSettings(); });
        ClearSettings();
        QVERIFY(Start());
        QCOMPARE(Frame().Action(command)->isChecked(), initially);
        QSettings().setValue(key, !initially);
        QVERIFY(Start());
        QCOMPARE(Frame().Action(command)->isChecked(), !initially);
        Frame().Action(command)->trigger();
        QVERIFY(QSettings().contains(key));
        QCOMPARE(QSettings().value(key).toBool(), initially);
    }

    void statusBarShowsPromptsOverTheMessagePane() {
        QStringList panes;
        for (const char* name : {"indicatorKana", "indicatorCaps", "indicatorNum", "indicatorScroll"}) {
            panes << Child<QLabel>(name)->text();
        }
        // Offscreen no keyboard tells its locks: the panes keep their room and stay blank, where
        // a grayed name would claim the lock is off.
        QCOMPARE(panes, (QStringList{"", "", "", ""}));
        QVERIFY(Child<QLabel>("indicatorCaps")->width() >=
                Child<QLabel>("indicatorCaps")->fontMetrics().horizontalAdvance("CAP"));
        TypeKeys(&TextBox(), QStringLiteral("a"));  // a text that is no sound: its message shows
        QCOMPARE(Frame().MessageText(), Utf8("擬音を作成できない文字列です"));

        // Hovering a command shows its prompt; leaving it brings the message back.
        Frame().Action(CommandId::Play)->showStatusText(&Frame());
        QCOMPARE(Frame().statusBar()->currentMessage(), PromptOf(C::Play));
        QStatusTipEvent leave{QString()};
        QApplication::sendEvent(&Frame(), &leave);
        QVERIFY(Frame().statusBar()->currentMessage().isEmpty());
        QCOMPARE(Frame().MessageText(), Utf8("擬音を作成できない文字列です"));
        QVERIFY(Child<QLabel>("messagePane")->isVisible());
    }

    // In any font and either language: the bar measures only the texts that can be the widest.
    void everyPromptFitsBesideTheKeyPanes_data() {
        QTest::addColumn<bool>("smallest");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("english");
        QTest::newRow("as the window opens") << false << QString() << 0 << false;
        QTest::newRow("made as small as it goes") << true << QString() << 0 << false;
        QTest::newRow("IPA P Gothic, large") << true << QStringLiteral("IPAPGothic") << 14 << false;
        QTest::newRow("DejaVu Sans, small") << true << QStringLiteral("DejaVu Sans") << 8 << false;
        QTest::newRow("English") << true << QString() << 0 << true;
        QTest::newRow("English, IPA P Gothic") << true << QStringLiteral("IPAPGothic") << 11 << true;
        QTest::newRow("English, DejaVu Sans") << true << QStringLiteral("DejaVu Sans") << 10 << true;
    }
    void everyPromptFitsBesideTheKeyPanes() {
        QFETCH(bool, smallest);
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(bool, english);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([before] {
            QApplication::setFont(before);
            App().SetLanguage(UiLanguage::Language::Japanese);
        });
        if (!family.isEmpty())
            QApplication::setFont(QFont(family, points));
        if (english)
            App().SetLanguage(UiLanguage::Language::English);
        QVERIFY(Start());
        if (smallest)
            Frame().resize(Frame().minimumSizeHint());
        QCoreApplication::sendPostedEvents();  // the layout that follows the resize
        QStatusBar* bar = Frame().statusBar();
        // The status bar writes a prompt from its left edge to the first key pane.
        int room = Child<QLabel>("indicatorKana")->x() - 2 - 6;
        QStringList texts;
        for (QAction* a : Frame().findChildren<QAction*>())
            texts << a->statusTip();
        texts << text::Tr(text::CannotMakeSound) << text::Tr(text::CannotRenderSettings)
              << text::Tr(text::CannotUseCharacter) << text::Tr(text::TextTooLong)
              << KanaEdit::RomajiRefusal(QStringLiteral("kyo"), QStringLiteral("W"), 80)
              << KanaEdit::TextRefusal(QStringLiteral("W"), 80)
              << text::Tr(text::ReadStopsAfter).arg(Utf8("ッ"), Utf8("ー"))
              << text::Tr(text::ReadStopsAtStart).arg(Utf8("ー"));
        QStringList cut;
        for (const QString& t : texts) {
            if (bar->fontMetrics().horizontalAdvance(t) > room)
                cut << t;
        }
        QVERIFY2(cut.isEmpty(),
                 qPrintable(QStringLiteral("room %1: ").arg(room) + cut.join(QStringLiteral(" | "))));

        // The offer of romaji input is said beside its button, the window as wide as before.
        const int width = Frame().width();
        TypeKeys(&TextBox(), QStringLiteral("pyu-n"));
        QCoreApplication::sendPostedEvents();
        auto* offer = Child<QToolButton>("offerButton");
        QVERIFY(offer->isVisible());
        QCOMPARE(Frame().width(), width);
        const int offerRoom = offer->x() - 2 - 6;
        QVERIFY2(bar->fontMetrics().horizontalAdvance(bar->currentMessage()) <= offerRoom,
                 qPrintable(QStringLiteral("room %1: ").arg(offerRoom) + bar->currentMessage()));
    }

    // The window opens as wide as the bar's prompts and key panes need: not mapped narrower and
    // widened a moment later, once the event loop has laid it out.
    void windowOpensWideEnoughForTheStatusBar_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Japanese") << false;
        QTest::newRow("English") << true;
    }
    void windowOpensWideEnoughForTheStatusBar() {
        QFETCH(bool, english);
        const auto japaneseAgain = qScopeGuard([] { App().SetLanguage(UiLanguage::Language::Japanese); });
        App().SetLanguage(english ? UiLanguage::Language::English : UiLanguage::Language::Japanese);
        QVERIFY(App().InitInstance(QByteArrayList{QByteArrayLiteral("pomuron")}));
        trace::SetOutput(nullptr);
        // No event has been handled since show(): this is the size the window is first mapped at.
        QVERIFY(Frame().isVisible());
        const int needed = Frame().statusBar()->minimumSizeHint().width();
        QVERIFY2(Frame().width() >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(Frame().width()).arg(needed)));
        QVERIFY(Frame().width() >= Frame().minimumSizeHint().width());
    }

    void windowFitsItsFormUnderAnyFont_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::newRow("the desktop's font") << QString() << 0;
        QTest::newRow("IPA Gothic") << QStringLiteral("IPAGothic") << 10;
        QTest::newRow("IPA P Gothic, large") << QStringLiteral("IPAPGothic") << 14;
        QTest::newRow("DejaVu Sans, small") << QStringLiteral("DejaVu Sans") << 8;
    }
    void windowFitsItsFormUnderAnyFont() {
        QFETCH(QString, family);
        QFETCH(int, points);
        const QFont before = QApplication::font();
        if (!family.isEmpty())
            QApplication::setFont(QFont(family, points));
        QVERIFY(Start());
        auto* scroller = Frame().findChild<QScrollArea*>();
        const QSize form = View().sizeHint();
        const QSize shown = scroller->viewport()->size();
        const bool bars =
            scroller->horizontalScrollBar()->isVisible() || scroller->verticalScrollBar()->isVisible();
        QApplication::setFont(before);
        QVERIFY(Start());
        QVERIFY2(!bars, qPrintable(QStringLiteral("form %1x%2 in %3x%4")
                                       .arg(form.width())
                                       .arg(form.height())
                                       .arg(shown.width())
                                       .arg(shown.height())));
        QVERIFY(shown.width() >= form.width() && shown.height() >= form.height());
    }

    void aPanelUnderTheFormIsShownWhole() {
        // A window of its own, given a panel before it shows, as a later part of the program
        // (a picture of the sound, say) would add one.
        CPomuronDoc otherDoc;
        CMainFrame other(otherDoc, Services());
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("panel"));
        panel->setMinimumSize(300, 60);
        other.View()->AddPanel(panel);
        other.Flow().New();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        auto* scroller = other.findChild<QScrollArea*>();
        QVERIFY(!scroller->horizontalScrollBar()->isVisible() && !scroller->verticalScrollBar()->isVisible());
        QWidget* lists = other.findChild<QWidget*>(QStringLiteral("bitsList"));
        QVERIFY(panel->mapTo(other.View(), QPoint(0, 0)).y() > lists->mapTo(other.View(), QPoint(0, 0)).y());
        QVERIFY(panel->height() >= 60);
        otherDoc.WaitForJobs();
    }

    // A run that ends without closing its window (killed, logged out) still comes back at the
    // size and place the window last had.
    void thePlaceIsKeptWhileTheWindowRuns() {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = Frame().size() + QSize(30, 20);
        Frame().resize(size);
        Frame().move(room.topLeft() + QPoint(11, 7));
        QTRY_COMPARE(Frame().size(), size);
        QVERIFY(QTest::qWaitFor([&] {
            const auto saved = WindowPlacement::Read(QSettings().value("window/geometry").toByteArray());
            return saved && saved->client.size() == size;
        }));
        QVERIFY(Start());  // the window is destroyed, never closed
        QCOMPARE(Frame().size(), size);
        QVERIFY((Frame().pos() - (room.topLeft() + QPoint(11, 7))).manhattanLength() <= 2);
    }

    // A saved place is taken only when it reads whole, and only within the screen and at least
    // at the form's size; anything else opens the window as a first run does.
    void aSavedPlaceIsTakenWholeAndWithinTheScreen_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("expected");  // "saved", "smallest", "screen", "maximised" or "default"
        QTest::newRow("as saved") << "whole"
                                  << "saved";
        QTest::newRow("cut off") << "cut off"
                                 << "default";
        QTest::newRow("with bytes after it") << "trailing bytes"
                                             << "default";
        QTest::newRow("not a place") << "text"
                                     << "default";
        QTest::newRow("two billion pixels") << "huge"
                                            << "default";
        QTest::newRow("an empty rectangle") << "empty"
                                            << "default";
        QTest::newRow("smaller than the form") << "small"
                                               << "smallest";
        QTest::newRow("larger than the screen") << "large"
                                                << "screen";
    }
    void aSavedPlaceIsTakenWholeAndWithinTheScreen() {
        QFETCH(QString, saved);
        QFETCH(QString, expected);
        // The window writes its place as it changes: the next test starts from a fresh one.
        const auto forget = qScopeGuard([] {
            QSettings().remove("window/geometry");
            Start();
            QSettings().remove("window/geometry");
        });
        QSettings().remove("window/geometry");
        QVERIFY(Start());
        const QRect first = Frame().geometry();
        const QSize smallest = Frame().SmallestSize();
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // The frame as this window system draws it, as a saved place records it.
        const QRect outer = Frame().frameGeometry();
        const QMargins frame(first.left() - outer.left(), first.top() - outer.top(),
                             outer.right() - first.right(), outer.bottom() - first.bottom());
        const QRect usual(room.topLeft() + QPoint(20, 30), smallest + QSize(12, 8));
        const QByteArray whole = Placement(usual, frame);
        const QMap<QString, QByteArray> bytes{
            {"whole", whole},
            {"cut off", whole.left(whole.size() - 9)},
            {"trailing bytes", whole + QByteArray(4, '\0')},
            {"text", QByteArray("tall and wide")},
            {"huge", Placement(usual, frame, QRect(room.topLeft(), QSize(2000000000, 2000000000)))},
            {"empty", Placement(QRect(room.topLeft(), QSize(0, 300)), frame)},
            {"small", Placement(QRect(room.topLeft() + QPoint(10, 10), QSize(530, 140)), frame)},
            {"large", Placement(QRect(room.topLeft() + QPoint(300, 200), room.size() * 3), frame)},
            {"maximised", Placement(room.marginsRemoved(frame), frame, usual, true)}};
        QSettings().setValue("window/geometry", bytes[saved]);
        QVERIFY(Start());
        QVERIFY2(room.contains(Frame().frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                                        .arg(Frame().frameGeometry().x())
                                                                        .arg(Frame().frameGeometry().y())
                                                                        .arg(Frame().frameGeometry().width())
                                                                        .arg(Frame().frameGeometry().height())
                                                                        .arg(room.width())
                                                                        .arg(room.height())));
        if (expected == "saved")
            QCOMPARE(Frame().geometry(), usual);
        else if (expected == "smallest") {
            // Never below the smallest size; the status bar may settle a few pixels taller.
            const QSize size = Frame().size(), least = smallest.boundedTo(room.size());
            QCOMPARE(size.width(), least.width());
            QVERIFY2(size.height() >= least.height() && size.height() < least.height() + 12,
                     qPrintable(
                         QStringLiteral("%1 high, the smallest %2").arg(size.height()).arg(least.height())));
        } else if (expected == "screen")
            QCOMPARE(Frame().frameGeometry().size(), room.size());
        else if (expected == "maximised")
            QVERIFY(Frame().isMaximized());
        else
            QCOMPARE(Frame().geometry(), first);
    }

    void tabVisitsOnlyWhatShowsTheFocus() {
        TypeKeys(&TextBox(), Utf8("ぽん"));  // the sound buttons take the focus only when enabled
        QStringList visited;
        QWidget* start = &TextBox();
        start->setFocus();
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            if (w == start)
                break;
            visited << (w ? w->objectName() : QStringLiteral("(none)"));
        }
        QCOMPARE(visited, (QStringList{"lengthSlider", "volumeSlider", "intonationSlider", "pitchSlider",
                                       "rateList", "bitsList", "stopButton", "playButton",
                                       "playImmediatelyButton", "waveformPanel"}));
    }

    void lockStatesComeFromTheKeyboardLeds() {
        QString root = TempPath(QStringLiteral("leds"));
        QVERIFY(WriteBytes(root + QStringLiteral("/input3::capslock/brightness"), "1\n"));
        QVERIFY(WriteBytes(root + QStringLiteral("/input3::numlock/brightness"), "0\n"));
        QVERIFY(WriteBytes(root + QStringLiteral("/input7::numlock/brightness"), "0\n"));
        KeyLockState locks(root);
        QCOMPARE(locks.Query(KeyLockState::Lock::Caps), KeyLockState::State::On);
        QCOMPARE(locks.Query(KeyLockState::Lock::Num), KeyLockState::State::Off);
        QCOMPARE(locks.Query(KeyLockState::Lock::Scroll), KeyLockState::State::Unknown);
        QVERIFY(WriteBytes(root + QStringLiteral("/input7::numlock/brightness"), "1\n"));
        QCOMPARE(locks.Query(KeyLockState::Lock::Num), KeyLockState::State::On);  // any keyboard counts
    }

    void aboutShowsTheVersion() {
        QString caption, version, second, copyright;
        bool hasOk = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            version = dialog->findChild<QLabel*>(QStringLiteral("aboutVersion"))->text();
            second = dialog->findChild<QLabel*>(QStringLiteral("aboutSecondLine"))->text();
            copyright = dialog->findChild<QLabel*>(QStringLiteral("aboutCopyright"))->text();
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                if (b->text() == QStringLiteral("OK") && b->isDefault()) {
                    hasOk = true;
                    b->click();
                }
            }
            if (!hasOk)
                dialog->reject();
        });
        Frame().Action(CommandId::AppAbout)->trigger();
        QCOMPARE(caption, Utf8("Pomuronのﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(version, QStringLiteral("Pomuron Version 0.12"));
        QCOMPARE(second, Utf8("かなで書いた擬音を効果音にするプログラム"));  // there is no other version
        QCOMPARE(copyright, Utf8("Copyright © The Pomuron developers. MIT License."));  // as the tip promises
        QVERIFY(hasOk);
    }

    void helpFindsTheManual_data() {
        QTest::addColumn<QStringList>("folders");  // relative to the test's folder
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder") << QStringList{"none1", "none2"} << false
                                   << Utf8("説明書ファイルのあるパスが見つかりませんでした");
        QTest::newRow("folder without the page")
            << QStringList{"empty", "none"} << false << Utf8("説明書ファイルが見つかりませんでした");
        QTest::newRow("beside the program") << QStringList{"manual", "none"} << true << QString();
        QTest::newRow("in the data folder") << QStringList{"empty", "manual"} << true << QString();
        QTest::newRow("browser fails") << QStringList{"manual"} << false << Utf8("説明書を開けません");
    }
    void helpFindsTheManual() {
        QFETCH(QStringList, folders);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        QDir().mkpath(TempPath(QStringLiteral("help/empty")));
        QVERIFY(WriteBytes(TempPath(QStringLiteral("help/manual/index.html")), "<html></html>"));
        QStringList paths;
        for (const QString& f : folders)
            paths << TempPath(QStringLiteral("help/") + f);
        Frame().Manual().SetFolders(paths);
        Services().openUrlResult = message.isEmpty() || opens;
        Frame().Action(CommandId::Help)->trigger();
        if (message.isEmpty()) {
            QCOMPARE(Services().messages.size(), 0);
            QCOMPARE(Services().openedUrls.size(), 1);
            QCOMPARE(Services().openedUrls[0].toLocalFile(),
                     TempPath(QStringLiteral("help/manual/index.html")));
        } else {
            QCOMPARE(Services().messages.size(), 1);
            QCOMPARE(Services().messages[0].caption, Utf8("エラー"));
            QCOMPARE(Services().messages[0].message, message);
            QCOMPARE(Services().messages[0].icon, UiServices::Icon::None);
        }
    }

    void qtDialogsSpeakJapaneseWithReadableColumns() {
        // A folder with a document in it, so that the chooser has a row of every kind to show.
        QString folder = TempPath(QStringLiteral("chooser"));
        QVERIFY(WriteBytes(folder + QStringLiteral("/voice.pmr"), "pm"));
        QDir().mkpath(folder + QStringLiteral("/sub.folder"));
        // Qt's chooser brings back the column widths it was last closed with: start from its own.
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
        UiServices desktop;  // the real dialogs
        QStringList buttons, elided;
        QString lookIn, question;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
            for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
                buttons << b->text();
            auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* model = qobject_cast<QFileSystemModel*>(tree->model());
            QModelIndex root = model->index(folder);
            // Every heading and every cell of the detail columns is shown whole, once the folder
            // has been read and the columns fitted to it.
            int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
            auto cut = [&] {
                QStringList shownCut;
                if (model->rowCount(root) != 2)
                    return QStringList{QStringLiteral("(the folder has not been read)")};
                for (int column = 1; column < model->columnCount(root); ++column) {
                    int room = tree->header()->sectionSize(column) - margin;
                    QStringList texts{model->headerData(column, Qt::Horizontal).toString()};
                    for (int row = 0; row < model->rowCount(root); ++row)
                        texts << model->index(row, column, root).data().toString();
                    for (const QString& t : texts) {
                        if (tree->fontMetrics().horizontalAdvance(t) > room)
                            shownCut << t;
                    }
                }
                return shownCut;
            };
            if (!QTest::qWaitFor([&] { return cut().isEmpty(); }, 5000))
                elided = cut();
            // Saving over an existing file asks first, in Japanese too.
            QTimer::singleShot(0, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                question = box->text();
                box->reject();
            });
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("voice.pmr"));
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        QString chosen = desktop.SaveFileName(&Frame(), {Utf8("名前を付けて保存"),
                                                         folder + QStringLiteral("/new.pmr"),
                                                         {Utf8("pomu ﾌｧｲﾙ (*.pmr)")},
                                                         QStringLiteral("pmr")});
        QCOMPARE(question, Utf8("voice.pmr は既に存在します。\n置き換えますか?"));
        QVERIFY(chosen.isEmpty());  // the question was not answered Yes
        QCOMPARE(lookIn, Utf8("アドレス:"));
        QCOMPARE(buttons, (QStringList{Utf8("保存(&S)"), Utf8("キャンセル")}));
        QCOMPARE(question, Utf8("voice.pmr は既に存在します。\n置き換えますか?"));
        QVERIFY2(elided.isEmpty(), qPrintable(elided.join(QStringLiteral(" | "))));
    }

    void messageBoxesSpeakTheProgramsLanguage() {
        QStringList texts;
        auto read = [&] {
            QTimer::singleShot(0, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                for (QAbstractButton* b : box->buttons())
                    texts << b->text();
                box->reject();
            });
        };
        read();
        QMessageBox::warning(&Frame(), QStringLiteral("Pomuron"), QStringLiteral("x"),
                             QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(texts, (QStringList{QStringLiteral("OK"), Utf8("キャンセル")}));
        // The language can be switched (a language menu will do it): Qt's texts follow.
        texts.clear();
        QVERIFY(App().Language().Apply(UiLanguage::Language::English));
        read();
        QMessageBox::warning(&Frame(), QStringLiteral("Pomuron"), QStringLiteral("x"),
                             QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(App().Language().Apply(UiLanguage::Language::Japanese));
        QCOMPARE(texts, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    }

    void helpTellsWhenNoProgramOpensTheManual_data() {
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<bool>("told");
        QTest::newRow("opened") << 0 << false;
        QTest::newRow("no program for the page") << 3 << true;
        QTest::newRow("the program failed") << 4 << true;
    }
    void helpTellsWhenNoProgramOpensTheManual() {
        QFETCH(int, exitStatus);
        QFETCH(bool, told);
        // A desktop opener of our own on PATH, which notes what it was asked to open.
        QString bin = TempPath(QStringLiteral("bin"));
        QString asked = TempPath(QStringLiteral("opener-asked"));
        QFile::remove(asked);
        QVERIFY(WriteBytes(
            bin + QStringLiteral("/xdg-open"),
            QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(asked).arg(exitStatus).toUtf8()));
        QFile::setPermissions(bin + QStringLiteral("/xdg-open"),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);
        QVERIFY(WriteBytes(TempPath(QStringLiteral("help/manual/index.html")), "<html></html>"));
        Frame().Manual().SetFolders({TempPath(QStringLiteral("help/manual"))});
        Services().realOpener = true;
        Frame().Action(CommandId::Help)->trigger();
        QTRY_COMPARE(Services().openerAnswers, QList<bool>{!told});
        qputenv("PATH", path);
        QFile f(asked);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().trimmed(),
                 QFile::encodeName(TempPath(QStringLiteral("help/manual/index.html"))));
        if (told) {
            QCOMPARE(Services().messages.size(), 1);
            QCOMPARE(Services().messages[0].caption, Utf8("エラー"));
            QCOMPARE(Services().messages[0].message, Utf8("説明書を開けません"));
        } else {
            QCOMPARE(Services().messages.size(), 0);
        }
    }

    void helpLooksBesideTheProgramNotInTheCurrentFolder() {
        QStringList folders = Frame().Manual().Folders();
        QVERIFY(folders.size() >= 2);
        QCOMPARE(folders[0], QCoreApplication::applicationDirPath() + QStringLiteral("/document"));
        // Then the installed data folder, never a folder relative to the current one.
        for (const QString& f : folders) {
            QVERIFY2(QDir::isAbsolutePath(f), qPrintable(f));
            QVERIFY2(f == folders[0] || f.endsWith(QStringLiteral("/pomuron/document")), qPrintable(f));
        }
        // The build puts the manual beside the window program.
        QVERIFY(QFile::exists(QStringLiteral(POMURON_BUILT_MANUAL)));
    }
};

UI_TEST_SUITE(FrameTest)
#include "FrameTest.moc"
