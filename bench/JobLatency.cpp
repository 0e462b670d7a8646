// pomuron-job-latency: how long the window's Play and New wait for the playback job, in the real
// window (offscreen).
//   Play: from the Play command with unchanged settings (a replay) to the first sample of the
//   sound handed to the sound device.
//   New:  from the answer to New's save question to the new document in the window.
// Sound goes to SDL's disk driver, into a pipe that a thread of this program reads: the driver
// hands the device one buffer after another without a pause (SDL_DISKAUDIODELAY=0), held back
// only by the pipe, which this program keeps small and empty, so the time a sound's first byte
// comes out of the pipe is the time SDL took it from the queue, within a few microseconds. (That
// keeps two threads busy while the bench runs.) The sound is 8-bit: the driver's silence is 0x80, which no
// sample of the sound starts with, so the first byte that is not 0x80 is the sound's first sample. Between
// two trials the program waits a different time, so that a job's idle pass falls anywhere in the wait.
//   build-test/bench/pomuron-job-latency [TRIALS]    (50 unless told)
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/Trace.h"
#include "document/CPomuronDoc.h"
#include "platform/SoundOutput.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronApp.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"
#include "ui/SoundCommands.h"
#include "ui/UiServices.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned char kDiskSilence8 = 0x80;

// Reads what the disk driver writes into the pipe and notes when the first byte that is not
// silence comes after it was armed.
class PipeWatch {
public:
    explicit PipeWatch(std::string pathIn) : path(std::move(pathIn)), reader([this] { Read(); }) {}
    ~PipeWatch() {
        stop.store(true);
        // Unblocks an open that waits for a writer, should the driver never have opened the pipe.
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        reader.join();
    }
    void Arm() {
        std::lock_guard<std::mutex> guard(lock);
        seen.reset();
        armed = true;
    }
    // When the first sound byte came, or nothing within the limit.
    std::optional<Clock::time_point> Wait(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, limit, [this] { return seen.has_value(); });
        return seen;
    }

private:
    void Read() {
        std::vector<unsigned char> buffer(1 << 16);
        while (!stop.load()) {
            int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0)
                return;
            // Little silence waits in the pipe ahead of a sound.
            ::fcntl(fd, F_SETPIPE_SZ, 4096);
            while (!stop.load()) {
                // Now and then a look at stop, should the driver keep the pipe open to the end.
                pollfd ready{fd, POLLIN, 0};
                if (::poll(&ready, 1, 50) == 0)
                    continue;
                ssize_t got = ::read(fd, buffer.data(), buffer.size());
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    break;  // the device was closed; it may open again
                const Clock::time_point now = Clock::now();
                const auto end = buffer.begin() + got;
                if (std::find_if(buffer.begin(), end, [](unsigned char b) { return b != kDiskSilence8; }) ==
                    end)
                    continue;
                std::lock_guard<std::mutex> guard(lock);
                if (armed && !seen) {
                    seen = now;
                    changed.notify_all();
                }
            }
            ::close(fd);
        }
    }

    std::string path;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable changed;
    bool armed = false;
    std::optional<Clock::time_point> seen;
    std::thread reader;
};

// Answers New's question No, and notes when.
class AnsweringServices : public UiServices {
public:
    Answer Message(QWidget*, const QString&, const QString&, Buttons, Icon) override {
        answeredAt = Clock::now();
        return Answer::No;
    }
    Clock::time_point answeredAt{};
};

void Commit(KanaEdit* box, const QString& text) {
    box->selectAll();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

// Handles the window's events until done() or the limit.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void Pump(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
}

bool ImageReady(CPomuronDoc& doc) {
    PlaybackJob* job = doc.GetCurrentJob();
    return job && job->IsImageReady();
}

