#include "platform/SoundOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "support/SoundTestSupport.h"

using namespace soundtest;

namespace {

class SoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override { UseDiskFile(raw); }
    void TearDown() override { out.Shutdown(); }

    // Closes the device, so that the driver's file is complete, and reads it.
    std::vector<std::uint8_t> Captured() {
        out.Shutdown();
        return ReadWholeFile(raw);
    }
    void WaitForEnd() {
        ASSERT_TRUE(WaitUntil([&] { return !out.IsPlaying(); }));
    }
    // Until the device has taken this many frames of the current sound.
    void WaitUntilHeard(std::int64_t frames) {
        ASSERT_TRUE(WaitUntil([&] {
            std::optional<SoundOutput::Position> p = out.PlayPosition();
            return p && p->frame >= frames;
        })) << "the sound did not get to frame "
            << frames;
    }
    // Until the driver has written this many more bytes into its file, whatever they are.
    void WaitUntilWritten(long long moreBytes) {
        long long target = FileSize(raw) + moreBytes;
        ASSERT_TRUE(WaitUntil([&] { return FileSize(raw) >= target; })) << "the driver wrote nothing more";
    }

    TempFolder dir;
    std::string raw = dir.File("played.raw");
    SoundOutput& out = SoundOutput::Instance();
};

int Samples(int rateHz, int ms) {
    return rateHz * ms / 1000;
}

struct Format {
    int rateHz;
    int bits;
};
std::ostream& operator<<(std::ostream& os, const Format& f) {
    return os << f.rateHz << " Hz " << f.bits << " bits";
}

class SoundOutputFormat : public SoundOutputTest, public ::testing::WithParamInterface<Format> {};

TEST_P(SoundOutputFormat, TheImagesSamplesReachTheDriverUnchanged) {
    auto [rate, bits] = GetParam();
    auto data = PatternSamples(bits, Samples(rate, 150), 1);
    auto image = MakeWav(rate, bits, data);
    SoundOutput::Token token = out.Play(image.data(), image.size());
    EXPECT_NE(token, 0u);
    // The output has its own copy: the image may go at once.
    std::fill(image.begin(), image.end(), 0);
    EXPECT_TRUE(out.IsPlaying());
    EXPECT_EQ(out.CurrentToken(), token);
    WaitForEnd();
    auto played = Captured();
    EXPECT_EQ(CountOccurrences(played, data.data(), data.size()), 1) << "of " << played.size() << " bytes";
    EXPECT_FALSE(out.IsUnavailable());
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundOutputFormat,
                         ::testing::Values(Format{11025, 8}, Format{22050, 16}, Format{44100, 16},
                                           Format{44100, 8}),
                         [](const auto& p) {
                             return std::to_string(p.param.rateHz) + "Hz" + std::to_string(p.param.bits);
                         });

TEST_F(SoundOutputTest, ASecondPlayReplacesTheFirst) {
    auto first = PatternSamples(16, Samples(22050, 400), 1);
    auto second = PatternSamples(16, Samples(22050, 150), 2);
    auto a = MakeWav(22050, 16, first);
    auto b = MakeWav(22050, 16, second);
    SoundOutput::Token ta = out.Play(a.data(), a.size());
    WaitUntilHeard(Samples(22050, 100));
    SoundOutput::Token tb = out.Play(b.data(), b.size());
    EXPECT_NE(ta, tb);
    EXPECT_EQ(out.CurrentToken(), tb);
    WaitForEnd();
    auto played = Captured();

    long long startA = Find(played, first.data(), 882);  // its first 20 ms
    long long startB = Find(played, second.data(), second.size());
    ASSERT_GE(startA, 0);
    ASSERT_GE(startB, 0);
    EXPECT_LT(startA, startB);
    // The rest of the first sound never sounded.
    std::size_t lastPart = 4410;  // its last 100 ms
    EXPECT_EQ(Find(played, first.data() + first.size() - lastPart, lastPart), -1);
}

TEST_F(SoundOutputTest, StopSilencesAtOnce) {
    auto data = PatternSamples(16, Samples(22050, 500), 3);
    auto image = MakeWav(22050, 16, data);
    out.Play(image.data(), image.size());
    WaitUntilHeard(Samples(22050, 100));
    out.Stop();
    EXPECT_FALSE(out.IsPlaying());
    EXPECT_EQ(out.CurrentToken(), 0u);
    // What the driver writes after the stop must be silence: let it write well past the buffers
    // that were in flight (a few of 1 KiB at this rate, and its file's own 4 KiB buffer).
    WaitUntilWritten(16384);
    auto played = Captured();

    const long long found = Find(played, data.data(), 441);
    ASSERT_GE(found, 0);
    const auto start = static_cast<std::size_t>(found);
    std::size_t heard = 0;
    while (start + heard < played.size() && heard < data.size() && played[start + heard] == data[heard])
        ++heard;
    EXPECT_LT(heard, data.size() / 2);
    ASSERT_LT(start + heard, played.size()) << "nothing was written after the stop";
    for (std::size_t i = start + heard; i < played.size(); ++i)
        ASSERT_EQ(played[i], 0) << "sound at byte " << i << " after the stop";
}

