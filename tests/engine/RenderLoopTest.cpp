#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "WaveTestSupport.h"
#include "engine/Oscillator.h"
#include "engine/RenderLoop.h"
#include "engine/SoundCurves.h"
#include "engine/WaveBuffer.h"

using namespace wavetest;

namespace {

constexpr int kPoints = 10000;

// Four curves as the readers would leave them, each constant unless a test draws on it.
struct Curves : SoundCurves {
    Curves(double hz, double level, double waveValue) {
        pitch.FillLine(0.0, 1.0, hz, hz);
        amplitude.FillLine(0.0, 1.0, level, level);
        waveform.FillLine(0.0, 1.0, waveValue, waveValue);
    }
};

struct Format {
    double seconds = 0.05;
    int rateIndex = 2;
    int bytesPerSample = 2;
    double volume = 1.0;
};

int RenderCurves(WaveBuffer& wave, Curves& c, const JobWatch& watch = {},
                 std::atomic<int>* progress = nullptr, std::uint32_t seed = 1) {
    return Render(wave, c, watch, progress, seed);
}

int RenderInto(WaveBuffer& wave, Curves& c, const Format& f, std::uint32_t seed = 1) {
    wave.Configure(f.seconds, f.rateIndex, f.bytesPerSample, f.volume);
    EXPECT_EQ(wave.CreateImage(), 1);
    return RenderCurves(wave, c, {}, nullptr, seed);
}

int SamplesWritten(const WaveBuffer& wave) {
    return wave.SampleCount() - wave.SamplesLeft();
}

// The samples as a plain reading of the loop gives them for constant curves: the point read
// by sample i is trunc(9999 * i / N); the oscillator gets Sample, then Advance.
std::vector<std::uint8_t> Reference(int kind, double hz, double level, int n, int rateHz, std::uint32_t seed,
                                    int bytesPerSample = 2) {
    Oscillator o(seed);
    WaveBuffer wave;
    wave.Configure((n + 0.5) / rateHz, rateHz == 44100 ? 2 : rateHz == 22050 ? 1 : 0, bytesPerSample, 1.0);
    wave.CreateImage();
    for (int i = 0; i < n; ++i) {
        double s = Sample(o, kind) * level;
        Advance(o, kind, hz, 1.0 / rateHz);
        wave.PutSample(s);
    }
    return std::vector<std::uint8_t>(wave.Image() + 44, wave.Image() + wave.ImageSize());
}

std::vector<std::uint8_t> Data(const WaveBuffer& wave) {
    return std::vector<std::uint8_t>(wave.Image() + 44, wave.Image() + wave.ImageSize());
}

struct KindCase {
    double waveValue;
    int kind;
};

// The waveform value selects the kind as trunc(value) / 10; the amplitude is normalised to the
// volume factor; every sample is one Sample and one Advance of the oscillator.
TEST(Render, FollowsTheOscillatorSampleBySample) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const KindCase cases[] = {{51, 5},   {9.0, 0},  {301, 30}, {11, 1}, {121, 12},  {131, 13},
                              {161, 16}, {241, 24}, {275, 27}, {-5, 0}, {1e12, -1}, {nan, -1}};
    for (const KindCase& c : cases) {
        Curves curves(700.0, 0.8, c.waveValue);
        WaveBuffer wave;
        Format f;
        f.volume = 0.5;
        ASSERT_EQ(RenderInto(wave, curves, f, 77), 1);
        std::vector<std::uint8_t> expected = Reference(c.kind, 700.0, 0.5, wave.SampleCount(), 44100, 77);
        std::string difference = FirstDifference(expected, Data(wave), 2, 44100);
        EXPECT_EQ(difference, "") << "waveform value " << c.waveValue << " should play kind " << c.kind;
    }
}

// The sine kinds are made a block of samples at a time: every sample still as the oscillator
// gives it, at both widths, for a loudness that saturates, a step that wraps several cycles at once
// and a length that ends inside a block and between a pair.
TEST(Render, SineKindsFollowTheOscillatorAcrossBlocks) {
    struct Case {
        double waveValue;
        int kind;
        double hz, volume;
    };
    // A volume factor above 1 saturates the samples.
    const Case cases[] = {
        {141, 14, 700.0, 0.5}, {301, 30, 700.0, 1.7}, {141, 14, 3.3e5, 1.0}, {301, 30, 1234.5, 1.7}};
    for (int bytes : {1, 2}) {
        for (const Case& c : cases) {
            Curves curves(c.hz, 0.9, c.waveValue);
            WaveBuffer wave;
            Format f;
            // More samples than points: runs of many samples, odd in length.
            f.seconds = 22051.5 / 44100;
            f.bytesPerSample = bytes;
            f.volume = c.volume;
            ASSERT_EQ(RenderInto(wave, curves, f, 5), 1);
            ASSERT_EQ(wave.SampleCount(), 22051);
            std::vector<std::uint8_t> expected =
                Reference(c.kind, c.hz, c.volume, wave.SampleCount(), 44100, 5, bytes);
            EXPECT_EQ(FirstDifference(expected, Data(wave), bytes, 44100), "")
                << "kind " << c.kind << " at " << c.hz << " Hz, " << bytes << " bytes";
        }
    }
}

