#include "ui/CPomuronApp.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "PomuronVersion.h"
#include "base/Trace.h"
#include "document/CPomuronDoc.h"
#include "platform/Cp932.h"
#include "platform/SoundOutput.h"
#include "ui/CAboutDlg.h"
#include "ui/CMainFrame.h"
#include "ui/CommandLine.h"
#include "ui/DeferredIcon.h"
#include "ui/DocumentFlow.h"
#include "ui/UiLanguage.h"
#include "ui/UiServices.h"
#include "ui/WindowSettings.h"

namespace {

// Whether standard output is the systemd journal: systemd names the stream it gave a service (or
// a program a desktop launched) in JOURNAL_STREAM as "device:inode". A terminal opened from such
// a program inherits the variable with a standard output of its own, which does not match.
bool StandardOutputIsJournal() {
    const char* stream = std::getenv("JOURNAL_STREAM");
    unsigned long long device = 0, inode = 0;
    char rest = 0;
    if (!stream || std::sscanf(stream, "%llu:%llu%c", &device, &inode, &rest) != 2)
        return false;
    struct stat out {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == device && out.st_ino == inode;
}

// Sets the application's icon after the first paint of a window has been handed to the display,
// then goes.
class WindowIconAfterFirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            // Posted: it runs after the paint in progress is flushed.
            QTimer::singleShot(0, parent(), [] { QApplication::setWindowIcon(DeferredSvgIcon("pomuron")); });
            parent()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

// The resources are compiled into the static library: register them before the first icon.
static void InitResources() {
    Q_INIT_RESOURCE(pomuron);
}

CPomuronApp::CPomuronApp(int& argc, char** argv, std::optional<UiLanguage::Language> asked)
    : QApplication(argc, argv),
      language(std::make_unique<UiLanguage>()),
      services(std::make_unique<UiServices>()) {
    // A standard output whose reader has gone, or a file-size limit, makes a write fail (EPIPE,
    // EFBIG) instead of killing the window with the user's edits: trace lines are dropped, a
    // save or an export says it failed.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    InitResources();
    // The style the desktop or -style chose, its images read when first drawn.
    setStyle(new DeferredIconStyle(style()->name()));
    // The per-user settings (the recent-file list, the language, the window's place) live under
    // Yoruzen/Pomuron.
    setOrganizationName(QStringLiteral("Yoruzen"));
    setApplicationName(QStringLiteral("Pomuron"));
    setApplicationVersion(QStringLiteral(POMURON_VERSION));
    setDesktopFileName(QStringLiteral("io.github.pomuron.Pomuron"));
    const UiLanguage::Language start =
        UiLanguage::ToStartWith(asked, WindowSettings::Language(), QLocale::system().uiLanguages());
    if (!language->Apply(start)) {
        std::fprintf(stderr, start == UiLanguage::Language::Japanese
                                 ? "pomuron: Qt's Japanese translation (qtbase_ja.qm) is not installed; "
                                   "its dialogs stay in English\n"
                                 : "pomuron: the English translation (pomuron_en.qm) is not installed; "
                                   "the window stays in Japanese\n");
    }
    // The window's icon is an SVG file, read and drawn when set: set it once the window has been
    // drawn, so that it holds up neither its first appearance nor its first content.
    installEventFilter(new WindowIconAfterFirstPaint(this));
}

CPomuronApp::~CPomuronApp() {
    ExitInstance();
}

void CPomuronApp::SetServices(std::unique_ptr<UiServices> replacement) {
    services = std::move(replacement);
}

bool CPomuronApp::InitInstance(const QStringList& arguments) {
    QByteArrayList bytes;
    for (const QString& a : arguments)
        bytes << QFile::encodeName(a);
    return InitInstance(bytes);
}

bool CPomuronApp::InitInstance(const QByteArrayList& arguments) {
    ExitInstance();

    // The first argument that is not an option names the document; "--" ends the options. It is
    // kept as the bytes it came as: a file name need not be UTF-8.
    QByteArray file;
    bool options = true;
    bool traceAsked = false;
    for (qsizetype i = 1; i < arguments.size() && file.isEmpty(); ++i) {
        const QByteArray& a = arguments[i];
        const commandline::Kind kind = options ? commandline::KindOf(a) : commandline::Kind::NotAnOption;
        if (kind == commandline::Kind::EndOfOptions) {
            options = false;
        } else if (kind == commandline::Kind::NotAnOption) {
            file = a;
        } else {
            traceAsked = traceAsked || commandline::NameOf(a) == "trace";
            // Its value is no document: --lang's, or that of a Qt option the platform left.
            if (commandline::ValueFollows(a))
                ++i;
        }
    }

    // The trace lines go wherever the user can ask for them. The journal, where a desktop's
    // launcher sends a window's output, would fill with hundreds of lines an edit: there only
    // when asked for.
    trace::SetOutput(traceAsked || !StandardOutputIsJournal() ? stdout : nullptr);
    trace::SetTextConverter(&Cp932ToUtf8Lossy);

    doc = std::make_unique<CPomuronDoc>();
    frame = std::make_unique<CMainFrame>(*doc, *services);
    connect(frame->Action(CommandId::AppAbout), &QAction::triggered, this, &CPomuronApp::OnAppAbout);
    connect(frame.get(), &CMainFrame::LanguageRequested, this, &CPomuronApp::SetLanguage);
    frame->ShowLanguage(language->Current());

    // A sound set opens beside a new document, as a document does: a set that cannot be read ends
    // the start, said in a message.
    const bool isSet = file.toLower().endsWith(".pmrset");
    if (file.isEmpty() || isSet) {
        frame->Flow().New();
        if (isSet && !frame->OpenSet(QFile::decodeName(file))) {
            ExitInstance();
            return false;
        }
    } else if (frame->Flow().Open(file) != DocumentFlow::OpenResult::Opened) {
        ExitInstance();
        return false;
    }
    frame->RestorePlacement();
    frame->show();
    return true;
}

void CPomuronApp::ExitInstance() {
    if (doc)
        doc->WaitForJobs();
    frame.reset();
    doc.reset();
}

void CPomuronApp::SetLanguage(UiLanguage::Language chosen) {
    language->Apply(chosen);
    WindowSettings::SetLanguage(chosen);
    if (frame)
        frame->ShowLanguage(chosen);
}

void CPomuronApp::OnAppAbout() {
    CAboutDlg about(frame.get());
    about.exec();
}