// The position runs with the sound at its rate, and is where the driver has got to: after a
// stop, the driver's file holds the sound up to about the last position reported.
TEST_F(SoundOutputTest, ReportsWhereTheSoundIsHeard) {
    constexpr int rate = 22050;
    auto data = PatternSamples(16, Samples(rate, 1000), 4);
    auto image = MakeWav(rate, 16, data);
    EXPECT_FALSE(out.PlayPosition());
    const SoundOutput::Token token = out.Play(image.data(), image.size());
    const auto start = std::chrono::steady_clock::now();
    struct Seen {
        double ms;
        std::int64_t frame;
    };
    std::vector<Seen> seen;
    std::int64_t last = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
        std::optional<SoundOutput::Position> p = out.PlayPosition();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->token, token);
        EXPECT_EQ(p->rateHz, rate);
        EXPECT_GE(p->frame, last) << "the position went back";
        last = p->frame;
        seen.push_back(
            {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
             p->frame});
        Sleep(5);
    }
    out.Stop();
    EXPECT_FALSE(out.PlayPosition());
    auto played = Captured();

    // Between 100 and 450 ms it moves at the sound's rate, within 10 %.
    auto at = [&](double ms) {
        return *std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.ms >= ms; });
    };
    const Seen a = at(100), b = at(450);
    const double framesPerMs = static_cast<double>(b.frame - a.frame) / (b.ms - a.ms);
    EXPECT_NEAR(framesPerMs, rate / 1000.0, rate / 10000.0);

    const long long found = Find(played, data.data(), 441);
    ASSERT_GE(found, 0);
    const auto begin = static_cast<std::size_t>(found);
    std::size_t heard = 0;
    while (begin + 2 * heard + 1 < played.size() && 2 * heard < data.size() &&
           played[begin + 2 * heard] == data[2 * heard] &&
           played[begin + 2 * heard + 1] == data[2 * heard + 1])
        ++heard;
    // The driver is ahead of the last report by the buffer it was writing, and at most one more.
    const auto heardFrames = static_cast<std::int64_t>(heard);
    EXPECT_GE(heardFrames, last) << "heard " << heard;
    EXPECT_LE(heardFrames, last + 2 * 512) << "last reported " << last;
}

// A play from an offset plays the image from that frame on, and reports frames of the image.
TEST_F(SoundOutputTest, PlaysFromAnOffset) {
    constexpr int rate = 11025;
    auto data = PatternSamples(8, Samples(rate, 300), 5);
    auto image = MakeWav(rate, 8, data);
    const std::int64_t offset = 2000;
    out.Play(image.data(), image.size(), offset);
    std::optional<SoundOutput::Position> p = out.PlayPosition();
    ASSERT_TRUE(p);
    EXPECT_GE(p->frame, offset);
    EXPECT_LT(p->frame, offset + 600);
    WaitForEnd();
    auto played = Captured();
    const std::size_t rest = data.size() - offset;
    EXPECT_EQ(CountOccurrences(played, data.data() + offset, rest), 1);
    EXPECT_EQ(Find(played, data.data() + offset - 20, 21), -1) << "a frame before the offset was played";

    // At or past the end, and before the start.
    EXPECT_NE(out.Play(image.data(), image.size(), static_cast<std::int64_t>(data.size())), 0u);
    EXPECT_FALSE(out.IsPlaying());
    out.Play(image.data(), image.size(), -5);
    p = out.PlayPosition();
    ASSERT_TRUE(p);
    EXPECT_LT(p->frame, 600);
}

TEST_F(SoundOutputTest, StopIfPlayingSilencesOnlyItsOwnSound) {
    auto image = MakeWav(22050, 16, PatternSamples(16, Samples(22050, 300), 1));
    SoundOutput::Token older = out.Play(image.data(), image.size());
    SoundOutput::Token newer = out.Play(image.data(), image.size());
    out.StopIfPlaying(older);
    EXPECT_TRUE(out.IsPlaying());
    EXPECT_EQ(out.CurrentToken(), newer);
    out.StopIfPlaying(0);
    EXPECT_TRUE(out.IsPlaying());
    out.StopIfPlaying(newer);
    EXPECT_FALSE(out.IsPlaying());
}

