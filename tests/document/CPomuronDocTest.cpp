/*
 * Takes a document through edits, job starts, saves and opens, and checks what becomes of its
 * playback jobs and of the one sound output they share. An edit changes the settings;
 * StartJobIfChanged then puts a new job in place of the current one, while the superseded job's
 * thread runs on until it counts itself out. Starting anew or opening a document ends the jobs,
 * whereas saving keeps the current one and only silences it. Job threads run at their own pace, so
 * the tests wait for a state with a time limit. Two subclasses replace the launching of threads,
 * to hold them back or to make the start fail.
 */
#include "document/CPomuronDoc.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

#include "document/DocumentFile.h"
#include "support/KanaText.h"
#include "support/SoundTestSupport.h"

using namespace soundtest;

namespace {

class CPomuronDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDiskFile(dir.File("played.raw"));
        doc.SetSeedOverride(11);
        doc.OnNewDocument();
    }
    // The jobs have to end first, since their threads still use the sound output that is shut down
    // next. That output is a single instance shared by the tests, so none may leave it running.
    void TearDown() override {
        doc.WaitForJobs();
        sound.Shutdown();
    }
    // As the window does after an edit of the text.
    void Type(const std::string& utf8) {
        doc.SetText(Sjis(utf8).c_str());
        doc.SetLengthScale(doc.GetLengthScale());
    }
    // A sound whose render takes a while: the longest the length rules allow for three kana.
    void TypeLongSound() {
        Type("かきく");
        doc.SetBitsIndex(0);
        // Ten minutes is more than three kana may last; the length rules cut it to their maximum.
        doc.SetLengthMs(600000);
    }
    // Looks the job up at each call, so after another StartJobIfChanged it gives the newer job. It
    // returns a reference, and ASSERT macros work only in functions returning void, hence the
    // EXPECT.
    PlaybackJob& Current() {
        PlaybackJob* job = doc.GetCurrentJob();
        EXPECT_NE(job, nullptr);
        return *job;
    }

    // Members are destroyed in reverse order, so the document goes before the folder that its
    // files lie in. The path also needs the folder to exist first.
    TempFolder dir;
    std::string path = dir.File("sound.pmr");
    Failure failure;
    CPomuronDoc doc;
    SoundOutput& sound = SoundOutput::Instance();
};

TEST_F(CPomuronDocTest, NewEndsTheJobsAndRestoresTheNewDocument) {
    Type("かきく");
    doc.SetPitch(80);
    doc.SetPathName("/somewhere/else.pmr");
    doc.StartJobIfChanged(false);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetCurrentJob(), nullptr);
    EXPECT_EQ(doc.JobThreadCount(), 0);
    SynthSettings fresh = NewDocumentSettings();
    // memcmp covers the whole text field, so bytes of the earlier text left behind the NUL would
    // show here as well.
    EXPECT_EQ(std::memcmp(&doc.Settings(), &fresh, sizeof fresh), 0);
    EXPECT_EQ(doc.GetKanaCount(), 0);
    EXPECT_FALSE(doc.IsTextValid());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
}

// The answer of StartJobIfChanged tells whether the text decodes, not whether a job was started:
// the second call returns true and keeps the first job, and the call for "abc" returns false and
// starts one.
TEST_F(CPomuronDocTest, StartsAJobOnlyWhenTheSettingsChanged) {
    Type("かか");
    EXPECT_TRUE(doc.SettingsChanged());
    EXPECT_TRUE(doc.StartJobIfChanged(false));
    PlaybackJob* first = doc.GetCurrentJob();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(doc.SettingsChanged());
    // Asking for play this time does not make the settings count as changed.
    EXPECT_TRUE(doc.StartJobIfChanged(true));
    EXPECT_EQ(doc.GetCurrentJob(), first);

    doc.SetPitch(51);
    EXPECT_TRUE(doc.SettingsChanged());
    EXPECT_TRUE(doc.StartJobIfChanged(false));
    EXPECT_EQ(Current().Settings().pitch, 51);

    // A job is started also for a text that does not decode, or none; the answer says so.
    Type("abc");
    EXPECT_FALSE(doc.StartJobIfChanged(false));
    EXPECT_STREQ(Current().Settings().text, "abc");
    Type("");
    EXPECT_FALSE(doc.StartJobIfChanged(false));
    EXPECT_STREQ(Current().Settings().text, "");
    // The job for the empty text still comes to the end of its render, but has no image to show
    // for it.
    EXPECT_TRUE(WaitUntil([&] { return Current().HasFinishedRender(); }));
    EXPECT_FALSE(Current().IsImageReady());
}

