// Draws the window with a sound word typed into it and saves it as a PNG, for the README.
// Usage: pomuron_screenshot OUTPUT.png [TEXT]
#include <QElapsedTimer>
#include <QPixmap>
#include <QSlider>
#include <QTest>
#include <cstdio>

#include "CMainFrame.h"
#include "CPomuronApp.h"
#include "CPomuronDoc.h"
#include "CPomuronView.h"
#include "KanaEdit.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [TEXT]\n", argv[0]);
        return 2;
    }
    CPomuronApp app(argc, argv);
    if (!app.InitInstance({QStringLiteral("pomuron")}))
        return 1;
    CMainFrame& frame = *app.MainFrame();
    KanaEdit& box = *frame.View()->TextBox();
    QString text = argc > 2 ? QString::fromUtf8(argv[2]) : QStringLiteral("ぴゅーん");
    // Typed as the user would, so the form follows the text as it does for a user.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    if (auto* pitch = frame.findChild<QSlider*>(QStringLiteral("pitchSlider"))) {
        pitch->setFocus();
        QTest::keyClick(pitch, Qt::Key_PageUp);
    }
    box.setFocus();
    box.end(false);

    // Let the sound render, so the progress bar shows a finished render.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        PlaybackJob* job = app.Document()->GetCurrentJob();
        if (job && job->IsImageReady())
            break;
        QTest::qWait(50);
    }
    QTest::qWait(300);
    if (!frame.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    app.ExitInstance();
    return 0;
}
