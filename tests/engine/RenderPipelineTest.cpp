#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>

#include "WaveTestSupport.h"
#include "engine/RenderPipeline.h"
#include "support/KanaText.h"

using namespace wavetest;

namespace {

// The new-document parameters, for a text of n kana at 250 ms each.
RenderParams Params(const std::string& utf8, int kana, std::uint32_t seed = 1) {
    RenderParams p;
    p.text = Sjis(utf8);
    p.lengthSeconds = kana * 250 * 0.001;
    p.seed = seed;
    return p;
}

int Peak(const WaveBuffer& wave, int from, int to) {
    int peak = 0;
    for (int i = from; i < to; ++i)
        peak = std::max(peak, std::abs(SampleAt(wave, i)));
    return peak;
}

TEST(RenderSound, RendersAWholeImage) {
    WaveBuffer wave;
    std::atomic<int> progress{0};
    RenderParams p = Params("かきくけこ", 5);
    p.progress = &progress;
    RenderOutcome outcome = RenderSound(p, wave);
    ASSERT_EQ(outcome.status, RenderStatus::Complete);
    EXPECT_TRUE(outcome.readWhole);
    EXPECT_EQ(wave.SampleRate(), 44100);
    EXPECT_EQ(wave.BytesPerSample(), 2);
    EXPECT_EQ(wave.SampleCount(), 55125);
    EXPECT_EQ(wave.ImageSize(), 44 + 2 * 55125);
    EXPECT_EQ(wave.SamplesLeft(), 0);
    EXPECT_EQ(progress.load(), 99);
    // Loud (the level curve is normalised to full volume, and か's ramp overshoots), and loud
    // in every fifth of the sound: each kana sounds.
    for (int k = 0; k < 5; ++k)
        EXPECT_GT(Peak(wave, k * 11025, (k + 1) * 11025), 20000) << "kana " << k;
}

TEST(RenderSound, EightBitAtTheLowestRate) {
    WaveBuffer wave;
    RenderParams p = Params("ぽん", 0);
    p.lengthSeconds = 300 * 0.001;
    p.rateIndex = 0;
    p.bytesPerSample = 1;
    ASSERT_EQ(RenderSound(p, wave).status, RenderStatus::Complete);
    EXPECT_EQ(wave.SampleRate(), 11025);
    EXPECT_EQ(wave.SampleCount(), 3307);
    EXPECT_EQ(wave.ImageSize(), 3351);
}

TEST(RenderSound, TextsThatMakeNoSound) {
    struct Case {
        std::string text;
        RenderStatus status;
    };
    const Case cases[] = {
        {"", RenderStatus::EmptyText},
        {std::string("\0\x82\xa9", 3), RenderStatus::EmptyText},  // read up to the NUL
        {Sjis("かa"), RenderStatus::NotDecodable},
        {Sjis("漢字"), RenderStatus::NotDecodable},
        {"\x82", RenderStatus::NotDecodable},
    };
    for (const Case& c : cases) {
        // The buffer, holding an older image, stays exactly as it was.
        WaveBuffer wave;
        wave.Configure(0.01, 1, 1, 1.0);
        wave.CreateImage();
        const std::uint8_t* image = wave.Image();
        RenderParams p;
        p.text = c.text;
        p.lengthSeconds = 1.0;
        RenderOutcome outcome = RenderSound(p, wave);
        EXPECT_EQ(outcome.status, c.status) << c.text;
        EXPECT_EQ(wave.Image(), image);
        EXPECT_EQ(wave.SampleRate(), 22050);
        EXPECT_EQ(wave.SamplesLeft(), wave.SampleCount());
    }
}

// Settings that the controls never produce, from a document file: refused with a reason
// before anything is allocated.
TEST(RenderSound, RefusesWhatNoControlCanAskFor) {
    struct Case {
        int bytesPerSample;
        double seconds;
        const char* reasonPart;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 1.0, "sample width"},
        {3, 1.0, "sample width"},
        {-1, 1.0, "sample width"},
        {2, -0.001, "negative"},
        {2, -2147483.648, "negative"},
        {2, nan, "negative"},
        {1, 600.001, "600"},
        {2, 2147483.647, "600"},
        {2, std::numeric_limits<double>::infinity(), "600"},
    };
    for (const Case& c : cases) {
        WaveBuffer wave;
        RenderParams p = Params("か", 1);
        p.bytesPerSample = c.bytesPerSample;
        p.lengthSeconds = c.seconds;
        RenderOutcome outcome = RenderSound(p, wave);
        EXPECT_EQ(outcome.status, RenderStatus::Refused)
            << c.bytesPerSample << " bytes, " << c.seconds << " s";
        EXPECT_NE(outcome.reason.find(c.reasonPart), std::string::npos) << outcome.reason;
        EXPECT_EQ(outcome.reason.find('\n'), std::string::npos);
        EXPECT_EQ(wave.Image(), nullptr);
        EXPECT_EQ(wave.SampleCount(), 0);
    }
}

TEST(RenderSound, TheLongestSoundIsRendered) {
    WaveBuffer wave;
    RenderParams p = Params("ぱ", 1);
    p.lengthSeconds = 600.0;
    p.rateIndex = 0;
    p.bytesPerSample = 1;
    ASSERT_EQ(RenderSound(p, wave).status, RenderStatus::Complete);
    EXPECT_EQ(wave.SampleCount(), 6615000);
}