TEST(Render, NormalisesOnlyTheAmplitudeCurve) {
    Curves c(500.0, 0.0, 301);
    c.amplitude.FillLine(0.0, 1.0, 0.0, 4.0);
    c.onset.SetPoint(0.5, 1.0);
    WaveBuffer wave;
    Format f;
    f.volume = 0.25;
    ASSERT_EQ(RenderInto(wave, c, f), 1);
    EXPECT_DOUBLE_EQ(c.amplitude.Point(kPoints - 1), 0.25);
    EXPECT_DOUBLE_EQ(c.amplitude.Point(5000), 4.0 * 5000 / 9999 / 4.0 * 0.25);
    EXPECT_EQ(c.pitch.Point(123), 500.0);
    EXPECT_EQ(c.waveform.Point(9999), 301.0);
    EXPECT_EQ(c.onset.Point(4999), 1.0);
    // The peak a listener hears stays at the volume: about a quarter of full scale.
    int peak = 0;
    for (int i = 0; i < wave.SampleCount(); ++i)
        peak = std::max(peak, std::abs(SampleAt(wave, i)));
    EXPECT_LE(peak, 32767 / 4 + 1);
    EXPECT_GT(peak, 32767 / 4 - 400);
}

TEST(Render, SilenceForVolumeZeroAndForACurveWithoutLevel) {
    for (int bytes : {1, 2}) {
        const int silence = bytes == 1 ? 127 : 0;
        Curves loud(440.0, 1.0, 11);
        Format zeroVolume;
        zeroVolume.bytesPerSample = bytes;
        zeroVolume.volume = 0.0;
        Curves quiet(440.0, 0.0, 11);
        Format normal;
        normal.bytesPerSample = bytes;
        WaveBuffer a, b;
        ASSERT_EQ(RenderInto(a, loud, zeroVolume), 1);
        ASSERT_EQ(RenderInto(b, quiet, normal), 1);
        for (int i = 0; i < a.SampleCount(); ++i) {
            ASSERT_EQ(SampleAt(a, i), silence) << "volume 0, sample " << i;
            ASSERT_EQ(SampleAt(b, i), silence) << "no level, sample " << i;
        }
    }
}

TEST(Render, NoSamples) {
    Curves c(440.0, 1.0, 1);
    WaveBuffer wave;
    std::atomic<int> progress{77};
    wave.Configure(0.0, 2, 2, 1.0);
    wave.CreateImage();
    EXPECT_EQ(RenderCurves(wave, c, {}, &progress), 1);
    EXPECT_EQ(progress.load(), 77);
}

TEST(Render, CancelledBeforeTheFirstSample) {
    Curves c(440.0, 1.0, 1);
    int jobA = 0, jobB = 0;
    const void* identity = &jobA;
    std::atomic<const void*> current{&jobB};
    std::atomic<int> progress{77};
    WaveBuffer wave;
    wave.Configure(0.5, 2, 2, 1.0);
    wave.CreateImage();
    EXPECT_EQ(RenderCurves(wave, c, {&identity, &current}, &progress), 0);
    EXPECT_EQ(SamplesWritten(wave), 0);
    EXPECT_EQ(progress.load(), 77);
    EXPECT_NE(wave.Image(), nullptr);  // stays allocated until the job goes
}

TEST(Render, AWatchThatIsHalfSetOrStillCurrentNeverCancels) {
    int jobA = 0, jobB = 0;
    const void* identity = &jobA;
    std::atomic<const void*> other{&jobB};
    std::atomic<const void*> same{&jobA};
    for (JobWatch w : {JobWatch{nullptr, &other}, JobWatch{&identity, nullptr}, JobWatch{&identity, &same}}) {
        Curves c(440.0, 1.0, 1);
        WaveBuffer wave;
        wave.Configure(0.05, 2, 2, 1.0);
        wave.CreateImage();
        EXPECT_EQ(RenderCurves(wave, c, w), 1);
        EXPECT_EQ(wave.SamplesLeft(), 0);
    }
}

