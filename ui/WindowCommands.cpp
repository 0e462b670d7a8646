#include "WindowCommands.h"

namespace {

constexpr QKeyCombination kNone = kNoKey;
constexpr QKeyCombination Ctrl(Qt::Key k) {
    return QKeyCombination(Qt::ControlModifier, k);
}
constexpr QKeyCombination Shift(Qt::Key k) {
    return QKeyCombination(Qt::ShiftModifier, k);
}
constexpr QKeyCombination Alt(Qt::Key k) {
    return QKeyCombination(Qt::AltModifier, k);
}

const CommandSpec kCommands[] = {
    {CommandId::FileNew,
     "新規作成(&N)\tCtrl+N",
     "新規にﾌｧｲﾙを作成",
     "新規ﾌｧｲﾙ",
     "new",
     {Ctrl(Qt::Key_N), kNone},
     false},
    {CommandId::FileOpen,
     "開く(&O)...\tCtrl+O",
     "既存のﾌｧｲﾙを開く",
     "開く",
     "open",
     {Ctrl(Qt::Key_O), kNone},
     false},
    {CommandId::FileSave,
     "上書き保存(&S)\tCtrl+S",
     "作業中のﾌｧｲﾙを上書きして保存",
     "保存",
     "save",
     {Ctrl(Qt::Key_S), kNone},
     false},
    {CommandId::FileSaveAs,
     "名前を付けて保存(&A)...",
     "作業中のﾌｧｲﾙを新しい名前で保存",
     "名前をつけて保存",
     nullptr,
     {kNone, kNone},
     false},
    {CommandId::FileMru1, "最近使ったﾌｧｲﾙ", "指定のﾌｧｲﾙを開く", "", nullptr, {kNone, kNone}, false},
    {CommandId::AppExit,
     "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)",
     "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示",
     "終了",
     nullptr,
     {kNone, kNone},
     false},
    {CommandId::EditUndo,
     "元に戻す(&U)\tCtrl+Z",
     "直前に行った動作を元に戻す",
     "元に戻す",
     nullptr,
     {Ctrl(Qt::Key_Z), Alt(Qt::Key_Backspace)},
     false},
    {CommandId::EditCut,
     "切り取り(&T)\tCtrl+X",
     "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存",
     "切り取り",
     "cut",
     {Ctrl(Qt::Key_X), Shift(Qt::Key_Delete)},
     false},
    {CommandId::EditCopy,
     "ｺﾋﾟｰ(&C)\tCtrl+C",
     "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存",
     "ｺﾋﾟｰ",
     "copy",
     {Ctrl(Qt::Key_C), Ctrl(Qt::Key_Insert)},
     false},
    {CommandId::EditPaste,
     "貼り付け(&P)\tCtrl+V",
     "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け",
     "貼り付け",
     "paste",
     {Ctrl(Qt::Key_V), Shift(Qt::Key_Insert)},
     false},
    {CommandId::SelectAll,
     "すべて選択(&A)\tCtrl+A",
     "テキストを全て選択",
     "すべて選択",
     nullptr,
     {Ctrl(Qt::Key_A), kNone},
     false},
    {CommandId::Play,
     "再生(&P)\tCtrl+P",
     "編集中の擬音を再生する",
     "再生",
     "play",
     {Ctrl(Qt::Key_P), kNone},
     false},
    {CommandId::Stop,
     "停止(&S)\tCtrl+L",
     "再生中の擬音を停止する",
     "停止",
     "stop",
     {Ctrl(Qt::Key_L), kNone},
     false},
    {CommandId::PlayImmediately,
     "すぐに再生する",
     "エディットをしたらすぐに再生する",
     "すぐに再生する",
     "playimmediately",
     {kNone, kNone},
     true},
    {CommandId::ConvertToWave,
     "Waveファイルに変換(&W)\tCtrl+W",
     "Waveファイルに変換する",
     "Waveファイルに変換",
     "convert",
     {Ctrl(Qt::Key_W), kNone},
     false},
    {CommandId::ViewToolbar,
     "ﾂｰﾙ ﾊﾞｰ(&T)",
     "ﾂｰﾙ ﾊﾞｰの 表示/非表示",
     "ﾂｰﾙ ﾊﾞｰの表示切り替え",
     nullptr,
     {kNone, kNone},
     true},
    {CommandId::ViewStatusBar,
     "ｽﾃｰﾀｽ ﾊﾞｰ(&S)",
     "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示",
     "ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え",
     nullptr,
     {kNone, kNone},
     true},
    {CommandId::ViewWaveform,
     "波形",
     "波形の 表示/非表示",
     "波形の表示切り替え",
     nullptr,
     {kNone, kNone},
     true},
    {CommandId::AppAbout,
     "Pomuron のﾊﾞｰｼﾞｮﾝ情報(&A)...",
     "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示",
     "ﾊﾞｰｼﾞｮﾝ情報",
     "about",
     {kNone, kNone},
     false},
    {CommandId::Help, "ヘルプ", "Pomuronの説明書を開く", "説明書を開く", nullptr, {kNone, kNone}, false},
    // The form is a single pane: the pane keys are taken and do nothing.
    {CommandId::NextPane, "", "", "", nullptr, {QKeyCombination(Qt::Key_F6), kNone}, false},
    {CommandId::PrevPane, "", "", "", nullptr, {Shift(Qt::Key_F6), kNone}, false},
};

const CommandSpec kUnknown{CommandId{0}, "", "", "", nullptr, {kNone, kNone}, false};

}  // namespace

const CommandSpec& SpecOf(CommandId id) {
    for (const CommandSpec& c : kCommands) {
        if (c.id == id)
            return c;
    }
    return kUnknown;
}

std::span<const CommandSpec> AllSpecs() {
    return kCommands;
}