TEST_F(CPomuronDocTest, ANewerJobCancelsTheRenderAndTheOldThreadCountsItselfOut) {
    TypeLongSound();
    doc.StartJobIfChanged(false);
    // Waits until the render is under way, so that the newer job interrupts real work and not a
    // thread that has yet to begin.
    ASSERT_TRUE(WaitUntil([&] { return Current().GetProgress() >= 1; }));
    Type("か");
    doc.SetLengthScale(50);
    doc.StartJobIfChanged(false);
    // The new short job stays current (and counted); the old one leaves well before its render's end.
    EXPECT_TRUE(doc.WaitForJobThreads(1, std::chrono::milliseconds(3000)));
    EXPECT_TRUE(WaitUntil([&] { return Current().IsImageReady(); }));
}

// The handler is called on the job threads, so the list of numbers is guarded by a mutex, and the
// test sleeps on a condition variable until enough have arrived.
TEST_F(CPomuronDocTest, EveryJobHandsItsImageOnUnderANumberOfItsOwn) {
    std::mutex lock;
    std::condition_variable handedSignal;
    std::vector<std::uint64_t> numbers;
    doc.SetImageHandler([&](const FinishedImage& image) {
        std::lock_guard<std::mutex> guard(lock);
        numbers.push_back(image.jobNumber);
        handedSignal.notify_all();
    });
    // The condition is checked before sleeping, so an image handed on before this call is not
    // missed.
    auto waitFor = [&](std::size_t n) {
        std::unique_lock<std::mutex> guard(lock);
        return handedSignal.wait_for(guard, std::chrono::seconds(5), [&] { return numbers.size() >= n; });
    };
    Type("かか");
    doc.StartJobIfChanged(false);
    const std::uint64_t first = Current().Number();
    // The first image must be in before the pitch changes. A superseded job has its render
    // cancelled, and its number might then never reach the list.
    ASSERT_TRUE(waitFor(1));
    doc.SetPitch(51);
    doc.StartJobIfChanged(false);
    const std::uint64_t second = Current().Number();
    ASSERT_TRUE(waitFor(2));
    EXPECT_LT(first, second);
    doc.WaitForJobs();  // before the handler's locals go
    // Read without the lock, since no job thread is left after WaitForJobs.
    EXPECT_EQ(numbers, (std::vector<std::uint64_t>{first, second}));
}

// Threads that wait at a gate before they run their job: WaitForJobs must outwait them.
class GatedDoc : public CPomuronDoc {
public:
    // The gate has to open before the joins, or they would wait forever. Joining here also ends
    // the threads while the base class, whose jobs they run, still exists, and a std::thread
    // destroyed unjoined would terminate the program.
    ~GatedDoc() override {
        Open();
        for (auto& t : threads)
            t.join();
    }
    // Called by the test and again by the destructor. A second set_value on the promise would
    // throw, so only the first call gets through the exchange.
    void Open() {
        if (!opened.exchange(true))
            gate.set_value();
    }

protected:
    // Reports the thread as started although it stands at the gate, so the document counts it from
    // now on.
    bool LaunchJobThread(PlaybackJob* job) override {
        threads.emplace_back([this, job] {
            opens.wait();
            PlaybackJob::ThreadMain(job);
        });
        return true;
    }

private:
    std::promise<void> gate;
    // Shared, because several threads wait on it. The gate must be declared first, as this
    // initializer uses it.
    std::shared_future<void> opens = gate.get_future().share();
    std::atomic<bool> opened{false};
    std::vector<std::thread> threads;
};

