/*
 * Checks the WAVE image that a WaveBuffer builds, byte by byte, from its header to its last
 * sample. The cases follow the order the buffer needs: Configure fixes length, rate and depth,
 * CreateImage allocates and fills the header, PutSample appends, and Reset drops the image so that
 * the same object can be configured again. Expected sizes and stored values are written out as
 * numbers instead of being recomputed. The remaining cases cover full or absent images, lengths
 * and depths that cannot be used, and the trace text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "WaveTestSupport.h"
#include "engine/WaveBuffer.h"
#include "support/OutputCapture.h"

using namespace wavetest;

namespace {

// Rate indexes 0, 1 and 2 select 11025, 22050 and 44100 Hz; the rows with 3 and -1 expect 11025.
// Sample counts are cut, not rounded: 0.3 s at 11025 Hz is 3307.5 samples, expected as 3307.
struct LayoutCase {
    double seconds;
    int rateIndex;
    int bytesPerSample;
    int sampleRate;
    int sampleCount;
};

TEST(WaveBuffer, HeaderLayout) {
    const LayoutCase cases[] = {
        {1.0, 1, 2, 22050, 22050}, {0.3, 0, 1, 11025, 3307}, {0.3, 2, 2, 44100, 13230},
        {0.1, 0, 1, 11025, 1102},  {0.5, 3, 2, 11025, 5512}, {0.5, -1, 1, 11025, 5512},
        {0.0, 2, 2, 44100, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, rate index " << c.rateIndex << ", "
                                        << c.bytesPerSample << " bytes");
        WaveBuffer wave;
        wave.Configure(c.seconds, c.rateIndex, c.bytesPerSample, 1.0);
        // The checks below read through the image pointer, so a failure here must end the test.
        // The size is asserted for the same reason before the header is read.
        ASSERT_EQ(wave.CreateImage(), 1);
        const int dataSize = c.sampleCount * c.bytesPerSample;
        EXPECT_EQ(wave.SampleRate(), c.sampleRate);
        EXPECT_EQ(wave.SampleCount(), c.sampleCount);
        ASSERT_EQ(wave.ImageSize(), 44 + dataSize);
        const std::uint8_t* h = wave.Image();
        EXPECT_EQ(std::memcmp(h, "RIFF", 4), 0);
        // The RIFF size leaves out its own tag and size field, 8 bytes: 44 + data - 8 = data + 36.
        EXPECT_EQ(Le32(h + 4), static_cast<std::uint32_t>(dataSize + 36));
        EXPECT_EQ(std::memcmp(h + 8, "WAVEfmt ", 8), 0);
        // A 16-byte format block, then format tag 1 for PCM and one channel. With one channel the
        // block size at offset 32 equals the bytes per sample, and the byte rate at 28 is the
        // sample rate times that.
        EXPECT_EQ(Le32(h + 16), 16u);
        EXPECT_EQ(Le16(h + 20), 1);
        EXPECT_EQ(Le16(h + 22), 1);
        EXPECT_EQ(Le32(h + 24), static_cast<std::uint32_t>(c.sampleRate));
        EXPECT_EQ(Le32(h + 28), static_cast<std::uint32_t>(c.sampleRate * c.bytesPerSample));
        EXPECT_EQ(Le16(h + 32), c.bytesPerSample);
        EXPECT_EQ(Le16(h + 34), c.bytesPerSample * 8);
        EXPECT_EQ(std::memcmp(h + 36, "data", 4), 0);
        EXPECT_EQ(Le32(h + 40), static_cast<std::uint32_t>(dataSize));
    }
}

TEST(WaveBuffer, TheExampleSizes) {
    WaveBuffer wave;
    wave.Configure(1.0, 1, 2, 1.0);
    wave.CreateImage();
    // 22050 samples of 2 bytes are 44100 bytes, plus the 44-byte header; the RIFF size is 8 less.
    EXPECT_EQ(wave.ImageSize(), 44144);
    EXPECT_EQ(Le32(wave.Image() + 4), 44136u);
    // 8-bit with an odd count: no pad byte after the data.
    wave.Reset();
    wave.Configure(0.3, 0, 1, 1.0);
    wave.CreateImage();
    EXPECT_EQ(wave.ImageSize(), 3351);
    EXPECT_EQ(Le32(wave.Image() + 40), 3307u);
}

// Both depths store one scaled value v: 0.5 gives v = 16383, kept as it is in 16 bits and as 16383
// / 256 + 127 = 190 in 8 bits.
struct EncodingCase {
    double x;
    int stored8;
    int stored16;
};

// The stored values, with samples saturating at full scale instead of wrapping around.
TEST(WaveBuffer, SampleEncoding) {
    const double inf = std::numeric_limits<double>::infinity();
    const EncodingCase cases[] = {
        {0.0, 127, 0},
        {-0.0, 127, 0},
        {0.5, 190, 16383},
        {-0.5, 64, -16383},
        {1.0, 254, 32767},
        {-1.0, 0, -32767},
        {1.2, 254, 32767},
        {-1.2, 0, -32767},
        {1e300, 254, 32767},
        {-1e300, 0, -32767},
        {0.999999, 254, 32766},
        {1.5 / 32767.0, 127, 1},
        {-255.5 / 32767.0, 127, -255},  // v / 256 truncates toward zero
        {-256.5 / 32767.0, 126, -256},
        {256.5 / 32767.0, 128, 256},
        {std::numeric_limits<double>::quiet_NaN(), 127, 0},
        {inf, 127, 0},
        {-inf, 127, 0},
        {std::numeric_limits<double>::denorm_min(), 127, 0},
    };
    WaveBuffer eight, sixteen;
    const int n = static_cast<int>(std::size(cases));
    // The extra nanosecond is about 0.00001 of a sample. It keeps the truncated product at n if n
    // / 11025 * 11025 rounds to just below n, which would leave one sample too few.
    eight.Configure(n / 11025.0 + 1e-9, 0, 1, 1.0);
    sixteen.Configure(n / 11025.0 + 1e-9, 0, 2, 1.0);
    ASSERT_EQ(eight.CreateImage(), 1);
    ASSERT_EQ(sixteen.CreateImage(), 1);
    ASSERT_EQ(eight.SampleCount(), n);
    for (const EncodingCase& c : cases) {
        eight.PutSample(c.x);
        sixteen.PutSample(c.x);
    }
    EXPECT_EQ(eight.SamplesLeft(), 0);
    EXPECT_EQ(sixteen.SamplesLeft(), 0);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(SampleAt(eight, i), cases[i].stored8) << "x = " << cases[i].x;
        EXPECT_EQ(SampleAt(sixteen, i), cases[i].stored16) << "x = " << cases[i].x;
    }
    // Little-endian words: -16383 is 01 C0.
    EXPECT_EQ(sixteen.Image()[44 + 2 * 3], 0x01);
    // Index 3 is the -0.5 row, so its low byte is at 44 + 6 = 50 and this high byte at 51.
    EXPECT_EQ(sixteen.Image()[44 + 2 * 3 + 1], 0xC0);
}

TEST(WaveBuffer, NeverWritesPastTheImage) {
    WaveBuffer wave;
    wave.Configure(2 / 11025.0 + 1e-9, 0, 2, 1.0);
    ASSERT_EQ(wave.CreateImage(), 1);
    ASSERT_EQ(wave.SampleCount(), 2);
    // Five samples go into room for two. The surplus is dropped: the count left stays at 0 instead
    // of going negative, and the size stays 44 + 2 * 2 = 48.
    for (int i = 0; i < 5; ++i)
        wave.PutSample(0.5);
    EXPECT_EQ(wave.SamplesLeft(), 0);
    EXPECT_EQ(wave.ImageSize(), 48);

    WaveBuffer empty;  // no image at all
    empty.PutSample(0.5);
    EXPECT_EQ(empty.SamplesLeft(), 0);
}

TEST(WaveBuffer, ResetReleasesTheImageAndRestartsAtByte44) {
    WaveBuffer wave;
    wave.Configure(0.01, 2, 2, 0.5);
    wave.CreateImage();
    wave.PutSample(0.5);
    wave.PutSample(0.5);
    wave.Reset();
    EXPECT_EQ(wave.Image(), nullptr);
    EXPECT_EQ(wave.ImageSize(), 0);

    // The second setup differs in rate and depth, so a write position left over from the two
    // 16-bit samples would miss byte 44.
    wave.Configure(0.01, 0, 1, 1.0);
    wave.CreateImage();
    wave.PutSample(1.0);
    EXPECT_EQ(wave.Image()[44], 254);
    EXPECT_EQ(wave.SamplesLeft(), wave.SampleCount() - 1);
}

TEST(WaveBuffer, ConfigurationsThatCannotBeEncoded) {
    for (int bytes : {0, 3, 4, -1}) {
        WaveBuffer wave;
        // An unusable depth is reported by CreateImage returning 0, not by Configure.
        wave.Configure(0.1, 2, bytes, 1.0);
        EXPECT_EQ(wave.CreateImage(), 0) << bytes;
        EXPECT_EQ(wave.Image(), nullptr);
        wave.PutSample(1.0);  // harmless without an image
    }
    // Negative and NaN lengths give no samples rather than a negative size.
    for (double seconds : {-1.0, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
        WaveBuffer wave;
        wave.Configure(seconds, 2, 2, 1.0);
        EXPECT_EQ(wave.SampleCount(), 0) << seconds;
        // Zero samples is still a valid image, unlike a bad depth: creation succeeds and yields
        // the bare header.
        ASSERT_EQ(wave.CreateImage(), 1);
        EXPECT_EQ(wave.ImageSize(), 44);
    }
}

TEST(WaveBuffer, TracesTheFormatAndTheImageSize) {
    TraceCapture capture;
    WaveBuffer wave;
    wave.Configure(1.0, 1, 2, 1.0);
    wave.CreateImage();
    wave.Reset();
    wave.Configure(0.3, 0, 1, 1.0);
    wave.CreateImage();
    // Two lines appear per image: the format, with depth in bytes, then the header size and the
    // whole image size. Reset adds none.
    EXPECT_EQ(capture.Text(),
              "rate:22050  depth:2  length:22050\n44 44144\nrate:11025  depth:1  length:3307\n44 3351\n");
}

}  // namespace
