#pragma once

#include <string>

// How an operation failed, in the one shape that the whole program uses: what failed, the
// system's errno where a system call failed, and a detail. The tool prints it in English
// (Describe); the window maps what and code to its own Japanese messages.
//
// A Failure whose what is None means success, so a function that can fail returns one and its
// caller binds and tests it: `if (Failure failure = WriteDocumentFile(path, s)) { report }`.
struct Failure {
    enum class What {
        None,
        // A file, whose name (as the caller gave it) is the detail. code: the errno of the call
        // that failed, where one did.
        Open,      // cannot be opened: to read, or, to write into, a device, FIFO, socket or folder
        Read,      // reading it failed part-way
        NotAFile,  // a pipe, a device or a socket where a document file was expected (code 0)
        Format,    // read whole, but not a well-formed document (code 0)
        Create,    // no new file can be made in its folder
        Write,     // writing or flushing the bytes failed
        Replace,   // the new file cannot take the old one's place, or the old one may not be written
        // Not a file: the detail is one line in English that says what is wrong. code 0.
        Text,   // a text that cannot be converted, or that cannot be made into a sound
        Sound,  // a sound that cannot be rendered, played or written out
        Usage,  // arguments that do not make a command of the tool
    };

    What what = What::None;
    int code = 0;
    std::string detail;

    explicit operator bool() const { return what != What::None; }
};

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

// One line in English, without a newline: "cannot open a.pmr: No such file or directory",
// "a.pmr: not a Pomuron document (予期しないﾌｧｲﾙ形式です。)", or the detail for a failure that is not about a
// file.
std::string Describe(const Failure& failure);
