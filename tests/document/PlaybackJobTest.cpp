/*
 * Drives PlaybackJob through real renders and real sound output, with the output written to a raw
 * file so that what was played can be searched byte for byte. A test makes a job with NewJob, runs
 * its loop on another thread with Start, polls the job until it reaches the wanted state, and ends
 * the loop by putting another address in the slot. The slot, its lock and its signal are shared
 * between the test and the loop. Images handed on arrive on the job's thread and are collected
 * under a lock of their own.
 */
#include "document/PlaybackJob.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>

#include "document/RenderSettings.h"
#include "support/KanaText.h"
#include "support/SoundTestSupport.h"

using namespace soundtest;

namespace {

// Shared by the jobs and the reference render; the byte comparison of their images holds only
// while both use the same seed.
constexpr std::uint32_t kSeed = 7;
constexpr int kLongMs = 600000;  // the longest sound there is: its render takes a while

// The converted text and its NUL must fit the text field. The defaults for the two indexes give
// 16-bit samples at 22050 Hz, on which the byte offsets in ReplayFromASample depend. Only lengthMs
// is set; lengthScale keeps its new-document value.
SynthSettings Settings(const std::string& utf8, int lengthMs, int bitsIndex = 1, int rateIndex = 1) {
    SynthSettings s = NewDocumentSettings();
    std::string text = Sjis(utf8);
    std::memcpy(s.text, text.c_str(), text.size() + 1);
    s.lengthMs = lengthMs;
    s.bitsIndex = bitsIndex;
    s.rateIndex = rateIndex;
    return s;
}

// Leaves out the header, because the played file is searched for sample bytes alone. ImageSize
// counts from the start of the header, so it marks the end of the samples.
std::vector<std::uint8_t> Samples(const WaveBuffer& wave) {
    return std::vector<std::uint8_t>(wave.Image() + WaveBuffer::kHeaderSize, wave.Image() + wave.ImageSize());
}

// What a job handed on of its whole image, copied while it was valid.
struct Handed {
    std::uint64_t jobNumber = 0;
    // Kept for comparing addresses only: it shows that the job's own buffer was handed on and not
    // a copy.
    const WaveBuffer* wave = nullptr;
    std::string text;
    bool onJobThread = false;
};

// Jobs run on threads of the test's own, attached to a slot, count, lock and signal of the
// test's own, so that the test decides when a job goes away.
class PlaybackJobTest : public ::testing::Test {
protected:
    // The output has to be directed to the file before a job can play, or Played would find
    // nothing to read.
    void SetUp() override { UseDiskFile(raw); }
    // The order matters: an empty slot lets each loop return, the waits make sure that no thread
    // still uses a job, and only then are the jobs destroyed. The output goes last, because a
    // job's destruction may still silence its sound.
    void TearDown() override {
        SetSlot(nullptr);
        for (auto& run : runs)
            run.wait();
        runs.clear();
        jobs.clear();
        sound.Shutdown();
    }

