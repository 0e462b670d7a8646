/*
 * Sorts one command-line argument at a time by looking up its bare name in fixed tables. NameOf
 * strips the dashes and the value, KindOf matches what is left, and ValueFollows builds on KindOf.
 * Nothing is remembered between calls, so whoever walks the arguments must skip a value that
 * follows its option and stop at "--"; otherwise a value that begins with a dash would be taken
 * for an option.
 */
#include "ui/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace commandline {
namespace {

// Qt's own options: those that take a value and those that stand alone.
constexpr std::string_view kQtValueOptions[] = {"platform",
                                                "platformpluginpath",
                                                "platformtheme",
                                                "plugin",
                                                "qwindowgeometry",
                                                "qwindowicon",
                                                "qwindowtitle",
                                                "session",
                                                "display",
                                                "geometry",
                                                "title",
                                                "icon",
                                                "name",
                                                "visual",
                                                "style",
                                                "stylesheet",
                                                "qmljsdebugger",
                                                "dialogs",
                                                "fontengine"};
constexpr std::string_view kQtOptions[] = {"reverse", "widgetcount", "sync", "nograb", "dograb", "cmap"};
constexpr std::string_view kOwnValueOptions[] = {"lang"};
constexpr std::string_view kOwnOptions[] = {"h", "help", "version", "trace"};

template <std::size_t N>
bool Listed(const QByteArray& name, const std::string_view (&names)[N]) {
    // The match is on the whole name and case-sensitive: neither "Lang" nor "language" finds
    // "lang".
    const std::string_view n(name.constData(), static_cast<std::size_t>(name.size()));
    return std::find(std::begin(names), std::end(names), n) != std::end(names);
}

}  // namespace

QByteArray NameOf(const QByteArray& argument) {
    // Expects a leading dash, since the first character is cut unseen. At most two go: "---lang"
    // leaves "-lang", which no table lists.
    QByteArray name = argument.mid(argument.startsWith("--") ? 2 : 1);
    // The first "=" ends the name, so "--title=a=b" gives "title".
    const qsizetype equals = name.indexOf('=');
    return equals < 0 ? name : name.left(equals);
}

Kind KindOf(const QByteArray& argument) {
    // Tested before the tables, because its name would be empty and end up as Unknown.
    if (argument == "--")
        return Kind::EndOfOptions;
    if (!argument.startsWith('-') || argument == "-")
        return Kind::NotAnOption;
    const QByteArray name = NameOf(argument);
    // No name stands in two tables, so the order of these lookups does not matter; a name added to
    // two would take the first kind.
    if (Listed(name, kOwnOptions))
        return Kind::Own;
    if (Listed(name, kOwnValueOptions))
        return Kind::OwnValue;
    if (Listed(name, kQtOptions))
        return Kind::Qt;
    if (Listed(name, kQtValueOptions))
        return Kind::QtValue;
    return Kind::Unknown;
}

bool ValueFollows(const QByteArray& argument) {
    const Kind kind = KindOf(argument);
    // True for "--lang", false for "--lang=en". It looks at this argument alone, so the caller
    // must check that a next one exists.
    return (kind == Kind::OwnValue || kind == Kind::QtValue) && !argument.contains('=');
}

}  // namespace commandline