TEST_F(SoundOutputTest, AnImageWithoutPlayableSamplesSilencesAndPlaysNothing) {
    auto good = MakeWav(22050, 16, PatternSamples(16, Samples(22050, 300), 1));
    auto headerOnly = MakeWav(22050, 16, {});
    auto wide = MakeWav(22050, 24, std::vector<std::uint8_t>(300, 1));
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + 30);
    std::vector<std::uint8_t> noRiff = good;
    noRiff[0] = 'X';
    for (const auto* bad : {&headerOnly, &wide, &cut, &noRiff}) {
        out.Play(good.data(), good.size());
        ASSERT_TRUE(out.IsPlaying());
        EXPECT_NE(out.Play(bad->data(), bad->size()), 0u);
        EXPECT_FALSE(out.IsPlaying());
    }
    EXPECT_NE(out.Play(nullptr, 0), 0u);
    EXPECT_FALSE(out.IsPlaying());
}

TEST_F(SoundOutputTest, ADataChunkLongerThanTheImageIsCutToWhatIsThere) {
    auto data = PatternSamples(16, Samples(22050, 100), 4);
    auto image = MakeWav(22050, 16, data);
    image[40] = 0xFF;  // claims far more than follows
    image[41] = 0xFF;
    image.pop_back();  // and an odd byte: half a frame, never played
    out.Play(image.data(), image.size());
    WaitForEnd();
    auto played = Captured();
    EXPECT_EQ(CountOccurrences(played, data.data(), data.size() - 2), 1);
}

TEST_F(SoundOutputTest, PlaysFromManyThreadsAtOnce) {
    auto image = MakeWav(11025, 8, PatternSamples(8, 200, 1));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                SoundOutput::Token token = out.Play(image.data(), image.size());
                if ((i + t) % 3 == 0)
                    out.StopIfPlaying(token);
                if ((i + t) % 7 == 0)
                    out.Stop();
                out.IsPlaying();
            }
        });
    for (auto& th : threads)
        th.join();
    out.Stop();
    EXPECT_FALSE(out.IsPlaying());
}

// Without a device the program goes on silently and hears of it once.
struct NoDevice {
    const char* name;
    const char* driver;
    const char* variable;
    const char* value;
};
std::ostream& operator<<(std::ostream& os, const NoDevice& d) {
    return os << d.name;
}

class SoundOutputWithoutDevice : public ::testing::TestWithParam<NoDevice> {};

TEST_P(SoundOutputWithoutDevice, PlaysNothingAndSaysSoOnce) {
    const NoDevice& p = GetParam();
    ::setenv("SDL_AUDIODRIVER", p.driver, 1);
    ::setenv(p.variable, p.value, 1);
    SoundOutput& out = SoundOutput::Instance();
    auto image = MakeWav(22050, 16, PatternSamples(16, 2205, 1));
    EXPECT_NE(out.Play(image.data(), image.size()), 0u);
    EXPECT_FALSE(out.IsPlaying());
    EXPECT_TRUE(out.IsUnavailable());
    auto notice = out.TakeUnavailableNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_FALSE(notice->empty());
    EXPECT_FALSE(out.TakeUnavailableNotice().has_value());
    // Later plays and stops stay harmless, and silent.
    EXPECT_NE(out.Play(image.data(), image.size()), 0u);
    out.Stop();
    EXPECT_FALSE(out.IsPlaying());
    EXPECT_FALSE(out.TakeUnavailableNotice().has_value());
    out.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Drivers, SoundOutputWithoutDevice,
                         ::testing::Values(
                             // No sound server: the subsystem itself does not start.
                             NoDevice{"NoServer", "pulseaudio", "PULSE_SERVER",
                                      "unix:/nonexistent/pomuron-test/native"},
                             // The subsystem starts but the device cannot be opened.
                             NoDevice{"NoAlsaDevice", "alsa", "AUDIODEV", "pomuron_test_no_such_device"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

// Without the sound library itself the program goes on silently as well, and the notice names
// the library. In a process of its own: a library once loaded stays.
TEST(SoundOutputWithoutLibrary, PlaysNothingAndSaysWhichLibrary) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SoundOutput& out = SoundOutput::Instance();
            out.SetLibrary("libSDL2-pomuron-test-missing.so.0");
            auto image = MakeWav(22050, 16, PatternSamples(16, 2205, 1));
            const bool played = out.Play(image.data(), image.size()) != 0;
            const bool silent = !out.IsPlaying() && out.IsUnavailable();
            auto notice = out.TakeUnavailableNotice();
            std::fprintf(stderr, "%s\n", notice ? notice->c_str() : "no notice");
            std::exit(played && silent && notice ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "SDL2 cannot be loaded: libSDL2-pomuron-test-missing.so.0");
}
