/*
 * Keeps the Japanese menu text, prompt and tooltip of the commands in one constant table and finds
 * them by command number. TextOf returns a reference into static data, so the result stays valid
 * while the program runs.
 */
#include "Commands.h"

namespace {

// The numbers have gaps, so entries are found by comparing ids and their order is free. Of the
// recent-file numbers just 57616 has an entry: 57617 to 57631 yield kUnknown.
const CommandText kCommands[] = {
    {CommandId::FileNew, "新規作成(&N)\tCtrl+N", "新規にﾌｧｲﾙを作成", "新規ﾌｧｲﾙ"},
    {CommandId::FileOpen, "開く(&O)...\tCtrl+O", "既存のﾌｧｲﾙを開く", "開く"},
    {CommandId::FileSave, "上書き保存(&S)\tCtrl+S", "作業中のﾌｧｲﾙを上書きして保存", "保存"},
    {CommandId::FileSaveAs, "名前を付けて保存(&A)...", "作業中のﾌｧｲﾙを新しい名前で保存", "名前をつけて保存"},
    {CommandId::FileMru1, "最近使ったﾌｧｲﾙ", "指定のﾌｧｲﾙを開く", ""},
    {CommandId::AppExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示", "終了"},
    {CommandId::EditUndo, "元に戻す(&U)\tCtrl+Z", "直前に行った動作を元に戻す", "元に戻す"},
    {CommandId::EditCut, "切り取り(&T)\tCtrl+X", "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存", "切り取り"},
    {CommandId::EditCopy, "ｺﾋﾟｰ(&C)\tCtrl+C", "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存", "ｺﾋﾟｰ"},
    {CommandId::EditPaste, "貼り付け(&P)\tCtrl+V", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け", "貼り付け"},
    {CommandId::SelectAll, "すべて選択(&A)\tCtrl+A", "テキストを全て選択", "すべて選択"},
    {CommandId::Play, "再生(&P)\tCtrl+P", "編集中の擬音を再生する", "再生"},
    {CommandId::Stop, "停止(&S)\tCtrl+L", "再生中の擬音を停止する", "停止"},
    {CommandId::PlayImmediately, "すぐに再生する", "エディットをしたらすぐに再生する", "すぐに再生する"},
    {CommandId::ConvertToWave, "Waveファイルに変換(&W)\tCtrl+W", "Waveファイルに変換する",
     "Waveファイルに変換"},
    {CommandId::ViewToolbar, "ﾂｰﾙ ﾊﾞｰ(&T)", "ﾂｰﾙ ﾊﾞｰの 表示/非表示", "ﾂｰﾙ ﾊﾞｰの表示切り替え"},
    {CommandId::ViewStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示", "ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"},
    {CommandId::AppAbout, "Pomuron のﾊﾞｰｼﾞｮﾝ情報(&A)...", "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示",
     "ﾊﾞｰｼﾞｮﾝ情報"},
    {CommandId::Help, "ヘルプ", "Pomuronの説明書を開く", "説明書を開く"},
    {CommandId::NextPane, "", "", ""},
    {CommandId::PrevPane, "", "", ""},
};

// No command has number 0, so the id tells this entry from those of NextPane and PrevPane, whose
// texts are empty too.
const CommandText kUnknown{CommandId{0}, "", "", ""};

}  // namespace

const CommandText& TextOf(CommandId id) {
    for (const CommandText& c : kCommands) {
        if (c.id == id)
            return c;
    }
    return kUnknown;
}
