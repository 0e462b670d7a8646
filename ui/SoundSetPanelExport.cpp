// 「すべて書き出す」: every sound of the set into a file of its own, rendered on worker threads
// behind a progress dialog that can cancel, and the outcome said in one message.
#include "ui/SoundSetPanel.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "document/SoundFile.h"
#include "document/SynthSettings.h"
#include "engine/WaveBuffer.h"
#include "ui/FileMessage.h"
#include "ui/SoundSetPanelShared.h"
#include "ui/UiServices.h"

namespace {

using soundsetpanel::RenderLink;
using soundsetpanel::Tr;

// clang-format off
constexpr char kNothingToExport[] = QT_TRANSLATE_NOOP("SoundSetPanel", "書き出す音がありません。先に音をセットに加えてください。");
// %1 is the sound that took the file name first, %2 the later one and %3 the file name they share.
constexpr char kSameFileName[] = QT_TRANSLATE_NOOP("SoundSetPanel", "「%1」と「%2」はどちらも %3 に書き出されます。どちらかの名前を変えてください。何も書き出していません。");
constexpr char kNoFolder[] = QT_TRANSLATE_NOOP("SoundSetPanel", "ﾌｫﾙﾀﾞ %1 を作れません。何も書き出していません。");
constexpr char kExporting[] = QT_TRANSLATE_NOOP("SoundSetPanel", "効果音セットを書き出しています...");
constexpr char kWritten[] = QT_TRANSLATE_NOOP("SoundSetPanel", "%1 個の音のうち %2 個をﾌｧｲﾙにして %3 に書き出しました。");
constexpr char kCancelled[] = QT_TRANSLATE_NOOP("SoundSetPanel", "途中で取り消したので、残りの音は書き出していません。");
constexpr char kNotWritten[] = QT_TRANSLATE_NOOP("SoundSetPanel", "書き出せなかった音:");
constexpr char kKeptQuieter[] = QT_TRANSLATE_NOOP("SoundSetPanel", "%1 個の音は、音割れしないように目標のラウドネスより小さくしてあります。");
// clang-format on

// What became of one sound of an export.
struct ExportOutcome {
    // The fields are read in order: rendered means something only if done is set, and failure only
    // if rendered is. A sound counts as written when both are set and failure is empty.
    bool done = false;  // false: not begun before a cancel
    bool rendered = false;
    bool limited = false;  // levelled less than asked, so as not to clip
    Failure failure;
};

SoundFormat ExportFormat(UiServices::ExportChoice::Format format) {
    switch (format) {
        case UiServices::ExportChoice::Format::Flac:
            return SoundFormat::Flac;
        case UiServices::ExportChoice::Format::Vorbis:
            return SoundFormat::Vorbis;
        default:
            return SoundFormat::Wave;
    }
}

// Renders, levels if asked, then writes. It runs on a worker thread, so it uses only its arguments
// and locals and returns what went wrong; the messages are left to ExportAll on the window's
// thread.
ExportOutcome ExportOne(const std::string& link, const std::string& path, SoundFormat format,
                        const UiServices::ExportChoice& choice) {
    ExportOutcome outcome;
    // Set before any work, so that a sound which fails is still reported and not taken for one
    // that a cancel left out.
    outcome.done = true;
    SynthSettings record;
    WaveBuffer wave;
    if (!RenderLink(link, record, wave))
        return outcome;
    outcome.rendered = true;
    // Points at the wave's own image or, after levelling, at the levelled copy. Both buffers are
    // declared at function level so that they outlive the write.
    const std::uint8_t* image = wave.Image();
    std::vector<std::uint8_t> levelled;
    if (choice.level) {
        Levelling levelling;
        if ((outcome.failure = LevelImage(wave, choice.targetLufs, levelled, levelling)))
            return outcome;
        outcome.limited = levelling.result == Levelling::Result::Limited;
        image = levelled.data();
    }
    outcome.failure = WriteSoundFile(path, wave, image, format);
    return outcome;
}

}  // namespace

