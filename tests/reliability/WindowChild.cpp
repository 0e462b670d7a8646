// The window program, started as main starts it, with one thing done as a user would do it. The
// window process tests run it as a child, so that they can see what a signal, a broken standard
// output or a file-size limit does to the whole process. Its dialogs are answered from the
// command line and every message box is written to standard error as "message: TEXT".
//
// Usage: pomuron_window_child ACTION DOCUMENT [WAVE]
//   render   open DOCUMENT, let it render, type a kana and let that render too; exit 0
//   play     open DOCUMENT, press Ctrl+P; once the sound plays say "playing" and run on
//   save     open DOCUMENT, press Ctrl+S; exit 0
//   export   open DOCUMENT, press Ctrl+W and choose WAVE; exit 0
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstring>

#include "document/CPomuronDoc.h"
#include "document/PlaybackJob.h"
#include "platform/SoundOutput.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronApp.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"
#include "ui/UiServices.h"

namespace {

void Say(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

class AnsweringServices : public UiServices {
public:
    explicit AnsweringServices(QString wave) : wavePath(std::move(wave)) {}
    Answer Message(QWidget*, const QString&, const QString& message, Buttons buttons, Icon) override {
        Say(QStringLiteral("message: ") + QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    QString SaveFileName(QWidget*, const FileDialog&) override { return wavePath; }
    QString OpenFileName(QWidget*, const FileDialog&) override { return {}; }
    void OpenUrl(const QUrl&, QObject*, std::function<void(bool)> done) override { done(false); }

private:
    QString wavePath;
};

template <class Pred>
bool WaitFor(Pred pred) {
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > 20000)
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool RenderEnded(CPomuronApp& app, const PlaybackJob* previous = nullptr) {
    return WaitFor([&] {
        PlaybackJob* job = app.Document()->GetCurrentJob();
        return job && job != previous && job->HasFinishedRender();
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s render|play|save|export DOCUMENT [WAVE]\n", argv[0]);
        return 2;
    }
    std::string action = argv[1];
    CPomuronApp app(argc, argv);
    app.SetServices(
        std::make_unique<AnsweringServices>(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString()));
    if (!app.InitInstance({QStringLiteral("pomuron"), QString::fromLocal8Bit(argv[2])}))
        return 1;
    CMainFrame& frame = *app.MainFrame();
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame) || !RenderEnded(app)) {
        Say(QStringLiteral("the window did not come up"));
        return 3;
    }

    int result = 0;
    if (action == "render") {
        // The render's trace lines have been written (or not) by now; the window goes on.
        PlaybackJob* first = app.Document()->GetCurrentJob();
        KanaEdit& box = *frame.View()->TextBox();
        box.end(false);
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QStringLiteral("か"), Qt::NoModifier);
        if (!RenderEnded(app, first)) {
            Say(QStringLiteral("the second render did not end"));
            result = 3;
        }
    } else if (action == "play") {
        QTest::keyClick(&frame, Qt::Key_P, Qt::ControlModifier);
        if (!WaitFor([] { return SoundOutput::Instance().IsPlaying(); })) {
            Say(QStringLiteral("no sound"));
            return 3;
        }
        Say(QStringLiteral("playing"));
        result = CPomuronApp::exec();
    } else if (action == "save") {
        QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    } else if (action == "export") {
        QTest::keyClick(&frame, Qt::Key_W, Qt::ControlModifier);
    } else {
        Say(QStringLiteral("unknown action"));
        result = 2;
    }
    Say(QStringLiteral("done"));
    app.ExitInstance();
    SoundOutput::Instance().Shutdown();
    return result;
}
