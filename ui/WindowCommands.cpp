/*
 * Keeps the texts, icons and keys of the window's commands in one constant table and answers
 * lookups on it, by id or as the whole list. The texts are stored untranslated: the macros in the
 * rows only mark them for Qt's translation tools, and the two translating functions look them up
 * when called. Marking and lookup meet in the context name "WindowCommands", which has to be the
 * same in both or Qt finds no translation. Nothing here changes once the program runs, so the
 * references and the span handed out stay good for its whole life.
 */
#include "WindowCommands.h"

#include <QCoreApplication>
#include <string_view>

namespace {

// Fills a key slot that holds no key: a row has two slots, so a command with a single key puts
// this in the second, and one without keys puts it in both.
constexpr QKeyCombination kNone = kNoKey;
// Puts one modifier on a key, to keep the rows short. A key with two modifiers, such as
// Ctrl+Shift+R, is spelled out in its row, since these helpers take a bare key and cannot be
// nested. On macOS Qt takes this modifier for the Command key.
constexpr QKeyCombination Ctrl(Qt::Key k) {
    return QKeyCombination(Qt::ControlModifier, k);
}
// Besides the old clipboard keys (Shift+Delete, Shift+Insert) this makes Shift+F6, the backward
// partner of plain F6.
constexpr QKeyCombination Shift(Qt::Key k) {
    return QKeyCombination(Qt::ShiftModifier, k);
}
// Used for the history's Left and Right and for Undo's second key, Alt+Backspace.
constexpr QKeyCombination Alt(Qt::Key k) {
    return QKeyCombination(Qt::AltModifier, k);
}

// The key after the tab in a menu text is only text, and the key slots are what names the real
// key. The two are written separately, so changing a key means changing both: "\tCtrl+N" goes with
// Ctrl(Qt::Key_N). Where a command has two keys, the menu text shows the first: Undo shows Ctrl+Z
// and not Alt+Backspace. The Japanese text is also what its translation is found by, so even a
// small change of wording, or of half-width to full-width kana, needs the translation files
// brought up to date.
const CommandSpec kCommands[] = {
    {CommandId::FileNew,
     QT_TRANSLATE_NOOP("WindowCommands", "新規作成(&N)\tCtrl+N"),
     QT_TRANSLATE_NOOP("WindowCommands", "新規にﾌｧｲﾙを作成"),
     QT_TRANSLATE_NOOP("WindowCommands", "新規ﾌｧｲﾙ"),
     "new",
     {Ctrl(Qt::Key_N), kNone},
     false},
    {CommandId::FileOpen,
     QT_TRANSLATE_NOOP("WindowCommands", "開く(&O)...\tCtrl+O"),
     QT_TRANSLATE_NOOP("WindowCommands", "既存のﾌｧｲﾙを開く"),
     QT_TRANSLATE_NOOP("WindowCommands", "開く"),
     "open",
     {Ctrl(Qt::Key_O), kNone},
     false},
    {CommandId::FileSave,
     QT_TRANSLATE_NOOP("WindowCommands", "上書き保存(&S)\tCtrl+S"),
     QT_TRANSLATE_NOOP("WindowCommands", "作業中のﾌｧｲﾙを上書きして保存"),
     QT_TRANSLATE_NOOP("WindowCommands", "保存"),
     "save",
     {Ctrl(Qt::Key_S), kNone},
     false},
    {CommandId::FileSaveAs,
     QT_TRANSLATE_NOOP("WindowCommands", "名前を付けて保存(&A)..."),
     QT_TRANSLATE_NOOP("WindowCommands", "作業中のﾌｧｲﾙを新しい名前で保存"),
     QT_TRANSLATE_NOOP("WindowCommands", "名前をつけて保存"),
     nullptr,
     {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S), kNone},
     false},
    {CommandId::FileMru1,
     QT_TRANSLATE_NOOP("WindowCommands", "最近使ったﾌｧｲﾙ"),
     QT_TRANSLATE_NOOP("WindowCommands", "指定のﾌｧｲﾙを開く"),
     "",
     nullptr,
     {kNone, kNone},
     false},
    {CommandId::AppExit,
     QT_TRANSLATE_NOOP("WindowCommands", "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"),
     QT_TRANSLATE_NOOP("WindowCommands", "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示"),
     QT_TRANSLATE_NOOP("WindowCommands", "終了"),
     nullptr,
     {Ctrl(Qt::Key_Q), kNone},
     false},
    {CommandId::EditUndo,
     QT_TRANSLATE_NOOP("WindowCommands", "元に戻す(&U)\tCtrl+Z"),
     QT_TRANSLATE_NOOP("WindowCommands", "直前に行った動作を元に戻す"),
     QT_TRANSLATE_NOOP("WindowCommands", "元に戻す"),
     nullptr,
     {Ctrl(Qt::Key_Z), Alt(Qt::Key_Backspace)},
     false},
    {CommandId::EditCut,
     QT_TRANSLATE_NOOP("WindowCommands", "切り取り(&T)\tCtrl+X"),
     QT_TRANSLATE_NOOP("WindowCommands", "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存"),
     QT_TRANSLATE_NOOP("WindowCommands", "切り取り"),
     "cut",
     {Ctrl(Qt::Key_X), Shift(Qt::Key_Delete)},
     false},
    {CommandId::EditCopy,
     QT_TRANSLATE_NOOP("WindowCommands", "ｺﾋﾟｰ(&C)\tCtrl+C"),
     QT_TRANSLATE_NOOP("WindowCommands", "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存"),
     QT_TRANSLATE_NOOP("WindowCommands", "ｺﾋﾟｰ"),
     "copy",
     {Ctrl(Qt::Key_C), Ctrl(Qt::Key_Insert)},
     false},
    {CommandId::EditPaste,
     QT_TRANSLATE_NOOP("WindowCommands", "貼り付け(&P)\tCtrl+V"),
     QT_TRANSLATE_NOOP("WindowCommands", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け"),
     QT_TRANSLATE_NOOP("WindowCommands", "貼り付け"),
     "paste",
     {Ctrl(Qt::Key_V), Shift(Qt::Key_Insert)},
     false},
    {CommandId::SelectAll,
     QT_TRANSLATE_NOOP("WindowCommands", "すべて選択(&A)\tCtrl+A"),
     QT_TRANSLATE_NOOP("WindowCommands", "テキストを全て選択"),
     QT_TRANSLATE_NOOP("WindowCommands", "すべて選択"),
     nullptr,
     {Ctrl(Qt::Key_A), kNone},
     false},
    {CommandId::Play,
     QT_TRANSLATE_NOOP("WindowCommands", "再生(&P)\tCtrl+P"),
     QT_TRANSLATE_NOOP("WindowCommands", "編集中の擬音を再生する"),
     QT_TRANSLATE_NOOP("WindowCommands", "再生"),
     "play",
     {Ctrl(Qt::Key_P), kNone},
     false},
    {CommandId::Stop,
     QT_TRANSLATE_NOOP("WindowCommands", "停止(&S)\tCtrl+L"),
     QT_TRANSLATE_NOOP("WindowCommands", "再生中の擬音を停止する"),
     QT_TRANSLATE_NOOP("WindowCommands", "停止"),
     "stop",
     {Ctrl(Qt::Key_L), kNone},
     false},
    {CommandId::PlayImmediately,
     QT_TRANSLATE_NOOP("WindowCommands", "すぐに再生する"),
     QT_TRANSLATE_NOOP("WindowCommands", "エディットをしたらすぐに再生する"),
     QT_TRANSLATE_NOOP("WindowCommands", "すぐに再生する"),
     "playimmediately",
     {kNone, kNone},
     true},
    {CommandId::ConvertToWave,
     QT_TRANSLATE_NOOP("WindowCommands", "Waveファイルに変換(&W)\tCtrl+W"),
     QT_TRANSLATE_NOOP("WindowCommands", "Waveファイルに変換する"),
     QT_TRANSLATE_NOOP("WindowCommands", "Waveファイルに変換"),
     "convert",
     {Ctrl(Qt::Key_W), kNone},
     false},
    {CommandId::ViewToolbar,
     QT_TRANSLATE_NOOP("WindowCommands", "ﾂｰﾙ ﾊﾞｰ(&T)"),
     QT_TRANSLATE_NOOP("WindowCommands", "ﾂｰﾙ ﾊﾞｰの 表示/非表示"),
     QT_TRANSLATE_NOOP("WindowCommands", "ﾂｰﾙ ﾊﾞｰの表示切り替え"),
     nullptr,
     {kNone, kNone},
     true},
    {CommandId::ViewStatusBar,
     QT_TRANSLATE_NOOP("WindowCommands", "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"),
     QT_TRANSLATE_NOOP("WindowCommands", "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示"),
     QT_TRANSLATE_NOOP("WindowCommands", "ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"),
     nullptr,
     {kNone, kNone},
     true},
    {CommandId::ViewWaveform,
     QT_TRANSLATE_NOOP("WindowCommands", "波形"),
     QT_TRANSLATE_NOOP("WindowCommands", "波形の 表示/非表示"),
     QT_TRANSLATE_NOOP("WindowCommands", "波形の表示切り替え"),
     nullptr,
     {kNone, kNone},
     true},
    {CommandId::AppAbout,
     QT_TRANSLATE_NOOP("WindowCommands", "Pomuron のﾊﾞｰｼﾞｮﾝ情報(&A)..."),
     QT_TRANSLATE_NOOP("WindowCommands", "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示"),
     QT_TRANSLATE_NOOP("WindowCommands", "ﾊﾞｰｼﾞｮﾝ情報"),
     "about",
     {kNone, kNone},
     false},
    {CommandId::Help,
     QT_TRANSLATE_NOOP("WindowCommands", "ヘルプ"),
     QT_TRANSLATE_NOOP("WindowCommands", "Pomuronの説明書を開く"),
     QT_TRANSLATE_NOOP("WindowCommands", "説明書を開く"),
     nullptr,
     {QKeyCombination(Qt::Key_F1), kNone},
     false},
    {CommandId::HistoryBack,
     QT_TRANSLATE_NOOP("WindowCommands", "前の設定に戻る(&B)\tAlt+Left"),
     QT_TRANSLATE_NOOP("WindowCommands", "擬音の設定を一つ前に戻す"),
     QT_TRANSLATE_NOOP("WindowCommands", "前の設定に戻る"),
     "back",
     {Alt(Qt::Key_Left), kNone},
     false},
    {CommandId::HistoryForward,
     QT_TRANSLATE_NOOP("WindowCommands", "次の設定に進む(&F)\tAlt+Right"),
     QT_TRANSLATE_NOOP("WindowCommands", "戻した擬音の設定を一つ先に進める"),
     QT_TRANSLATE_NOOP("WindowCommands", "次の設定に進む"),
     "forward",
     {Alt(Qt::Key_Right), kNone},
     false},
    {CommandId::Suggest,
     QT_TRANSLATE_NOOP("WindowCommands", "おまかせ(&R)\tCtrl+R"),
     QT_TRANSLATE_NOOP("WindowCommands", "擬音と設定をおまかせで作る"),
     QT_TRANSLATE_NOOP("WindowCommands", "おまかせ"),
     "suggest",
     {Ctrl(Qt::Key_R), kNone},
     false},
    {CommandId::Vary,
     QT_TRANSLATE_NOOP("WindowCommands", "ゆらす(&Y)\tCtrl+Shift+R"),
     QT_TRANSLATE_NOOP("WindowCommands", "編集中の擬音を少しだけ変える"),
     QT_TRANSLATE_NOOP("WindowCommands", "ゆらす"),
     "vary",
     {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_R), kNone},
     false},
    {CommandId::RomajiInput,
     QT_TRANSLATE_NOOP("WindowCommands", "ローマ字入力(&J)\tCtrl+J"),
     QT_TRANSLATE_NOOP("WindowCommands", "英字キーで打ったローマ字をかなにする (Ctrl+J)"),
     QT_TRANSLATE_NOOP("WindowCommands", "ローマ字入力"),
     nullptr,
     {Ctrl(Qt::Key_J), kNone},
     true},
    {CommandId::KatakanaInput,
     QT_TRANSLATE_NOOP("WindowCommands", "カタカナで入力(&K)"),
     QT_TRANSLATE_NOOP("WindowCommands", "ローマ字入力でカタカナにする"),
     QT_TRANSLATE_NOOP("WindowCommands", "カタカナで入力"),
     nullptr,
     {kNone, kNone},
     true},
    {CommandId::EditCopyLink,
     QT_TRANSLATE_NOOP("WindowCommands", "リンクをコピー(&L)\tCtrl+Shift+C"),
     QT_TRANSLATE_NOOP("WindowCommands", "聞いている音をリンクにしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存"),
     QT_TRANSLATE_NOOP("WindowCommands", "リンクをコピー"),
     nullptr,
     {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C), kNone},
     false},
    {CommandId::FileOpenLink,
     QT_TRANSLATE_NOOP("WindowCommands", "リンクを開く(&L)...\tCtrl+Shift+O"),
     QT_TRANSLATE_NOOP("WindowCommands", "リンクの音を新しい文書として開く"),
     QT_TRANSLATE_NOOP("WindowCommands", "リンクを開く"),
     nullptr,
     {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_O), kNone},
     false},
    {CommandId::SamplesMenu,
     QT_TRANSLATE_NOOP("WindowCommands", "サンプル(&M)"),
     QT_TRANSLATE_NOOP("WindowCommands", "サンプルの擬音を新しいﾌｧｲﾙとして開く"),
     "",
     nullptr,
     {kNone, kNone},
     false},
    // The form is a single pane: the pane keys are taken and do nothing.
    {CommandId::NextPane, "", "", "", nullptr, {QKeyCombination(Qt::Key_F6), kNone}, false},
    {CommandId::PrevPane, "", "", "", nullptr, {Shift(Qt::Key_F6), kNone}, false},
};