// A wait between trials that differs from one to the next, 20 to 139 ms.
std::chrono::milliseconds Spread(int trial) {
    return std::chrono::milliseconds(20 + (trial * 37) % 120);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Report(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    std::printf("%s-ms: median %.2f, min %.2f, max %.2f (%zu trials)\n", name, median, values.front(),
                values.back(), n);
}

}  // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "pomuron-job-latency: no temporary folder\n");
        return 1;
    }
    const std::string pipe = folder.filePath(QStringLiteral("device.raw")).toStdString();
    if (::mkfifo(pipe.c_str(), 0600) != 0) {
        std::perror("pomuron-job-latency: mkfifo");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QByteArray::fromStdString(pipe));
    qputenv("SDL_DISKAUDIODELAY", "0");
    // The window's settings and Qt's runtime folder: the bench's own, not the user's.
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
    auto watch = std::make_unique<PipeWatch>(pipe);

    CPomuronApp app(argc, argv);
    auto services = std::make_unique<AnsweringServices>();
    AnsweringServices* answers = services.get();
    app.SetServices(std::move(services));
    if (!app.InitInstance(QStringList{QStringLiteral("pomuron-job-latency")})) {
        std::fprintf(stderr, "pomuron-job-latency: the window did not start\n");
        return 1;
    }
    trace::SetOutput(nullptr);  // the measurement, not the diagnostics
    CPomuronDoc& doc = *app.Document();
    CPomuronView* view = app.MainFrame()->View();
    KanaEdit* box = view->TextBox();
    auto* bits = app.MainFrame()->findChild<QComboBox*>(QStringLiteral("bitsList"));
    if (!bits) {
        std::fprintf(stderr, "pomuron-job-latency: no sample width list\n");
        return 1;
    }

    // Play: one sound, replayed.
    bits->setCurrentIndex(0);  // 8 bits
    Commit(box, QStringLiteral("かきく"));
    if (!PumpUntil([&] { return ImageReady(doc); }, std::chrono::seconds(10))) {
        std::fprintf(stderr, "pomuron-job-latency: the sound was not rendered\n");
        return 1;
    }
    if (doc.GetCurrentJob()->Wave().Image()[44] == kDiskSilence8) {
        std::fprintf(stderr, "pomuron-job-latency: the sound starts with the driver's silence\n");
        return 1;
    }
    std::vector<double> playMs;
    for (int trial = -1; trial < trials; ++trial) {  // the first opens the device: not counted
        SoundOutput::Instance().Stop();
        Pump(Spread(trial + 1));
        watch->Arm();
        const Clock::time_point asked = Clock::now();
        view->Sound().Play();
        std::optional<Clock::time_point> heard;
        PumpUntil(
            [&] {
                heard = watch->Wait(std::chrono::milliseconds(0));
                return heard.has_value();
            },
            std::chrono::seconds(5));
        if (!heard) {
            std::fprintf(stderr, "pomuron-job-latency: no sound reached the device within 5 s\n");
            return 1;
        }
        if (trial >= 0)
            playMs.push_back(Ms(*heard - asked));
    }
    SoundOutput::Instance().Stop();

    // New: an edited document with its idle job, then New and its question.
    std::vector<double> newMs;
    for (int trial = 0; trial < trials; ++trial) {
        Commit(box, trial % 2 ? QStringLiteral("ぱぴぷ") : QStringLiteral("ぽん"));
        if (!PumpUntil([&] { return ImageReady(doc) && doc.IsModified(); }, std::chrono::seconds(10))) {
            std::fprintf(stderr, "pomuron-job-latency: the edit was not rendered\n");
            return 1;
        }
        Pump(Spread(trial));
        answers->answeredAt = {};
        app.MainFrame()->Action(CommandId::FileNew)->trigger();
        const Clock::time_point done = Clock::now();
        if (answers->answeredAt == Clock::time_point{} || !box->text().isEmpty()) {
            std::fprintf(stderr, "pomuron-job-latency: New did not ask or did not clear the text\n");
            return 1;
        }
        newMs.push_back(Ms(done - answers->answeredAt));
    }

    Report("play-to-device", playMs);
    Report("new-after-question", newMs);
    doc.SetModifiedFlag(false);
    app.ExitInstance();
    SoundOutput::Instance().Shutdown();
    watch.reset();
    return 0;
}
