#pragma once

// The window's own fixed messages, in Japanese. They live below both programs: the window shows
// them, and the tool prints them in parentheses after its English (Describe), so that scripts can
// look for either.

// The message for every file that is not a well-formed document.
inline constexpr const char* kUnexpectedFileFormat = "予期しないﾌｧｲﾙ形式です。";
// The window's fixed messages for a text that does not decode, for a document's values that no
// sound can be made with, and for a WAVE file that cannot be written. The tool gives them in
// parentheses after its English, so that scripts can look for either.
inline constexpr const char* kCannotMakeSound = "擬音を作成できない文字列です";
inline constexpr const char* kCannotRenderSettings = "この設定では擬音を作成できません";
inline constexpr const char* kWaveFailed = "Waveファイルを作成できません";
// The window's messages for a document that cannot be opened or saved; %1 is the file's name.
inline constexpr const char* kCannotOpenFile = "ﾌｧｲﾙ %1 を開けません。";
inline constexpr const char* kCannotSaveFile = "ﾌｧｲﾙ %1 を保存できません。";
