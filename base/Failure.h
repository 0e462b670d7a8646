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

// One line in English, without a newline: "cannot open a.pmr: No such file or directory",
// "a.pmr: not a Pomuron document (予期しないﾌｧｲﾙ形式です。)", or the detail for a failure that is not about a
// file.
std::string Describe(const Failure& failure);
