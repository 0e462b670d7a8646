// Draws the window with a sound word typed into it and saves it as a PNG, for the README: the
// form, and the waveform panel with its cursor a little way into the sound.
// Usage: pomuron_screenshot OUTPUT.png [TEXT] [--dark] [--lang=ja|en]
//        (--dark: in a dark palette; --lang: the window's language, Japanese by default)
#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QPixmap>
#include <QSlider>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>

#include "document/CPomuronDoc.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronApp.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"
#include "ui/SoundCommands.h"
#include "ui/WaveformPanel.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [TEXT]\n", argv[0]);
        return 2;
    }
    bool dark = false;
    UiLanguage::Language language = UiLanguage::Language::Japanese;
    for (int i = 3; i < argc; ++i) {
        const QString arg = QString::fromLatin1(argv[i]);
        dark = dark || arg == QStringLiteral("--dark");
        if (arg.startsWith(QStringLiteral("--lang=")))
            language = UiLanguage::FromCode(arg.mid(7)).value_or(language);
    }
    CPomuronApp app(argc, argv, language);
    if (dark) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette p;
        p.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
        p.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
        p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        p.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
        p.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
        p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
        p.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
        p.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
        p.setColor(QPalette::Highlight, QColor(0x3d, 0x8e, 0xe6));
        p.setColor(QPalette::HighlightedText, Qt::white);
        QApplication::setPalette(p);
    }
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
    // Its picture, then a little of its sound, so the cursor shows.
    WaveformPanel& panel = *frame.WaveformPanel();
    while (clock.elapsed() < 8000 && !panel.Shown()) {
        panel.Refresh();
        QTest::qWait(50);
    }
    frame.View()->Sound().Play();
    QTest::qWait(300);
    panel.Refresh();
    if (!frame.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    app.ExitInstance();
    return 0;
}