// The document moves on while the job renders: the loop sees it within a sample or so.
TEST(Render, CancelledWhileRendering) {
    Curves c(440.0, 1.0, 21);
    int jobA = 0, jobB = 0;
    const void* identity = &jobA;
    std::atomic<const void*> current{&jobA};
    std::atomic<int> progress{0};
    WaveBuffer wave;
    wave.Configure(600.0, 2, 2, 1.0);  // 26 million samples: far longer than the test waits
    ASSERT_EQ(wave.CreateImage(), 1);
    std::thread document([&] {
        while (progress.load() < 2)
            std::this_thread::yield();
        current.store(&jobB);
    });
    int result = RenderCurves(wave, c, {&identity, &current}, &progress);
    document.join();
    EXPECT_EQ(result, 0);
    EXPECT_GT(SamplesWritten(wave), 0);
    EXPECT_LT(SamplesWritten(wave), wave.SampleCount());
    int last = progress.load();
    EXPECT_GE(last, 2);
    EXPECT_LT(last, 99);
    // The percentage is stored before the first sample it counts; a cancel seen at that very
    // sample leaves it one sample ahead of the last one written.
    const auto percentOf = [&](int i) {
        return static_cast<int>(static_cast<long long>(i) * 100 / wave.SampleCount());
    };
    const int written = SamplesWritten(wave);
    EXPECT_TRUE(last == percentOf(written - 1) || last == percentOf(written))
        << last << "% after " << written << " samples";
}

// The last stored value is (N - 1) * 100 / N: never 100, whatever the sample count.
TEST(Render, ProgressEndsBelowOneHundred) {
    std::vector<int> counts;
    for (int n = 1; n <= 1200; ++n)
        counts.push_back(n);
    for (int n : {4409, 4410, 4411, 44099, 44100, 44101, 100000, 123457})
        counts.push_back(n);
    for (int n : counts) {
        Curves c(440.0, 1.0, 1);
        std::atomic<int> progress{-1};
        WaveBuffer wave;
        wave.Configure((n + 0.5) / 11025.0, 0, 1, 1.0);
        ASSERT_EQ(wave.SampleCount(), n);
        wave.CreateImage();
        RenderCurves(wave, c, {}, &progress);
        ASSERT_EQ(progress.load(), static_cast<int>(static_cast<long long>(n - 1) * 100 / n))
            << n << " samples";
    }
}

// Renders kind 0 (a triangle with a 0.02 s fade-in: 0 on the sample of a reset) with an
// onset marker of the given value at point k; k < 0 for none.
std::vector<std::uint8_t> WithMarker(int k, double value, const Format& f) {
    Curves c(100.0, 1.0, 1);
    if (k >= 0)
        c.onset.FillPoints(k, k, value);
    WaveBuffer wave;
    EXPECT_EQ(RenderInto(wave, c, f), 1);
    return Bytes(wave);
}

int PointRead(int i, int n) {
    return static_cast<int>(9999.0 * (static_cast<double>(i) / n));
}

TEST(Render, OnsetValuesThatReset) {
    struct Case {
        double value;
        bool resets;
    };
    const Case cases[] = {{1.0, true},  {1.5, true},  {0.9, true},   {1.89, true}, {0.5, false},
                          {0.0, false}, {2.0, false}, {0.89, false}, {1.9, false}, {-1.0, false}};
    Format f;
    f.seconds = 1.0;
    const int n = 44100;
    std::vector<std::uint8_t> none = WithMarker(-1, 0.0, f);
    for (const Case& c : cases) {
        std::vector<std::uint8_t> marked = WithMarker(5000, c.value, f);
        if (!c.resets) {
            EXPECT_EQ(FirstDifference(none, marked, 2, 44100), "") << "value " << c.value;
            continue;
        }
        // Every sample that reads the marker point resets: its envelope is back at 0 each time.
        int first = -1, count = 0;
        for (int i = 0; i < n; ++i) {
            if (PointRead(i, n) != 5000)
                continue;
            if (first < 0)
                first = i;
            ++count;
            EXPECT_EQ(SampleAt(marked.data(), 2, i), 0) << "value " << c.value << ", sample " << i;
        }
        EXPECT_GE(count, 4);
        EXPECT_NE(SampleAt(none.data(), 2, first), 0);
        EXPECT_EQ(FirstDifference(none, marked, 2, 44100).rfind("sample " + std::to_string(first) + " ", 0),
                  0u)
            << "value " << c.value;
    }
}