TEST(RenderSound, ZeroLengthGivesAHeaderOnly) {
    WaveBuffer wave;
    RenderParams p = Params("かか", 0);
    ASSERT_EQ(RenderSound(p, wave).status, RenderStatus::Complete);
    EXPECT_EQ(wave.ImageSize(), 44);
    EXPECT_EQ(wave.SampleCount(), 0);
}

TEST(RenderSound, VolumeZeroIsSilenceOfFullLength) {
    for (int bytes : {1, 2}) {
        WaveBuffer wave;
        RenderParams p = Params("さしゃ", 2);
        p.bytesPerSample = bytes;
        p.volumeFactor = 0.0;
        ASSERT_EQ(RenderSound(p, wave).status, RenderStatus::Complete);
        ASSERT_EQ(wave.SampleCount(), 22050);
        for (int i = 0; i < wave.SampleCount(); ++i)
            ASSERT_EQ(SampleAt(wave, i), bytes == 1 ? 127 : 0) << i;
    }
}

// The reading machine rejects these part-way: the sound of what was read, then silence.
TEST(RenderSound, ARejectionPartWayRendersSilenceAfterIt) {
    WaveBuffer wave;
    RenderOutcome outcome = RenderSound(Params("ーか", 2), wave);
    ASSERT_EQ(outcome.status, RenderStatus::Complete);
    EXPECT_FALSE(outcome.readWhole);
    ASSERT_EQ(wave.SampleCount(), 22050);
    EXPECT_EQ(Peak(wave, 0, 22050), 0);

    // かっー stops at ー, the third of three kana.
    WaveBuffer partial;
    outcome = RenderSound(Params("かっー", 3), partial);
    ASSERT_EQ(outcome.status, RenderStatus::Complete);
    EXPECT_FALSE(outcome.readWhole);
    ASSERT_EQ(partial.SampleCount(), 33075);
    EXPECT_GT(Peak(partial, 0, 11025), 20000);
    EXPECT_EQ(Peak(partial, 11100, 33075), 0);
}

TEST(RenderSound, CancelledWhenTheJobIsNoLongerCurrent) {
    int jobA = 0, jobB = 0;
    const void* identity = &jobA;
    std::atomic<const void*> current{&jobB};
    std::atomic<int> progress{-1};
    WaveBuffer wave;
    RenderParams p = Params("かきく", 3);
    p.ownJob = &identity;
    p.currentJob = &current;
    p.progress = &progress;
    EXPECT_EQ(RenderSound(p, wave).status, RenderStatus::Cancelled);
    EXPECT_NE(wave.Image(), nullptr);
    EXPECT_EQ(wave.SamplesLeft(), wave.SampleCount());
    EXPECT_EQ(progress.load(), -1);

    current.store(&jobA);
    EXPECT_EQ(RenderSound(p, wave).status, RenderStatus::Complete);
}

// The same seed and settings give the same bytes; another seed changes the noisy kinds.
TEST(RenderSound, ASeedReproducesTheSound) {
    const char* texts[] = {"さざしゃじゃだ", "かたはばぎゃ", "あいうえおなまやらわ", "ぱぴぷぺぽ"};
    for (const char* text : texts) {
        WaveBuffer first, second, other;
        ASSERT_EQ(RenderSound(Params(text, 5, 1234), first).status, RenderStatus::Complete);
        ASSERT_EQ(RenderSound(Params(text, 5, 1234), second).status, RenderStatus::Complete);
        EXPECT_EQ(FirstDifference(Bytes(first), Bytes(second), 2, 44100), "") << text;
        ASSERT_EQ(RenderSound(Params(text, 5, 1235), other).status, RenderStatus::Complete);
        bool noisy = std::string(text) != "あいうえおなまやらわ" && std::string(text) != "ぱぴぷぺぽ";
        EXPECT_EQ(Bytes(first) != Bytes(other), noisy) << text;
    }
}

// The curves handed out are those the samples were made from; asking for them changes no byte.
TEST(RenderSound, HandsOutTheCurvesItRendered) {
    RenderParams p = Params("かい", 2);
    p.volumeFactor = 0.6;
    WaveBuffer plain, watched;
    SoundCurves curves;
    ASSERT_EQ(RenderSound(p, plain).status, RenderStatus::Complete);
    ASSERT_EQ(RenderSound(p, watched, &curves).status, RenderStatus::Complete);
    EXPECT_EQ(FirstDifference(Bytes(plain), Bytes(watched), 2, 44100), "");

    // かい: the level is flat (a run of one), normalised to the volume; the pitch glides from
    // 1320 Hz to 1980 Hz at the middle and holds.
    EXPECT_DOUBLE_EQ(curves.amplitude.Point(0), 0.6);
    EXPECT_DOUBLE_EQ(curves.amplitude.Point(9999), 0.6);
    EXPECT_DOUBLE_EQ(curves.pitch.Point(0), 1320.0);
    EXPECT_DOUBLE_EQ(curves.pitch.Point(7500), 1980.0);
    EXPECT_DOUBLE_EQ(curves.waveform.Point(5000), 11.0);
    EXPECT_DOUBLE_EQ(curves.onset.Point(0), 1.0);

    // A text that makes no sound leaves them as they were.
    SoundCurves untouched;
    p.text = Sjis("かa");
    EXPECT_EQ(RenderSound(p, watched, &untouched).status, RenderStatus::NotDecodable);
    EXPECT_EQ(untouched.pitch.Point(0), 0.0);
}

}  // namespace
