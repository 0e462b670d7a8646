#include "platform/SoundLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A sine of frequencyHz at amplitude (1 = full scale) in the WAVE form of the width.
std::vector<std::uint8_t> Sine(double frequencyHz, double amplitude, int rateHz, double seconds, int bits) {
    const auto count = static_cast<std::size_t>(seconds * rateHz);
    std::vector<std::uint8_t> bytes;
    for (std::size_t k = 0; k < count; ++k) {
        const double x = amplitude * std::sin(2 * M_PI * frequencyHz * double(k) / rateHz);
        if (bits == 8) {
            bytes.push_back(static_cast<std::uint8_t>(std::lround(127 + 127 * x)));
        } else {
            const auto v = static_cast<std::int16_t>(std::lround(32767 * x));
            bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        }
    }
    return bytes;
}

PcmSamples Pcm(const std::vector<std::uint8_t>& bytes, int rateHz, int bits) {
    return {bytes.data(), bytes.size() / static_cast<std::size_t>(bits / 8), bits, rateHz};
}

// EBU R128's reference: a full-scale sine near 1 kHz reads -3.01 LUFS; 20 dB lower, -23.01.
TEST(SoundLevel, ASineReadsAsTheReferenceSaysIntegratedOrOverAShortSound) {
    struct Case {
        double amplitude, seconds;
        int rateHz, bits;
        bool integrated;
        double lufs, peakDbfs;
    };
    const Case cases[] = {
        {1.0, 2.0, 44100, 16, true, -3.01, 0.0},     {0.1, 2.0, 22050, 16, true, -23.01, -20.0},
        {0.1, 0.2, 44100, 16, false, -23.01, -20.0}, {1.0, 0.1, 11025, 16, false, -3.01, 0.0},
        {0.5, 1.0, 11025, 8, true, -9.03, -6.0},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = Sine(997, c.amplitude, c.rateHz, c.seconds, c.bits);
        SoundLevel level;
        ASSERT_FALSE(MeasureLevel(Pcm(bytes, c.rateHz, c.bits), level));
        EXPECT_EQ(level.integrated, c.integrated) << c.seconds;
        EXPECT_NEAR(level.loudnessLufs, c.lufs, 0.15) << c.amplitude << " " << c.seconds << " " << c.rateHz;
        // Eight bits round a sample by up to half of 1/127.
        EXPECT_NEAR(level.peakDbfs, c.peakDbfs, c.bits == 8 ? 0.3 : 0.1) << c.amplitude;
    }
    SoundLevel silence;
    const std::vector<std::uint8_t> zeros(2000, 0);
    ASSERT_FALSE(MeasureLevel(Pcm(zeros, 22050, 16), silence));
    EXPECT_TRUE(std::isinf(silence.loudnessLufs) && silence.loudnessLufs < 0);
    EXPECT_EQ(LevellingGainDb(silence, -16), 0);
}

TEST(SoundLevel, TheGainReachesTheTargetOrStopsWhereThePeakWouldClip) {
    for (int bits : {8, 16}) {
        const std::vector<std::uint8_t> bytes = Sine(997, 0.1, 22050, 1.0, bits);
        const PcmSamples pcm = Pcm(bytes, 22050, bits);
        SoundLevel level;
        ASSERT_FALSE(MeasureLevel(pcm, level));
        EXPECT_NEAR(LevellingGainDb(level, -16), -16 - level.loudnessLufs, 1e-9);
        // 0 LUFS asks more than the 20 dB a tenth of full scale has to spare.
        const double most = LevellingGainDb(level, 0);
        EXPECT_NEAR(most, 20, bits == 8 ? 0.3 : 0.1) << bits;
        std::vector<std::uint8_t> louder;
        ApplyGain(pcm, most, louder);
        ASSERT_EQ(louder.size(), bytes.size());
        SoundLevel after;
        ASSERT_FALSE(MeasureLevel(Pcm(louder, 22050, bits), after));
        EXPECT_NEAR(after.loudnessLufs, level.loudnessLufs + most, bits == 8 ? 0.3 : 0.1) << bits;
        // A scaled copy, never a saturated one: the peak stays within the width's range either way.
        EXPECT_GE(after.headroomDb, 0) << bits;
        EXPECT_LT(after.headroomDb, bits == 8 ? 0.3 : 0.1) << bits;
    }
}

}  // namespace