// With fewer samples than points most points are never read; a marker there still resets the
// oscillator, at the first sample past it, exactly as if it lay on the point that sample reads.
TEST(Render, OnsetsBetweenTheReadPointsAreNeverSkipped) {
    Format f;
    f.seconds = 0.1;
    f.rateIndex = 0;  // 1102 samples over 10000 points
    const int n = 1102;
    std::vector<std::uint8_t> none = WithMarker(-1, 0.0, f);
    int skippedSeen = 0;
    for (int k = 1; k < kPoints; k += 7) {
        int first = 0;
        while (first < n && PointRead(first, n) < k)
            ++first;
        std::vector<std::uint8_t> marked = WithMarker(k, 1.0, f);
        if (first == n) {  // beyond the last point read: no sample follows it
            EXPECT_EQ(FirstDifference(none, marked, 2, 11025), "") << "marker at " << k;
            continue;
        }
        const int read = PointRead(first, n);
        if (read != k)
            ++skippedSeen;
        ASSERT_EQ(SampleAt(marked.data(), 2, first), 0) << "marker at point " << k << ", sample " << first;
        for (int i = 0; i < first; ++i)
            ASSERT_EQ(SampleAt(marked.data(), 2, i), SampleAt(none.data(), 2, i)) << "marker at " << k;
        if (read != k) {
            ASSERT_EQ(FirstDifference(WithMarker(read, 1.0, f), marked, 2, 11025), "") << "marker at " << k;
        }
    }
    EXPECT_GT(skippedSeen, 1000);
}

// Curves with something at every turn the loop takes: level and frequency ramps between flat
// stretches, kinds that read the wrap flag and the grain travel right after kinds that do not,
// kinds without a recipe, a frequency that wraps many cycles a sample, and markers alone, side
// by side, on the last points and next to values that are no marker.
void DrawBusy(SoundCurves& c) {
    c.amplitude.FillLine(0.0, 0.3, 0.2, 1.0);
    c.amplitude.FillLine(0.3, 0.5, 1.0, 1.0);
    c.amplitude.FillLine(0.5, 0.6, 1.0, 0.0);
    c.amplitude.FillLine(0.62, 1.0, 0.8, 0.8);
    c.pitch.FillLine(0.0, 0.25, 440.0, 440.0);
    c.pitch.FillLine(0.25, 0.4, 440.0, 880.0);
    c.pitch.FillLine(0.4, 0.7, 660.0, 660.0);
    c.pitch.FillLine(0.7, 0.72, 1e6, 1e6);
    c.pitch.FillLine(0.72, 1.0, 220.0, 220.0);
    const double kinds[][2] = {{0.0, 141}, {0.1, 21},   {0.2, 131},  {0.3, 1},    {0.35, 101}, {0.45, 31},
                               {0.5, 275}, {0.55, 161}, {0.6, 1e12}, {0.62, 241}, {0.8, 81},   {0.9, 121}};
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        const double to = k + 1 < std::size(kinds) ? kinds[k + 1][0] : 1.0;
        c.waveform.FillLine(kinds[k][0], to, kinds[k][1], kinds[k][1]);
    }
    for (int point : {0, 1, 2, 777, 778, 3000, 5000, 5001, 7142, 9998, 9999})
        c.onset.FillPoints(point, point, 1.0);
    c.onset.FillPoints(4000, 4000, 0.5);
    c.onset.FillPoints(6000, 6000, 1.5);
}

// Whatever the sample count, fewer samples than points or more, on an exact crossing of a
// point or beside one, the loop writes what a plain reading of the curves gives.
TEST(Render, MatchesAPlainReadingAtAnySampleCount) {
    const int counts[] = {1,     2,     3,     100,   1102,  5000,  9997,  9998,  9999,  10000,
                          10001, 12345, 19997, 19998, 19999, 20000, 29997, 44100, 55125, 99990};
    for (int bytes : {1, 2}) {
        for (int n : counts) {
            SoundCurves fastCurves, plainCurves;
            DrawBusy(fastCurves);
            DrawBusy(plainCurves);
            WaveBuffer fast, plain;
            for (WaveBuffer* w : {&fast, &plain}) {
                w->Configure((n + 0.5) / 11025.0, 0, bytes, 0.7);
                ASSERT_EQ(w->SampleCount(), n);
                ASSERT_EQ(w->CreateImage(), 1);
            }
            ASSERT_EQ(Render(fast, fastCurves, {}, nullptr, 9), 1);
            PlainRender(plainCurves, plain, 9);
            ASSERT_EQ(FirstDifference(Bytes(plain), Bytes(fast), bytes, 11025), "")
                << n << " samples, " << bytes;
        }
    }
}

TEST(Render, SameSeedSameBytesOtherSeedOtherNoise) {
    auto render = [](std::uint32_t seed) {
        Curves c(900.0, 1.0, 21);  // held noise
        WaveBuffer wave;
        RenderInto(wave, c, Format{}, seed);
        return Bytes(wave);
    };
    EXPECT_EQ(FirstDifference(render(5), render(5), 2, 44100), "");
    EXPECT_NE(render(5), render(6));
}

}  // namespace
