#pragma once

#include <QByteArray>

// The window's command line, one rule for the program's start and for the window's start-up: an
// argument is one of our options, one of Qt's own (which QApplication takes, or leaves where the
// platform is another), the end of the options, or neither. An option may be written with one
// dash or two, and its value after "=" or as the next argument.
namespace commandline {

enum class Kind {
    Own,           // --help, --version, --trace
    OwnValue,      // --lang, with its value
    Qt,            // -reverse and the like
    QtValue,       // -platform, -style, -display, ..., with their values
    EndOfOptions,  // "--"
    Unknown,       // an option neither ours nor Qt's
    NotAnOption,   // a document, or "-"
};

Kind KindOf(const QByteArray& argument);
// The option's name without its dashes and value: "lang" for "--lang=en".
QByteArray NameOf(const QByteArray& argument);
// Whether the option's value is the next argument (it takes one and has no "=").
bool ValueFollows(const QByteArray& argument);

}  // namespace commandline