// All questions and name checks come first, on the window's thread, and only then do workers
// start. A local event loop keeps the dialog alive until the last worker is done, and the outcomes
// are gathered after the join.
bool SoundSetPanel::ExportAll() {
    const QString caption = Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "すべて書き出す"));
    auto say = [&](const QString& message) {
        services.Message(this, caption, message, UiServices::Buttons::Ok, UiServices::Icon::Warning);
    };
    const std::vector<std::size_t> sounds = SoundLines(set);
    if (sounds.empty()) {
        say(Tr(kNothingToExport));
        return false;
    }
    UiServices::ExportChoice choice;
    // The question starts from the folder of the set's own file; an unsaved set offers none.
    if (!path.isEmpty())
        choice.folder = QFileInfo(path).absolutePath();
    if (!services.AskExport(this, caption, choice) || choice.folder.isEmpty())
        return false;
    const SoundFormat format = ExportFormat(choice.format);

    // Every name first, as the tool's --out-dir names its files: a clash writes nothing.
    const std::string extension = FormatExtension(format);
    std::vector<std::string> paths;
    std::map<std::string, std::size_t> taken;
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        const SoundSetLine& line = set.lines[sounds[k]];
        // A name with nothing left of it is replaced by the sound's place among the sounds,
        // counted from 1, so the third becomes 3 with the extension. The extension is added only
        // if the name does not end in it already. The size is tested first because compare() would
        // throw if the start position wrapped below zero.
        std::string name = SafeFileName(line.name);
        if (name.empty())
            name = std::to_string(k + 1);
        if (name.size() < extension.size() ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            name += extension;
        // Tested with the extension in place, so a sound named with it and one named without it
        // are seen to clash. emplace keeps the first entry, which gives the earlier sound for the
        // message.
        auto [seen, fresh] = taken.emplace(name, k);
        if (!fresh) {
            // One arg() call fills all three markers at once, so a sound name that contains
            // something like %2 is not filled in itself.
            say(Tr(kSameFileName)
                    .arg(QString::fromStdString(set.lines[sounds[seen->second]].name),
                         QString::fromStdString(line.name), QString::fromStdString(name)));
            return false;
        }
        paths.push_back(QDir(choice.folder).filePath(QString::fromStdString(name)).toStdString());
    }
    // Made only after the names have passed, so a clash leaves no new folder behind. mkpath also
    // succeeds if the folder exists.
    if (!QDir().mkpath(choice.folder)) {
        say(Tr(kNoFolder).arg(QDir::toNativeSeparators(choice.folder)));
        return false;
    }

    // The workers get copies of the links and never read the set, which belongs to the window's
    // thread.
    std::vector<std::string> links;
    links.reserve(sounds.size());
    for (std::size_t k : sounds)
        links.push_back(set.lines[k].link);
    const int total = int(sounds.size());
    QProgressDialog progress(Tr(kExporting), Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "キャンセル")), 0, total,
                             this);
    progress.setWindowTitle(caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Without these two the dialog would reset and hide itself on reaching the total, while the
    // loop below may still be waiting for the workers.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    // Sized in advance and never resized while the workers run. Each worker writes only the
    // element whose index it took, so no lock is needed, and the results are read after the join.
    std::vector<ExportOutcome> outcomes(sounds.size());
    std::atomic<bool> cancelled{false};
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    // hardware_concurrency() may return 0, which the clamp raises to 1. Eight cores and three
    // sounds give three threads. The upper bound is at least 1, since an empty set has returned
    // already.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(sounds.size()));
    std::atomic<unsigned> running{threads};
    // The work runs at most a few sounds ahead of what the dialog has shown, so that a cancel
    // stops what the user sees going on, not a set long finished behind a busy window.
    const std::size_t ahead = threads + 2;
    std::mutex shownLock;
    std::condition_variable shownMore;
    std::size_t shown = 0;  // guarded by shownLock
    // The flag is set under the lock so that a worker cannot test it, find it false and then go to
    // sleep just after the notification.
    auto stop = [&] {
        std::lock_guard guard(shownLock);
        cancelled = true;
        shownMore.notify_all();
    };
    QEventLoop loop;
    connect(&progress, &QProgressDialog::canceled, &loop, stop);
    auto worker = [&] {
        // fetch_add hands each index to one worker only. An index taken just before a cancel is
        // simply left, and its outcome stays not done.
        for (std::size_t k; !cancelled && (k = next.fetch_add(1)) < links.size();) {
            {
                std::unique_lock guard(shownLock);
                // With four threads, ahead is 6: while nothing has been shown, sounds 0 to 5 may
                // start and sound 6 waits until the dialog has counted one.
                shownMore.wait(guard, [&] { return cancelled || k < shown + ahead; });
            }
            if (cancelled)
                break;
            outcomes[k] = ExportOne(links[k], paths[k], format, choice);
            const int now = ++done;
            // Runs on the window's thread, the only one that may touch the dialog. The references
            // to locals hold because the loop ends only through an event posted after all of
            // these.
            QMetaObject::invokeMethod(
                &progress,
                [&, now] {
                    emit ExportProgressed(now, total);
                    {
                        std::lock_guard guard(shownLock);
                        // Two workers can post their counts in the other order, 5 before 4, so
                        // shown must not go back.
                        shown = std::max(shown, std::size_t(now));
                        shownMore.notify_all();
                    }
                    // Outside the lock on purpose: setValue on a modal dialog handles pending
                    // events, which may run stop or another of these calls, and both take the same
                    // lock.
                    progress.setValue(now);
                },
                Qt::QueuedConnection);
        }
        // The last one out ends the wait, after every progress it and the others posted.
        if (--running == 0)
            QMetaObject::invokeMethod(
                &progress, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    // Returns when the last worker has posted quit, after a cancel too, so sounds already under
    // way are finished first. The threads may still be on their way out, hence the joins.
    loop.exec();
    for (std::thread& t : pool)
        t.join();
    progress.hide();

    int written = 0, limited = 0;
    QStringList failures;
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        const ExportOutcome& o = outcomes[k];
        if (!o.done)
            continue;
        QString reason;
        if (!o.rendered) {
            reason = Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "音になりません"));
        } else if (o.failure) {
            // Describe serves where FileMessage has no text for the failure.
            reason = FileMessage::Reason(o.failure);
            if (reason.isEmpty())
                reason = QString::fromStdString(Describe(o.failure));
        } else {
            ++written;
            // Adds 1 for a limited sound; only written ones are counted.
            limited += o.limited;
            continue;
        }
        failures << Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "「%1」(%2): %3"))
                        .arg(QString::fromStdString(set.lines[sounds[k]].name),
                             QDir::toNativeSeparators(QString::fromStdString(paths[k])), reason);
    }
    // The folder goes in last: each arg() fills the lowest marker left, and a path may itself
    // contain something like %1.
    QStringList message{Tr(kWritten).arg(total).arg(written).arg(QDir::toNativeSeparators(choice.folder))};
    if (limited > 0)
        message << Tr(kKeptQuieter).arg(limited);
    if (cancelled)
        message << Tr(kCancelled);
    if (!failures.isEmpty())
        message << QString() << Tr(kNotWritten) << failures;
    services.Message(this, caption, message.join(QLatin1Char('\n')), UiServices::Buttons::Ok,
                     failures.isEmpty() ? UiServices::Icon::None : UiServices::Icon::Warning);
    return true;
}