TEST(CPomuronDocJobs, WaitForJobsReturnsOnlyWhenEveryThreadIsOut) {
    TempFolder dir;
    UseDiskFile(dir.File("played.raw"));
    GatedDoc doc;
    doc.SetText(Sjis("かか").c_str());
    for (int pitch = 10; pitch < 13; ++pitch) {
        doc.SetPitch(pitch);
        doc.StartJobIfChanged(false);
    }
    // Three different pitches make three jobs, and the closed gate keeps the superseded two from
    // leaving.
    EXPECT_EQ(doc.JobThreadCount(), 3);
    // Runs on a thread of its own, because the call blocks until the test opens the gate.
    auto waited = std::async(std::launch::async, [&] { doc.WaitForJobs(); });
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(400)), std::future_status::timeout);
    // WaitForJobs gives up the current job at once and only then waits, so there is no current job
    // while three threads are still counted.
    EXPECT_EQ(doc.GetCurrentJob(), nullptr);
    EXPECT_EQ(doc.JobThreadCount(), 3);
    doc.Open();
    EXPECT_EQ(waited.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(doc.JobThreadCount(), 0);
}

class NoThreadsDoc : public CPomuronDoc {
protected:
    bool LaunchJobThread(PlaybackJob*) override { return false; }
};

// The count must drop back to 0 for a job whose thread never ran, as nothing else would count it
// out and WaitForJobs would never return. The start still answers true, because the text decodes.
TEST(CPomuronDocJobs, AJobWhoseThreadCannotStartIsTakenBack) {
    NoThreadsDoc doc;
    doc.SetText(Sjis("かか").c_str());
    EXPECT_TRUE(doc.StartJobIfChanged(true));
    EXPECT_EQ(doc.GetCurrentJob(), nullptr);
    EXPECT_EQ(doc.JobThreadCount(), 0);
    EXPECT_TRUE(doc.SettingsChanged());  // the next check tries again
    auto waited = std::async(std::launch::async, [&] { doc.WaitForJobs(); });
    EXPECT_EQ(waited.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST_F(CPomuronDocTest, HundredsOfQuickJobsAllCountThemselvesOut) {
    Type("かきくけこ");
    for (int i = 0; i < 400; ++i) {
        // Pitch and volume together differ in each round, so each round starts a job: 0 gives
        // pitch 0 and volume 0, 101 gives pitch 0 and volume 1.
        doc.SetPitch(i % 101);
        doc.SetVolume(i / 101);
        doc.StartJobIfChanged(i % 3 == 0);
        if (i % 50 == 0)
            Current().RequestReplay();
        if (i % 70 == 0)
            Current().StopPlayback();
    }
    // How many older threads are still about depends on timing, but the current job's thread stays
    // until it is superseded or ended.
    EXPECT_GE(doc.JobThreadCount(), 1);
    doc.WaitForJobs();
    EXPECT_EQ(doc.JobThreadCount(), 0);
    EXPECT_EQ(doc.GetCurrentJob(), nullptr);
}

TEST_F(CPomuronDocTest, SavesAndOpensAllNineFields) {
    ASSERT_TRUE(doc.OnSaveDocument(path, failure)) << Describe(failure);
    // An empty text leaves two letters, four bytes of version, one NUL and eight integers of four
    // bytes: 2 + 4 + 1 + 32 = 39.
    EXPECT_EQ(ReadWholeFile(path).size(), 39u);

    Type("かきく");
    doc.SetLengthMs(500);
    doc.SetIntonation(10);
    doc.SetPitch(20);
    doc.SetVolume(30);
    doc.SetBitsIndex(0);
    doc.SetRateIndex(1);
    SynthSettings saved = doc.Settings();
    ASSERT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnSaveDocument(path, failure)) << Describe(failure);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(ReadWholeFile(path), StoreDocument(saved));

    doc.OnNewDocument();
    // A different text of two kana, so that the loaded one can be told from it.
    Type("かか");
    ASSERT_TRUE(doc.OnOpenDocument(path, failure)) << Describe(failure);
    EXPECT_TRUE(SameSettings(doc.Settings(), saved));
    EXPECT_EQ(doc.GetLengthManual(), saved.lengthManual);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    // Not decoded yet: the window decodes after it refills its controls.
    EXPECT_FALSE(doc.IsTextValid());
    // The count is still that of かか although the settings already hold かきく; only DecodeText brings
    // it to 3.
    EXPECT_EQ(doc.GetKanaCount(), 2);
    doc.DecodeText();
    EXPECT_EQ(doc.GetKanaCount(), 3);
}

TEST_F(CPomuronDocTest, OpeningEndsTheJobsFirst) {
    // A Failure tests true when something went wrong, so ASSERT_FALSE means that the file was
    // written.
    ASSERT_FALSE(WriteDocumentFile(path, NewDocumentSettings()));
    TypeLongSound();
    doc.StartJobIfChanged(true);
    ASSERT_TRUE(WaitUntil([&] { return Current().GetProgress() >= 1; }));
    ASSERT_TRUE(doc.OnOpenDocument(path, failure)) << Describe(failure);
    EXPECT_EQ(doc.GetCurrentJob(), nullptr);
    EXPECT_EQ(doc.JobThreadCount(), 0);
    EXPECT_FALSE(sound.IsPlaying());
}

// The cases are an empty file, a wrong second letter, version 1, and a good document that lacks
// its last two bytes. Each ends the jobs and sets the modified flag, yet leaves settings and path
// alone.
TEST_F(CPomuronDocTest, AForeignFileIsRefusedAndLeavesTheDocumentModified) {
    std::vector<std::vector<std::uint8_t>> foreign = {
        {},
        {'p', 'x', 0, 0, 0, 0, 0},
        {'p', 'm', 1, 0, 0, 0, 0},
    };
    auto good = StoreDocument(NewDocumentSettings());
    foreign.emplace_back(good.begin(), good.end() - 2);  // cut inside its integers
    for (const auto& bytes : foreign) {
        WriteWholeFile(path, bytes);
        Type("かきく");
        // Typing has set the flag; it is cleared so that only the refused open can set it again.
        doc.SetModifiedFlag(false);
        doc.SetPathName("/before.pmr");
        doc.StartJobIfChanged(false);
        SynthSettings before = doc.Settings();
        EXPECT_FALSE(doc.OnOpenDocument(path, failure));
        EXPECT_EQ(failure.what, Failure::What::Format);
        EXPECT_TRUE(doc.IsModified());  // the sign for the caller to make it new and untitled
        EXPECT_EQ(doc.GetCurrentJob(), nullptr);
        EXPECT_EQ(doc.JobThreadCount(), 0);
        EXPECT_EQ(std::memcmp(&doc.Settings(), &before, sizeof before), 0);
        EXPECT_EQ(doc.GetPathName(), "/before.pmr");
        doc.OnNewDocument();
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_TRUE(SameSettings(doc.Settings(), NewDocumentSettings()));
    }
}

// Unlike a foreign file, one that cannot be opened leaves the current job running, the flag clear
// and the text decoded.
TEST_F(CPomuronDocTest, AFileThatCannotBeReadChangesNothing) {
    Type("かきく");
    doc.StartJobIfChanged(false);
    PlaybackJob* job = doc.GetCurrentJob();
    doc.SetModifiedFlag(false);
    SynthSettings before = doc.Settings();
    EXPECT_FALSE(doc.OnOpenDocument(dir.File("missing.pmr"), failure));
    EXPECT_EQ(failure.what, Failure::What::Open);
    EXPECT_EQ(failure.code, ENOENT);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetCurrentJob(), job);
    EXPECT_TRUE(doc.IsTextValid());
    EXPECT_EQ(std::memcmp(&doc.Settings(), &before, sizeof before), 0);
}

