// Load: with play-immediately on, kana are typed and deleted as fast as the event loop allows, each
// edit superseding the render and the sound of the one before. POMURON_STRESS_SECONDS sets how
// long (10 s unless told).
#include <malloc.h>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <random>

#include "UiTestSupport.h"
#include "document/CPomuronDoc.h"
#include "document/RenderSettings.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"

using namespace uitest;

namespace {

constexpr std::uint32_t kSeed = 20240611;
// What the line edit's undo history holds per edit, with its vector's room to grow.
constexpr long kUndoBytesPerEdit = 64;

// A field of /proc/self/status in its own unit (kB for memory), or -1.
long StatusField(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The names of this process's threads. Job threads carry no name of their own, so they show
// under the program's name, as the main thread does; Qt's and SDL's threads name themselves.
QStringList ThreadNames() {
    QStringList names;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll().trimmed());
    }
    names.sort();
    return names;
}

// Threads without a name of their own: the main thread and every job thread still alive.
int UnnamedThreads() {
    QFile comm(QStringLiteral("/proc/self/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<int>(ThreadNames().count(QString::fromUtf8(comm.readAll().trimmed())));
}

struct Memory {
    long residentKiB;  // VmRSS, once the allocator has handed back the free pages it keeps for reuse
    long heapKiB;      // what the program holds from the allocator: a leak shows here, exactly
};

Memory MemoryNow() {
    malloc_trim(0);
    struct mallinfo2 info = mallinfo2();
    return {StatusField("VmRSS"), static_cast<long>((info.uordblks + info.hblkhd) / 1024)};
}

struct Load {
    int edits = 0;
    int peakJobThreads = 0;
    qint64 slowestEditMs = 0;
};

// Types one of a few kana or deletes the last one, at random but the same each run, for ms.
Load TypeAndDelete(qint64 ms, std::mt19937& random) {
    static const QString kana = Utf8("ぽんかきゅっぴーどしゃ");
    Load load;
    QElapsedTimer clock, edit;
    clock.start();
    while (clock.elapsed() < ms) {
        edit.start();
        if (TextBox().text().size() < 12 && random() % 3 != 0) {
            TypeKeys(&TextBox(),
                     kana.mid(static_cast<qsizetype>(random() % static_cast<std::uint64_t>(kana.size())), 1));
        } else {
            QTest::keyClick(&TextBox(), Qt::Key_Backspace);
        }
        QCoreApplication::processEvents();  // the progress timer, queued calls, painting
        load.slowestEditMs = std::max(load.slowestEditMs, edit.elapsed());
        load.peakJobThreads = std::max(load.peakJobThreads, Doc().JobThreadCount());
        ++load.edits;
    }
    return load;
}

}  // namespace

class StressTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(Start()); }

    void typingAndDeletingAsFastAsTheEventLoopAllows() {
        bool given = false;
        int seconds = qEnvironmentVariableIntValue("POMURON_STRESS_SECONDS", &given);
        if (!given || seconds <= 0)
            seconds = 10;
        Doc().SetSeedOverride(kSeed);
        TextBox().setFocus();
        TypeKeys(&TextBox(), Utf8("ぽ"));
        Frame().Action(CommandId::PlayImmediately)->trigger();
        QVERIFY(View().PlayImmediately());

        // A first round, so that the sound device, the fonts and the allocator's arenas for as
        // many threads as the load brings exist before the start is measured.
        std::mt19937 random(7);
        TypeAndDelete(std::max(1000, seconds * 200), random);
        Doc().WaitForJobs();  // and joins the job threads: none is left
        const QStringList threadsBefore = ThreadNames();
        const int unnamedBefore = UnnamedThreads();
        const Memory before = MemoryNow();

        Load load = TypeAndDelete(seconds * 1000LL, random);
        if (TextBox().text().isEmpty())
            TypeKeys(&TextBox(), Utf8("ぽ"));

        // The last job renders the final text; its image is the sound of that text.
        QVERIFY(WaitForImage(10000));
        const PlaybackJob* job = Doc().GetCurrentJob();
        QVERIFY(SameSettings(job->Settings(), Doc().Settings()));
        WaveBuffer fresh;
        QCOMPARE(RenderSound(MakeRenderParams(Doc().Settings(), kSeed), fresh).status,
                 RenderStatus::Complete);
        QCOMPARE(job->Wave().ImageSize(), fresh.ImageSize());
        QVERIFY(std::equal(fresh.Image(), fresh.Image() + fresh.ImageSize(), job->Wave().Image()));
        const QString finalText = TextBox().text();

        Doc().WaitForJobs();
        QCOMPARE(Doc().JobThreadCount(), 0);
        const QStringList threadsAfter = ThreadNames();
        const int unnamedAfter = UnnamedThreads();
        const Memory after = MemoryNow();

        // The text box keeps every edit for Undo (a few dozen bytes each); that much may stay.
        const long undoKiB = load.edits * kUndoBytesPerEdit / 1024;
        std::printf(
            "Stress: %d s, %d edits (%.0f per second), final text %s\n"
            "  job threads: peak %d while typing, %d after WaitForJobs\n"
            "  process threads: %lld before (%s), %lld after (%s)\n"
            "  resident memory (VmRSS): %ld KiB before, %ld KiB after (%+ld KiB)\n"
            "  heap in use: %ld KiB before, %ld KiB after (%+ld KiB; up to %ld KiB of it the text box's "
            "undo history)\n"
            "  slowest edit, event handling included: %lld ms\n",
            seconds, load.edits, load.edits / double(seconds), qPrintable(finalText), load.peakJobThreads,
            Doc().JobThreadCount(), qint64{threadsBefore.size()},
            qPrintable(threadsBefore.join(QStringLiteral(", "))), qint64{threadsAfter.size()},
            qPrintable(threadsAfter.join(QStringLiteral(", "))), before.residentKiB, after.residentKiB,
            after.residentKiB - before.residentKiB, before.heapKiB, after.heapKiB,
            after.heapKiB - before.heapKiB, undoKiB, load.slowestEditMs);
        std::fflush(stdout);

        QVERIFY(load.edits > seconds * 10);
        // No job thread is left; the libraries may have started threads of their own meanwhile.
        QCOMPARE(unnamedAfter, unnamedBefore);
#ifndef POMURON_SANITIZER
        // Resident memory also holds what the allocator keeps in each thread's arena; the heap in
        // use is exact and must come back but for the undo history.
        QVERIFY2(after.residentKiB - before.residentKiB < 8 * 1024 + undoKiB,
                 "resident memory did not come back");
        QVERIFY2(after.heapKiB - before.heapKiB < 1024 + undoKiB, "the heap did not come back: a leak");
#else
        // A sanitizer's allocator keeps freed blocks aside and shows no heap to mallinfo2: memory
        // is its leak checker's to judge in this build.
        std::printf("  memory not compared under the %s sanitizer\n", POMURON_SANITIZER);
#endif
        // The window never waits for a render while the user types.
        QVERIFY(load.slowestEditMs < 1000);
    }
};

UI_TEST_SUITE(StressTest)
#include "StressTest.moc"
