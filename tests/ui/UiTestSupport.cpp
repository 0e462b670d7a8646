/*
 * Runs one named suite of window tests against the real application object, with the desktop's
 * dialogs replaced by queues of prepared answers. Suites enter a map before main; RunUiSuite looks
 * up the one named, prepares folders, builds the application, installs FakeServices and hands the
 * suite to QtTest. Tests then call Start, which resets the queues and initialises the program, and
 * reach its window, view and document through accessors that look them up afresh on each call. The
 * input helpers send events straight to widgets, while the wait helpers poll with the event loop
 * running.
 */
#include "UiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <cstring>

#include "base/Trace.h"
#include "document/CPomuronDoc.h"
#include "document/DocumentFile.h"
#include "platform/SoundOutput.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronApp.h"
#include "ui/CPomuronView.h"
#include "ui/DocumentFlow.h"
#include "ui/KanaEdit.h"
#include "ui/WaveformPanel.h"

void FakeServices::Reset() {
    messages.clear();
    answers.clear();
    saveDialogs.clear();
    openDialogs.clear();
    saveAnswers.clear();
    openAnswers.clear();
    textQuestions.clear();
    textAnswers.clear();
    exportAnswers.clear();
    openedUrls.clear();
    openUrlResult = true;
    realOpener = false;
    openerAnswers.clear();
    unexpectedQuestions = 0;
}

UiServices::Answer FakeServices::Message(QWidget*, const QString& caption, const QString& message,
                                         Buttons buttons, Icon icon) {
    messages.append({caption, message, buttons, icon});
    // A box with only an OK button has one outcome, so it takes nothing from answers and is not
    // counted as unexpected. Queue answers only for boxes that offer a choice.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (answers.isEmpty()) {
        ++unexpectedQuestions;
        return Answer::Cancel;
    }
    return answers.takeFirst();
}