// A tooltip whose Japanese is also its menu item: English writes an item in title case with its
// mnemonic and a tooltip in sentence case, so such a tooltip has a translation of its own.
constexpr char kTipContext[] = "tooltip";
// No code reads this array, hence maybe_unused: it is here so that Qt's translation tool finds the
// text a second time, under "tooltip". The macro yields a pair of text and disambiguation, which
// is why the inner size is 2. The tool reads the source and needs a literal, so the word is
// repeated here and has to stay equal to kTipContext. A new row whose tooltip equals its menu item
// needs an entry here too.
[[maybe_unused]] const char* const kOwnTips[][2] = {
    QT_TRANSLATE_NOOP3("WindowCommands", "すぐに再生する", "tooltip"),
};

// What SpecOf returns for an id without a row. It has static storage because SpecOf returns a
// reference. Zero is also the value of the first command, FileNew, so the id does not tell a
// caller that the lookup missed.
const CommandSpec kUnknown{CommandId{0}, "", "", "", nullptr, {kNone, kNone}, false};

}  // namespace

// Searches the rows by id instead of indexing with the enum's value, so the table may keep an
// order of its own: the pane commands come last here but before the history commands in the enum.
// Should two rows share an id, the first one wins.
const CommandSpec& SpecOf(CommandId id) {
    for (const CommandSpec& c : kCommands) {
        if (c.id == id)
            return c;
    }
    // A miss is neither an assertion nor an exception, so a forgotten row shows up only as a
    // command without texts or keys.
    return kUnknown;
}

// Qt returns the source text itself when no installed translator has an entry, so the Japanese
// needs no translation file. The lookup is made at each call and nothing is cached: after a change
// of language, texts fetched earlier stay in the old one until they are asked for again.
QString Translated(const char* text) {
    return QCoreApplication::translate("WindowCommands", text);
}

// Chooses between two translations of the same Japanese. For PlayImmediately the tooltip and the
// menu item are both "すぐに再生する", so the lookup adds "tooltip" to get the sentence-case wording.
// FileNew's tooltip lacks the mnemonic and key of its menu item, so the two differ and the plain
// lookup is enough.
QString TranslatedTip(const CommandSpec& spec) {
    // The string_view makes this compare the characters. Comparing the two pointers would depend
    // on whether the compiler merged equal literals.
    if (std::string_view(spec.tip) == spec.item)
        return QCoreApplication::translate("WindowCommands", spec.tip, kTipContext);
    // A text that is not shared with the menu item has one meaning, so it is found without a
    // disambiguation.
    return Translated(spec.tip);
}

// A view of the table itself, with its length taken from the array, so a new row is included
// without a count to keep up to date. Moving a row changes the order callers see.
std::span<const CommandSpec> AllSpecs() {
    return kCommands;
}
