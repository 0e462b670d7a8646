// pomuron-latency: the time from a text change in the window's text box to the moment the new
// sound starts playing, with play-immediately on, for five-kana texts at the default settings.
// The real window runs offscreen; sound goes to SDL's disk driver unless told otherwise.
//   build-test/bench/pomuron-latency [EDITS]
#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/Trace.h"
#include "document/CPomuronDoc.h"
#include "platform/SoundOutput.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronApp.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"

namespace {

// Each edit replaces the whole text with the next one, so every edit makes a new sound.
const char* const kTexts[] = {"あかさたな", "いきしちに", "うくすつぬ", "えけせてね",
                              "おこそとの", "ぱぴぷぺぽ", "がぎぐげご", "らりるれろ"};

void Commit(KanaEdit* box, const QString& text) {
    box->selectAll();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", "/dev/null");
    }
    QTemporaryDir runtime;  // Qt wants a private runtime folder
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const int edits = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;

    CPomuronApp app(argc, argv);
    if (!app.InitInstance(QStringList{QStringLiteral("pomuron-latency")})) {
        std::fprintf(stderr, "pomuron-latency: the window did not start\n");
        return 1;
    }
    trace::SetOutput(nullptr);  // the measurement, not the diagnostics
    CPomuronView* view = app.MainFrame()->View();
    KanaEdit* box = view->TextBox();
    // The toggle is enabled once the text can be made into a sound.
    Commit(box, QStringLiteral("ん"));
    if (!view->PlayImmediately())
        app.MainFrame()->Action(CommandId::PlayImmediately)->trigger();  // as the menu item does
    if (!view->PlayImmediately()) {
        std::fprintf(stderr, "pomuron-latency: play-immediately could not be switched on\n");
        return 1;
    }

    std::vector<double> latenciesMs;
    for (int i = 0; i < edits; ++i) {
        const QString text = QString::fromUtf8(kTexts[static_cast<std::size_t>(i) % std::size(kTexts)]);
        const auto before = SoundOutput::Instance().CurrentToken();
        const auto start = std::chrono::steady_clock::now();
        Commit(box, text);
        // The job plays from its own thread; the window keeps handling events meanwhile.
        while (SoundOutput::Instance().CurrentToken() == before) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
                std::fprintf(stderr, "pomuron-latency: no sound started within 10 s (no sound device?)\n");
                return 1;
            }
        }
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        latenciesMs.push_back(elapsed.count());
    }
    std::printf("edits: %d\n", edits);
    std::printf("edit-to-sound-median-ms: %.3f\n", Percentile(latenciesMs, 0.5));
    std::printf("edit-to-sound-p99-ms: %.3f\n", Percentile(latenciesMs, 0.99));
    std::printf("edit-to-sound-max-ms: %.3f\n", Percentile(latenciesMs, 1.0));
    app.Document()->SetModifiedFlag(false);
    app.ExitInstance();
    SoundOutput::Instance().Shutdown();
    return 0;
}