TEST_F(CPomuronDocTest, SavingStopsTheSoundButKeepsTheJobAndItsImage) {
    Type("かきく");
    // Three seconds, so that the sound is still on when the save stops it.
    doc.SetLengthMs(3000);
    doc.StartJobIfChanged(true);
    ASSERT_TRUE(WaitUntil([&] { return sound.IsPlaying(); }));
    PlaybackJob* job = doc.GetCurrentJob();
    const std::uint8_t* image = job->Wave().Image();
    SoundOutput::Token before = sound.CurrentToken();

    ASSERT_TRUE(doc.OnSaveDocument(path, failure)) << Describe(failure);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(doc.GetCurrentJob(), job);
    EXPECT_FALSE(doc.SettingsChanged());

    job->RequestReplay();
    // A token stands for one play, so a different one proves a new play and not the old one going
    // on. The unchanged image pointer below shows that nothing was rendered again.
    EXPECT_TRUE(WaitUntil([&] { return sound.IsPlaying() && sound.CurrentToken() != before; }));
    EXPECT_EQ(job->Wave().Image(), image);
}

TEST_F(CPomuronDocTest, AFailedSaveKeepsTheFlagAndThePath) {
    Type("かきく");
    doc.SetPathName(path);
    // The folder does not exist, so creating the file fails with ENOENT before anything is
    // written.
    EXPECT_FALSE(doc.OnSaveDocument(dir.File("no/such/folder.pmr"), failure));
    EXPECT_EQ(failure.what, Failure::What::Create);
    EXPECT_EQ(failure.code, ENOENT);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
}