    // The reference stays good when more jobs are added, since the vector moves only the pointers.
    // Numbers start at 1, as the job is already in the vector when its size is read. All is set
    // before Run, so the loop never sees a half-prepared job. With current false the slot is left
    // as it was.
    PlaybackJob& NewJob(const SynthSettings& s, bool playWhenRendered, bool current = true) {
        jobs.push_back(std::make_unique<PlaybackJob>());
        PlaybackJob& job = *jobs.back();
        job.Attach(&slot, &count, &lock, &signal);
        job.SetPlayWhenRendered(playWhenRendered);
        job.SetSettings(s);
        job.SetSeed(kSeed);
        job.SetNumber(jobs.size());
        // Runs on the thread that is in Run, so the list is changed under handedLock, and the
        // thread is compared with the one that built the fixture.
        job.SetImageHandler([this](const FinishedImage& image) {
            std::lock_guard<std::mutex> guard(handedLock);
            handed.push_back(
                {image.jobNumber, &image.wave, image.cp932Text, std::this_thread::get_id() != testThread});
            handedSignal.notify_all();
        });
        if (current)
            SetSlot(&job);
        return job;
    }
    // Runs the job's loop; ready once it has returned.
    std::future<void>& Start(PlaybackJob& job) {
        // The reference returned points into runs, and a further Start may move the futures; each
        // test here starts one job only.
        runs.push_back(std::async(std::launch::async, [&job] { job.Run(); }));
        return runs.back();
    }
    // As the document changes its current job: under the lock, then the idle loops are woken.
    void SetSlot(const void* job) {
        {
            // The store is made under the lock so that a loop which checks the slot under the same
            // lock cannot miss the wake between its check and its wait.
            std::lock_guard<std::mutex> guard(lock);
            slot.store(job);
        }
        signal.notify_all();
    }
    // Only the address counts: it differs from that of each job, so none of them is current
    // afterwards.
    void Supersede() { SetSlot(&other); }
    // The images handed on, once there are n (or fewer when the limit is reached).
    std::vector<Handed> WaitForHanded(std::size_t n,
                                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // Returns a copy, so the caller can read it while the handler goes on adding. A limit of 0
        // looks once without waiting, which is how tests check that nothing more has come.
        std::unique_lock<std::mutex> guard(handedLock);
        handedSignal.wait_for(guard, limit, [&] { return handed.size() >= n; });
        return handed;
    }
    std::vector<std::uint8_t> Played() {
        // The output is shut down first, so that the file is read after writing has ended. Call it
        // as the last step with sound in a test; TearDown then shuts down a second time.
        sound.Shutdown();
        return ReadWholeFile(raw);
    }

    static constexpr auto kIdle = std::chrono::milliseconds(250);  // more than two idle passes
    static constexpr auto kLimit = std::chrono::seconds(5);

    TempFolder dir;
    std::string raw = dir.File("played.raw");
    // Attach gives the jobs pointers to this and the next three members. They are declared before
    // jobs and so are destroyed after it.
    std::atomic<const void*> slot{nullptr};
    int count = 0;
    std::mutex lock;
    std::condition_variable signal;
    int other = 0;  // stands for a newer job
    std::vector<std::unique_ptr<PlaybackJob>> jobs;
    std::vector<std::future<void>> runs;
    std::mutex handedLock;
    std::condition_variable handedSignal;
    std::vector<Handed> handed;
    std::thread::id testThread = std::this_thread::get_id();
    // One instance serves all the tests, which is why TearDown shuts it down after each.
    SoundOutput& sound = SoundOutput::Instance();
};

TEST_F(PlaybackJobTest, RendersItsCopyOfTheSettingsWithItsSeed) {
    SynthSettings s = Settings("かきく", 300);
    PlaybackJob& job = NewJob(s, false);
    std::future<void>& done = Start(job);
    ASSERT_TRUE(WaitUntil([&] { return job.HasFinishedRender(); }));
    EXPECT_TRUE(job.IsImageReady());
    EXPECT_EQ(job.GetRenderStatus(), RenderStatus::Complete);
    EXPECT_EQ(job.GetProgress(), 99);

    WaveBuffer reference;
    // An independent render from the same settings and seed gives the expected bytes. Status and
    // size are asserted first, since the comparison below reads as many bytes as the reference
    // has.
    ASSERT_EQ(RenderSound(MakeRenderParams(s, kSeed), reference).status, RenderStatus::Complete);
    ASSERT_EQ(job.Wave().ImageSize(), reference.ImageSize());
    EXPECT_EQ(
        std::memcmp(job.Wave().Image(), reference.Image(), static_cast<std::size_t>(reference.ImageSize())),
        0);
    // The whole image is handed on, once, from the job's thread: the job's own, with its text.
    std::vector<Handed> images = WaitForHanded(1);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].jobNumber, job.Number());
    EXPECT_EQ(images[0].wave, &job.Wave());
    EXPECT_EQ(images[0].text, Sjis("かきく"));
    EXPECT_TRUE(images[0].onJobThread);
    // Not asked to play: silent, idling while current.
    EXPECT_EQ(sound.CurrentToken(), 0u);
    // A timeout is the wanted result: Run has not returned, so the loop is still idling.
    EXPECT_EQ(done.wait_for(kIdle), std::future_status::timeout);
    // Asks for two images without waiting; getting one shows that the idle passes did not hand the
    // image on again.
    EXPECT_EQ(WaitForHanded(2, std::chrono::milliseconds(0)).size(), 1u);
    Supersede();
    EXPECT_EQ(done.wait_for(kLimit), std::future_status::ready);
}

