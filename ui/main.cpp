#include <fontconfig/fontconfig.h>

#include <QCommandLineParser>
#include <QImageReader>
#include <cstdio>
#include <thread>

#include "PomuronVersion.h"
#include "platform/SoundOutput.h"
#include "ui/CPomuronApp.h"
#include "ui/CommandLine.h"

namespace {

// The first argument that is an option neither ours nor Qt's, or nothing.
const char* UnknownOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        switch (commandline::KindOf(argv[i])) {
            case commandline::Kind::EndOfOptions:
                return nullptr;
            case commandline::Kind::Unknown:
                return argv[i];
            default:
                if (commandline::ValueFollows(argv[i]))
                    ++i;  // a value, whatever it looks like
        }
    }
    return nullptr;
}

// Whether Qt has a display to open, or a platform that needs none, as the environment and the
// options choose it. Without one it would abort with a message of its own.
bool DisplayChosen(int argc, char** argv) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    for (int i = 1; i < argc && commandline::KindOf(argv[i]) != commandline::Kind::EndOfOptions; ++i) {
        const QByteArray name = commandline::NameOf(argv[i]);
        if (commandline::KindOf(argv[i]) == commandline::Kind::QtValue &&
            (name == "platform" || name == "display"))
            return true;
        if (commandline::ValueFollows(argv[i]))
            ++i;
    }
    return false;
}

// --help, --version and --lang, read before the window system starts, so that the first two
// work without a display. Qt's own options (-platform and the like) are left to QApplication;
// any other is a usage error. 0 to go on, or the exit code to end with.
int ReadOptions(int argc, char** argv, std::optional<UiLanguage::Language>& language) {
    if (const char* unknown = UnknownOption(argc, argv)) {
        std::fprintf(stderr, "pomuron: unknown option '%s' (see pomuron --help)\n", unknown);
        return 2;
    }
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Turns a kana sound word into a sound effect."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("show this help"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("show the version"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("the window's language: ja or en"),
                                  QStringLiteral("ja|en"));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("write the trace lines also when standard output is the systemd "
                       "journal (a terminal, a pipe or a file always has them)"));
    parser.addOptions({help, version, lang, trace});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("the document (.pmr) or sound set (.pmrset) to open"),
                                 QStringLiteral("[FILE.pmr | FILE.pmrset]"));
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
    if (!DisplayChosen(argc, argv)) {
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
    // Asking whether the clipboard holds text, as the edit commands do before the first drawing,
    // lists the image formats too, which loads every image plugin: load them on a thread while
    // the window is built.
    std::jthread imageFormats([] { QImageReader::supportedImageFormats(); });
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