// What the user hears when a job is superseded.
class CPomuronDocSound : public CPomuronDocTest {
protected:
    // A three-second sound, rendered and then replayed by its job.
    SoundOutput::Token Replayed() {
        // The job starts without playing and is then asked to replay, so the sound belongs to the
        // job, as its own IsPlaying confirms.
        Type("かきく");
        doc.SetLengthMs(3000);
        doc.StartJobIfChanged(false);
        EXPECT_TRUE(WaitUntil([&] { return Current().IsImageReady(); }));
        Current().RequestReplay();
        EXPECT_TRUE(WaitUntil([&] { return Current().IsPlaying() && sound.IsPlaying(); }));
        return sound.CurrentToken();
    }
    // A thread counts out once its job's clean-up is done.
    void WaitForOlderJobs() { EXPECT_TRUE(doc.WaitForJobThreads(1, std::chrono::seconds(5))); }
};

TEST_F(CPomuronDocSound, SupersedingAReplayedJobStopsItsSound) {
    Replayed();
    doc.SetPitch(60);
    doc.StartJobIfChanged(false);
    // The limit is half the sound's length, so the silence cannot come from the sound simply
    // running out.
    EXPECT_TRUE(WaitUntil([&] { return !sound.IsPlaying(); }, std::chrono::milliseconds(1500)));
}

TEST_F(CPomuronDocSound, SupersedingAfterTheAutomaticPlayLeavesTheSoundOn) {
    std::promise<void> handed;
    doc.SetImageHandler([&handed](const FinishedImage&) { handed.set_value(); });
    Type("かきく");
    doc.SetLengthMs(3000);
    doc.StartJobIfChanged(true);
    ASSERT_TRUE(WaitUntil([&] { return sound.IsPlaying(); }));
    // The job's first idle pass, right after its play, lets go of that sound, then hands the
    // image on.
    ASSERT_EQ(handed.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The promise can be set only once; a second image would make set_value throw on a job thread.
    doc.SetImageHandler(nullptr);  // later jobs: none
    // The output still plays while the job no longer claims the sound, and so superseding the job
    // does not stop it.
    ASSERT_FALSE(Current().IsPlaying());
    SoundOutput::Token token = sound.CurrentToken();
    doc.SetPitch(60);
    doc.StartJobIfChanged(false);
    // Leaves one thread, the current job's. By then the older job's clean-up is done, and the
    // checks below cannot run ahead of it.
    WaitForOlderJobs();
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_EQ(sound.CurrentToken(), token);
}

TEST_F(CPomuronDocSound, TheOlderJobsCleanUpNeverCutsTheNewerJobsSound) {
    SoundOutput::Token replayed = Replayed();
    doc.SetPitch(60);
    doc.StartJobIfChanged(true);
    // Token 0 is ruled out too, so a moment between the two sounds is not taken for the newer one.
    ASSERT_TRUE(WaitUntil([&] { return sound.CurrentToken() != replayed && sound.CurrentToken() != 0; }));
    SoundOutput::Token newer = sound.CurrentToken();
    WaitForOlderJobs();
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_EQ(sound.CurrentToken(), newer);
}

}  // namespace