TEST_F(PlaybackJobTest, ComparesSettingsByTheEightIntegersAndTheTextUpToItsNul) {
    SynthSettings mine = Settings("かか", 500);
    // Neither current nor started: the comparison needs only the settings given to the job.
    PlaybackJob& job = NewJob(mine, false, false);
    SynthSettings same = mine;
    // The text takes 4 bytes in CP932, so its NUL is at index 4 and the first byte changed is at
    // 5.
    std::memset(same.text + 5, 'x', sizeof same.text - 5);  // after the NUL
    EXPECT_TRUE(job.SameSettings(same));
    std::int32_t SynthSettings::*fields[] = {&SynthSettings::lengthScale,  &SynthSettings::lengthMs,
                                             &SynthSettings::lengthManual, &SynthSettings::intonation,
                                             &SynthSettings::pitch,        &SynthSettings::volume,
                                             &SynthSettings::bitsIndex,    &SynthSettings::rateIndex};
    // Raises one integer at a time from a fresh copy, so a field left out of the comparison shows
    // up by itself.
    for (auto field : fields) {
        SynthSettings changed = mine;
        changed.*field += 1;
        EXPECT_FALSE(job.SameSettings(changed));
    }
    // The integers agree in these three, so the text alone decides: other bytes for the same
    // sounds, a longer text and a shorter one. The last two would pass as equal if only the common
    // beginning were compared.
    EXPECT_FALSE(job.SameSettings(Settings("カカ", 500)));
    EXPECT_FALSE(job.SameSettings(Settings("かかか", 500)));
    EXPECT_FALSE(job.SameSettings(Settings("か", 500)));
}

// One text that cannot be rendered and the status it must end with; name becomes the end of the
// test's name.
struct Failure {
    const char* name;
    const char* text;
    RenderStatus status;
};
std::ostream& operator<<(std::ostream& os, const Failure& f) {
    return os << f.name;
}

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from Test
// and a second Test base would be ambiguous.
class PlaybackJobFailure : public PlaybackJobTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(PlaybackJobFailure, IdlesWithoutASoundAndIgnoresReplayAndStop) {
    PlaybackJob& job = NewJob(Settings(GetParam().text, 300), true);
    std::future<void>& done = Start(job);
    // A failed render counts as finished too; the status and IsImageReady tell it from a good one.
    ASSERT_TRUE(WaitUntil([&] { return job.HasFinishedRender(); }));
    EXPECT_EQ(job.GetRenderStatus(), GetParam().status);
    EXPECT_FALSE(job.IsImageReady());
    job.RequestReplayFrom(10);
    job.RequestReplay();
    job.StartPlayback();
    job.StopPlayback();
    // The loop, woken by the requests, goes on idling.
    EXPECT_EQ(done.wait_for(kIdle), std::future_status::timeout);
    EXPECT_EQ(sound.CurrentToken(), 0u);
    EXPECT_FALSE(job.IsPlaying());
    EXPECT_TRUE(WaitForHanded(1, std::chrono::milliseconds(0)).empty());
    Supersede();
    EXPECT_EQ(done.wait_for(kLimit), std::future_status::ready);
}

