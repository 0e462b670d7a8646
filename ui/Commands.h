#pragma once

// The program's commands, numbered as in its resource script: the number ties a command to its
// menu text, status prompt and tooltip below, whichever menu, toolbar or key reaches it.
enum class CommandId : int {
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FileMru1 = 57616,  // 57616 to 57631: the recent-file entries
    AppExit = 57665,
    EditUndo = 57643,
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    SelectAll = 32775,
    Play = 32773,
    Stop = 32772,
    PlayImmediately = 32776,
    ConvertToWave = 32774,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    AppAbout = 57664,
    Help = 32778,
    NextPane = 57680,
    PrevPane = 57681,
};

struct CommandText {
    CommandId id;
    const char* item;    // menu item, with its mnemonic and the key after a tab
    const char* prompt;  // status bar prompt while the item is hovered
    const char* tip;     // toolbar tooltip
};

// Every command above has an entry; an unknown number yields an entry of empty texts.
const CommandText& TextOf(CommandId id);

// Program strings that the frame and the view show.
namespace text {
inline constexpr char AppTitle[] = "Pomuron";
inline constexpr char IdleMessage[] = " ";
inline constexpr char CannotMakeSound[] = "擬音を作成できない文字列です";
inline constexpr char CannotUseCharacter[] = "この文字は使えません";
inline constexpr char TextTooLong[] = "これ以上入力できません";
inline constexpr char CannotRenderSettings[] = "この設定では擬音を作成できません";
inline constexpr char Untitled[] = "無題";
inline constexpr char SaveChanges[] = "%1 への変更を保存しますか?";
inline constexpr char DocumentFilter[] = "pomu ﾌｧｲﾙ (*.pmr)";
inline constexpr char AllFilesFilter[] = "すべてのﾌｧｲﾙ (*.*)";
inline constexpr char DocumentExtension[] = "pmr";
inline constexpr char OpenTitle[] = "開く";
inline constexpr char SaveAsTitle[] = "名前を付けて保存";
inline constexpr char CannotOpenFile[] = "ﾌｧｲﾙ %1 を開けません。";
inline constexpr char CannotSaveFile[] = "ﾌｧｲﾙ %1 を保存できません。";
inline constexpr char RecentFilesPlaceholder[] = "最近使ったﾌｧｲﾙ";
inline constexpr char ErrorCaption[] = "エラー";
inline constexpr char ManualNotFound[] = "説明書ファイルが見つかりませんでした";
inline constexpr char ManualPathNotFound[] = "説明書ファイルのあるパスが見つかりませんでした";
inline constexpr char ManualCannotOpen[] = "説明書を開けません";
inline constexpr char WaveTitle[] = "Waveファイルに変換する";
inline constexpr char WaveFilter[] = "Waveファイル(*.wav)";
inline constexpr char WaveAllFilter[] = "すべてのファイル(*.*)";
inline constexpr char WaveFailed[] = "Waveファイルを作成できません";
inline constexpr char AboutCaption[] = "Pomuronのﾊﾞｰｼﾞｮﾝ情報";
inline constexpr char AboutVersion[] = "Pomuron Version 0.12";
inline constexpr char AboutSecondLine[] = "かなで書いた擬音を効果音にするプログラム";
}  // namespace text
