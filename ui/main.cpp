#include <fontconfig/fontconfig.h>

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>
#include <span>
#include <thread>

#include "CPomuronApp.h"
#include "PomuronVersion.h"
#include "SoundOutput.h"

namespace {

// Qt's own options, which QApplication takes from the command line: those that take a value
// (the next argument, or after "=") and those that stand alone.
constexpr const char* kQtValueOptions[] = {"platform",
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
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount", "sync", "nograb", "dograb", "cmap"};
// Ours, with whether they take a value.
constexpr struct {
    const char* name;
    bool value;
} kOwnOptions[] = {{"h", false}, {"help", false}, {"version", false}, {"lang", true}, {"trace", false}};

bool Listed(const QString& name, std::span<const char* const> names) {
    return std::ranges::any_of(names, [&](const char* n) { return name == QLatin1String(n); });
}

// The first argument that is an option neither ours nor Qt's, or nothing. "--" ends the options;
// an option's value is skipped, whatever it looks like.
std::optional<QString> UnknownOption(const QStringList& args) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--"))
            return std::nullopt;
        if (!a.startsWith(QLatin1Char('-')) || a == QLatin1String("-"))
            continue;
        QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool inlineValue = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        bool takesValue = false;
        if (Listed(name, kQtValueOptions)) {
            takesValue = true;
        } else if (const auto own = std::ranges::find_if(
                       kOwnOptions, [&](const auto& o) { return name == QLatin1String(o.name); });
                   own != std::end(kOwnOptions)) {
            takesValue = own->value;
        } else if (!Listed(name, kQtFlagOptions)) {
            return a;
        }
        if (takesValue && !inlineValue)
            ++i;
    }
    return std::nullopt;
}

// Whether Qt has a display to open, or a platform that needs none, as the environment and the
// command line choose it (before "--"). Without one it would abort with a message of its own.
bool DisplayChosen(const QStringList& args) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    for (qsizetype i = 1; i < args.size() && args[i] != QLatin1String("--"); ++i) {
        for (const char* option : {"platform", "display"}) {
            if (args[i] == QLatin1Char('-') + QLatin1String(option) ||
                args[i] == QLatin1String("--") + QLatin1String(option))
                return true;
        }
    }
    return false;
}

// --help, --version and --lang, read before the window system starts, so that the first two
// work without a display. Qt's own options (-platform and the like) are left to QApplication;
// any other is a usage error. 0 to go on, or the exit code to end with.
int ReadOptions(int argc, char** argv, std::optional<UiLanguage::Language>& language) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<QString> unknown = UnknownOption(args)) {
        std::fprintf(stderr, "pomuron: unknown option '%s' (see pomuron --help)\n", qPrintable(*unknown));
        return 2;
    }
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Turns a kana sound word into a sound effect."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("The window's language: ja or en."),
                                  QStringLiteral("ja|en"));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Write the trace lines also when standard output is the systemd journal "
                       "(a terminal, a pipe or a file always has them)."));
    parser.addOptions({help, version, lang, trace});
    parser.addPositionalArgument(QStringLiteral("FILE.pmr"), QStringLiteral("The document to open."),
                                 QStringLiteral("[FILE.pmr]"));
    parser.parse(args);  // Qt's own options are unknown here: they are not errors
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("pomuron"));
        std::fputs(qPrintable(text), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? -1 : 1;
    }
    if (parser.isSet(version)) {
        std::printf("pomuron %s\n", POMURON_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? -1 : 1;
    }
    if (parser.isSet(lang)) {
        language = UiLanguage::FromCode(parser.value(lang));
        if (!language) {
            std::fprintf(stderr, "pomuron: --lang must be ja or en, not '%s'\n",
                         qPrintable(parser.value(lang)));
            return 2;
        }
    }
    if (!DisplayChosen(args)) {
        std::fputs("pomuron: no display to show the window on; pomuron-cli works without one\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<UiLanguage::Language> language;
    if (int code = ReadOptions(argc, argv, language))
        return code < 0 ? 0 : code;
    // Fontconfig reads its configuration and font caches when the first text is measured, which
    // would hold up the window by several milliseconds: read them on a thread while the connection
    // to the display is made, and have them ready before the first widget.
    std::jthread fonts([] { FcInit(); });
    CPomuronApp app(argc, argv, language);
    fonts.join();
    // The arguments as bytes (Qt's own options are gone from argv by now): a file name need not
    // be UTF-8, and arguments() would turn what is not into replacement marks.
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    if (!app.InitInstance(arguments))
        return 1;
    int result = CPomuronApp::exec();
    app.ExitInstance();
    SoundOutput::Instance().Shutdown();
    return result;
}