// The two cases fail for different reasons: no text at all, and a text that converts to CP932 but
// holds no kana.
INSTANTIATE_TEST_SUITE_P(Texts, PlaybackJobFailure,
                         ::testing::Values(Failure{"Empty", "", RenderStatus::EmptyText},
                                           Failure{"NotKana", "abc", RenderStatus::NotDecodable}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlaybackJobTest, AJobThatIsNoLongerCurrentRendersNothing) {
    PlaybackJob& job = NewJob(Settings("かきく", 300), true, false);
    slot.store(&other);
    // Called directly on the test's thread: with another address in the slot Run returns by
    // itself, whereas a current job would idle here forever.
    job.Run();
    EXPECT_TRUE(job.HasFinishedRender());
    EXPECT_EQ(job.GetRenderStatus(), RenderStatus::Cancelled);
    EXPECT_FALSE(job.IsImageReady());
    EXPECT_EQ(job.GetProgress(), 0);
    EXPECT_EQ(job.Wave().SamplesLeft(), job.Wave().SampleCount());
    EXPECT_EQ(sound.CurrentToken(), 0u);
}

TEST_F(PlaybackJobTest, ASupersededRenderStopsAndItsLoopEnds) {
    PlaybackJob& job = NewJob(Settings("かきく", kLongMs, 0), true);
    std::future<void>& done = Start(job);
    // Progress of at least 1 proves that the render is under way, so the cancel hits it in the
    // middle and not before its start.
    ASSERT_TRUE(WaitUntil([&] { return job.GetProgress() >= 1; }));
    Supersede();
    ASSERT_EQ(done.wait_for(kLimit), std::future_status::ready);
    EXPECT_EQ(job.GetRenderStatus(), RenderStatus::Cancelled);
    EXPECT_FALSE(job.IsImageReady());
    EXPECT_LT(job.GetProgress(), 99);
    // Samples written are the total less those left. A value strictly between 0 and the total
    // shows a render cut short.
    int written = job.Wave().SampleCount() - job.Wave().SamplesLeft();
    EXPECT_GT(written, 0);
    EXPECT_LT(written, job.Wave().SampleCount());
    EXPECT_EQ(sound.CurrentToken(), 0u);
    EXPECT_TRUE(WaitForHanded(1, std::chrono::milliseconds(0)).empty());
}

TEST_F(PlaybackJobTest, PlaysWhenRenderedAndTheSoundStaysNoLongerItsOwn) {
    PlaybackJob& job = NewJob(Settings("かきく", 200), true);
    Start(job);
    ASSERT_TRUE(WaitUntil([&] { return sound.CurrentToken() != 0; }));
    EXPECT_TRUE(job.IsImageReady());
    // The first idle pass, right after the play, lets go of a sound that followed the render;
    // the image is handed on after it.
    ASSERT_EQ(WaitForHanded(1).size(), 1u);
    EXPECT_FALSE(job.IsPlaying());
    // Waits on the output, not on the job: the job's own flag is already false while the sound may
    // still be heard.
    ASSERT_TRUE(WaitUntil([&] { return !sound.IsPlaying(); }));
    auto samples = Samples(job.Wave());
    EXPECT_EQ(CountOccurrences(Played(), samples.data(), samples.size()), 1);
}

TEST_F(PlaybackJobTest, ReplayPlaysTheSameImageAgainWithoutRendering) {
    PlaybackJob& job = NewJob(Settings("かきく", 150), false);
    Start(job);
    ASSERT_TRUE(WaitUntil([&] { return job.IsImageReady(); }));
    // Address and samples are kept to show after the replays that the image was neither replaced
    // nor changed.
    const std::uint8_t* image = job.Wave().Image();
    auto samples = Samples(job.Wave());

    SoundOutput::Token last = 0;
    for (int i = 0; i < 2; ++i) {
        job.RequestReplay();
        // The token must differ from the last one, or the second round could take the first replay
        // for its own.
        ASSERT_TRUE(WaitUntil(
            [&] { return sound.CurrentToken() != last && sound.CurrentToken() != 0 && job.IsPlaying(); }));
        last = sound.CurrentToken();
        ASSERT_TRUE(WaitUntil([&] { return !sound.IsPlaying(); }));
    }
    // playing counts for lengthMs after a replay, then drops.
    EXPECT_TRUE(WaitUntil([&] { return !job.IsPlaying(); }, std::chrono::milliseconds(1000)));
    EXPECT_EQ(job.Wave().Image(), image);
    EXPECT_EQ(Samples(job.Wave()), samples);
    EXPECT_EQ(CountOccurrences(Played(), samples.data(), samples.size()), 2);
}

// A replay from a sample on plays the image from there, under the job's token.
TEST_F(PlaybackJobTest, ReplayFromASample) {
    PlaybackJob& job = NewJob(Settings("かきく", 300), false);
    Start(job);
    ASSERT_TRUE(WaitUntil([&] { return job.IsImageReady(); }));
    auto samples = Samples(job.Wave());
    // A 300 ms sound has about 6615 frames, so 4000 lies well inside it. At 2 bytes a frame the
    // replay starts 8000 bytes into the samples.
    const std::int64_t from = 4000;  // 16-bit frames at 22050 Hz
    job.RequestReplayFrom(from);
    ASSERT_TRUE(WaitUntil([&] { return job.SoundToken() != 0; }));
    std::optional<SoundOutput::Position> position = sound.PlayPosition();
    ASSERT_TRUE(position);
    EXPECT_EQ(position->token, job.SoundToken());
    EXPECT_GE(position->frame, from);
    ASSERT_TRUE(WaitUntil([&] { return !sound.IsPlaying(); }));
    auto played = Played();
    EXPECT_EQ(CountOccurrences(played, samples.data() + 2 * from, samples.size() - 2 * from), 1);
    // The 40 bytes are the 20 frames just before the start; finding them would mean that the
    // replay began too early.
    EXPECT_EQ(Find(played, samples.data() + 2 * from - 40, 40), -1) << "played from before the sample";
}

TEST_F(PlaybackJobTest, StopSilencesTheSound) {
    // Two seconds leave the sound well short of its end when the stop comes, so the silence is due
    // to the stop.
    PlaybackJob& job = NewJob(Settings("かきく", 2000), false);
    Start(job);
    ASSERT_TRUE(WaitUntil([&] { return job.IsImageReady(); }));
    job.RequestReplay();
    ASSERT_TRUE(WaitUntil([&] { return job.IsPlaying() && sound.IsPlaying(); }));
    job.StopPlayback();
    // Checked without waiting: the stop must have taken effect by the time StopPlayback returns.
    EXPECT_FALSE(job.IsPlaying());
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(PlaybackJobTest, StopWhileRenderingIsIgnoredAndTheSoundStillComes) {
    PlaybackJob& job = NewJob(Settings("かきく", kLongMs, 0), true);
    Start(job);
    ASSERT_TRUE(WaitUntil([&] { return job.GetProgress() >= 1; }));
    job.StopPlayback();
    // If the render has ended by now, the stop may have come after it and silenced the sound
    // rightly, so the test could prove nothing.
    if (job.HasFinishedRender())
        GTEST_SKIP() << "the render ended before the stop came";
    ASSERT_TRUE(WaitUntil([&] { return job.IsImageReady(); }, std::chrono::milliseconds(60000)));
    // Waits once more, since the image is ready before its sound starts.
    EXPECT_TRUE(WaitUntil([&] { return sound.IsPlaying(); }));
}

// A job that goes away while it still counts its replayed sound as playing silences that sound,
// but never one that a newer job has started meanwhile.
class PlaybackJobDestruction : public PlaybackJobTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlaybackJobDestruction, SilencesOnlyItsOwnSound) {
    bool newerPlays = GetParam();
    PlaybackJob& job = NewJob(Settings("かきく", 3000), false);
    std::future<void>& done = Start(job);
    ASSERT_TRUE(WaitUntil([&] { return job.IsImageReady(); }));
    job.RequestReplay();
    ASSERT_TRUE(WaitUntil([&] { return job.IsPlaying() && sound.IsPlaying(); }));
    // Declared outside the condition, so the bytes live until the last check.
    auto newer = MakeWav(22050, 16, PatternSamples(16, 22050, 2));
    if (newerPlays)
        sound.Play(newer.data(), newer.size());
    Supersede();
    // The job may be destroyed only after its loop has returned, as the loop still uses it.
    ASSERT_EQ(done.wait_for(kLimit), std::future_status::ready);
    ASSERT_TRUE(job.IsPlaying());  // within lengthMs of the replay
    // Destroys the job while it counts as playing. Alone, its sound must stop; with a newer sound
    // in the output, that one must go on.
    jobs.clear();
    EXPECT_EQ(sound.IsPlaying(), newerPlays);
}

INSTANTIATE_TEST_SUITE_P(Newer, PlaybackJobDestruction, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "WhileANewerSoundPlays" : "Alone"; });

}  // namespace