QString FakeServices::SaveFileName(QWidget*, const FileDialog& dialog) {
    saveDialogs.append(dialog);
    // With nothing queued the caller gets an empty name, and unexpectedQuestions stays as it was;
    // the request can still be seen in saveDialogs.
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString FakeServices::OpenFileName(QWidget*, const FileDialog& dialog) {
    openDialogs.append(dialog);
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString FakeServices::AskText(QWidget*, const QString& caption, const QString&) {
    textQuestions.append(caption);
    return textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
}

int FakeServices::AskCount(QWidget*, const QString& caption, const QString&, int value, int, int) {
    textQuestions.append(caption);
    // A queued count is returned as it stands: the limits passed in are not applied to it.
    return countAnswers.isEmpty() ? value : countAnswers.takeFirst();
}

bool FakeServices::AskExport(QWidget*, const QString& caption, ExportChoice& choice) {
    textQuestions.append(caption);
    if (exportAnswers.isEmpty()) {
        ++unexpectedQuestions;
        return false;
    }
    // The caller's choice is written only on the path that returns true; on a refusal it keeps
    // what it held.
    choice = exportAnswers.takeFirst();
    return true;
}

void FakeServices::OpenUrl(const QUrl& url, QObject* context, std::function<void(bool)> done) {
    openedUrls.append(url);
    if (realOpener) {
        // The wrapper records the opener's answer before passing it on, so openerAnswers is up to
        // date when done runs. It holds this, so the fake must live until the opener has answered.
        UiServices::OpenUrl(url, context, [this, done](bool opened) {
            openerAnswers.append(opened);
            done(opened);
        });
    } else {
        // Here done runs before OpenUrl returns, unlike an opener that answers later.
        done(openUrlResult);
    }
}

namespace uitest {

CPomuronApp& App() {
    // The cast holds because RunUiSuite builds a CPomuronApp before any test runs; outside that
    // span there is no instance to refer to.
    return *static_cast<CPomuronApp*>(QCoreApplication::instance());
}

FakeServices& Services() {
    // Relies on RunUiSuite having installed a FakeServices in the application.
    return static_cast<FakeServices&>(App().Services());
}

bool Start(const QStringList& arguments) {
    QByteArrayList bytes;
    for (const QString& a : arguments)
        bytes << QFile::encodeName(a);
    return Start(bytes);
}

bool Start(const QByteArrayList& arguments) {
    // Emptied before InitInstance, so whatever start-up asks is on record when the test begins.
    // Answers that a test queues before Start are lost.
    Services().Reset();
    bool started = App().InitInstance(QByteArrayList{QByteArrayLiteral("pomuron")} + arguments);
    // The program traces every render to standard output; the tests' logs keep to their results.
    trace::SetOutput(nullptr);
    if (!started)
        return false;
    // The window is touched only after a successful start. Waiting for activation matters because
    // keyboard focus, which the tests check, needs an active window.
    Frame().activateWindow();
    return QTest::qWaitForWindowActive(&Frame());
}

void ClearSettings() {
    QSettings settings;
    settings.clear();
    settings.sync();
}

CMainFrame& Frame() {
    return *App().MainFrame();
}
DocumentFlow& Flow() {
    return Frame().Flow();
}
CPomuronView& View() {
    return *Frame().View();
}
CPomuronDoc& Doc() {
    return *App().Document();
}
KanaEdit& TextBox() {
    return *View().TextBox();
}

QAction* RecentFileAction(int n) {
    QMenu* file = Frame().menuBar()->actions().constFirst()->menu();
    for (QAction* a : file->actions()) {
        // The blank after the number is part of the match: for n = 1 the prefix is "&1 ", which an
        // entry starting "&10 " does not have. Hidden entries are passed over even if their text
        // matches.
        if (a->isVisible() && a->text().startsWith(QStringLiteral("&%1 ").arg(n)))
            return a;
    }
    return nullptr;
}

void TypeKeys(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the basic plane takes two QChars and must go out as one key press:
        // for U+1F600, n is 2 and i moves on by 2. Split halves would arrive as two invalid
        // characters.
        qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n;
    }
}

void CommitText(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

void ReplaceText(const QString& text) {
    TextBox().setFocus();
    TextBox().selectAll();
    // An empty box has nothing to select, so Delete is pressed only when there is something to
    // remove. Empty text therefore just clears the box.
    if (TextBox().hasSelectedText())
        QTest::keyClick(&TextBox(), Qt::Key_Delete);
    TypeKeys(&TextBox(), text);
}

bool WaitForImage(int timeoutMs) {
    return QTest::qWaitFor(
        [] {
            // The job is fetched again at each poll, since an edit can replace it while waiting;
            // having no job counts as not ready.
            PlaybackJob* job = Doc().GetCurrentJob();
            return job && job->IsImageReady();
        },
        timeoutMs);
}

bool WaitForJobsFirstPass(int timeoutMs) {
    return QTest::qWaitFor([] { return Frame().WaveformPanel()->CurrentPlot() != nullptr; }, timeoutMs);
}

quint64 SoundToken() {
    return SoundOutput::Instance().CurrentToken();
}

QString Utf8(const char* s) {
    return QString::fromUtf8(s);
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray DocumentBytes(const char* cp932, void (*adjust)(SynthSettings&)) {
    SynthSettings s = NewDocumentSettings();
    std::strncpy(s.text, cp932, sizeof s.text - 1);
    // Runs after the text is in place, so adjust can change any setting, the text included.
    if (adjust)
        adjust(s);
    std::vector<std::uint8_t> bytes = StoreDocument(s);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

bool DropFile(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QPoint at = Frame().rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter event goes first, as in a real drag, and both events are delivered before
    // sendEvent returns, while data on the stack is still alive.
    QApplication::sendEvent(&Frame(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &drop);
    // The window opens the file once it has answered the drop, from its queue of posted events.
    QCoreApplication::sendPostedEvents();
    return enter.isAccepted() && drop.isAccepted();
}

QString TempPath(const QString& name) {
    QString root =
        qEnvironmentVariable("POMURON_UI_TEST_DIR", QDir::tempPath() + QStringLiteral("/pomuron-ui"));
    // An empty name gives the files folder itself, which is how RunUiSuite finds the folder to
    // empty.
    return QDir(root).filePath(QStringLiteral("files/") + name);
}

}  // namespace uitest

namespace {
QMap<QString, UiSuiteFactory>& Suites() {
    // Built on first use, because suites register while static objects are being initialised, and
    // the order of that between source files is not fixed. A plain global might not exist yet.
    static QMap<QString, UiSuiteFactory> suites;
    return suites;
}
}  // namespace

bool RegisterUiSuite(const char* name, UiSuiteFactory factory) {
    // Registering a name a second time replaces the earlier factory. The returned true only gives
    // the macro's static constant a value to be initialised with.
    Suites().insert(QString::fromLatin1(name), std::move(factory));
    return true;
}

// Runs one suite: pomuron_ui_tests SUITE [QtTest options]. Each suite runs in a process of its
// own, with a home, settings and runtime folder of its own (see CMakeLists.txt).
int RunUiSuite(int argc, char** argv);
int RunUiSuite(int argc, char** argv) {
    if (argc < 2 || !Suites().contains(QString::fromLatin1(argv[1]))) {
        fprintf(stderr, "usage: %s SUITE [QtTest options]; suites:", argv[0]);
        for (const QString& s : Suites().keys())
            fprintf(stderr, " %s", qPrintable(s));
        fprintf(stderr, "\n");
        return 2;
    }
    QString suite = QString::fromLatin1(argv[1]);

    // Own folders, as the test's environment names them; the runtime folder must be private.
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        QString dir = qEnvironmentVariable(var);
        if (!dir.isEmpty())
            QDir().mkpath(dir);
    }
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The suite name is taken out so that QtTest does not read it as a test function. For
    // "pomuron_ui_tests ViewTest -v2", argc 3 becomes 2 and the array holds the program name,
    // "-v2" and a closing null.
    int qtArgc = argc - 1;
    std::vector<char*> qtArgv{argv[0]};
    for (int i = 2; i < argc; ++i)
        qtArgv.push_back(argv[i]);
    qtArgv.push_back(nullptr);

    // The window's own language, whatever the machine's locale: the suites check its texts.
    CPomuronApp app(qtArgc, qtArgv.data(), UiLanguage::Language::Japanese);
    // A test may close the main window; the event loop must go on for the tests after it.
    app.setQuitOnLastWindowClosed(false);
    app.SetServices(std::make_unique<FakeServices>());

    // A clean slate: no recent files from an earlier run, an empty folder for files.
    uitest::ClearSettings();
    QDir files(uitest::TempPath(QString()));
    files.removeRecursively();
    QDir().mkpath(files.path());

    // Made after the application, since widgets need one, and declared after it, so it is
    // destroyed first.
    std::unique_ptr<QObject> test(Suites()[suite]());
    int result = QTest::qExec(test.get(), qtArgc, qtArgv.data());
    // Reached whether or not tests failed; result keeps QtTest's count of failures for the exit
    // status.
    app.ExitInstance();
    SoundOutput::Instance().Shutdown();
    return result;
}
