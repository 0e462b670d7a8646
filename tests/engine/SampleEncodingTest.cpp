// The sample encoding is computed without branches; it must equal the plain rule for every
// double: saturate to -1..1, multiply by 32767, truncate; NaN and infinities are silence.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/WaveBuffer.h"

namespace {

int PlainScaled(double x) {
    // Infinity has to be caught before the clamps, or it would come out as full scale instead of
    // 0. NaN passes both comparisons untouched, and converting it to int is undefined. What
    // remains lies in -32767..32767: 1.2 clamps to 32767, and 0.5 gives 16383.5, cut to 16383.
    if (std::isnan(x) || std::isinf(x))
        return 0;
    if (x > 1.0)
        x = 1.0;
    if (x < -1.0)
        x = -1.0;
    return static_cast<int>(x * 32767.0);
}

// The 8-bit value derives from the same scaled integer: 32767 / 256 + 127 = 254 and -32767 / 256 +
// 127 = 0, so 255 never occurs. A failed ASSERT leaves only this function, so the caller's loop
// still goes on to its next value.
void ExpectSameEncoding(double x) {
    int v = PlainScaled(x);
    ASSERT_EQ(WaveBuffer::EncodeSample16(x), static_cast<std::int16_t>(v)) << x;
    ASSERT_EQ(WaveBuffer::EncodeSample8(x), static_cast<std::uint8_t>(v / 256 + 127)) << x;
}

TEST(SampleEncoding, EdgeValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double edges[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            std::nextafter(1.0, 2.0),
                            std::nextafter(1.0, 0.0),
                            std::nextafter(-1.0, -2.0),
                            std::nextafter(-1.0, 0.0),
                            1.2,
                            -1.2,
                            0.5,
                            -0.5,
                            1.0 / 32767.0,
                            -1.0 / 32767.0,
                            std::nextafter(1.0 / 32767.0, 0.0),
                            255.0 / 32767.0,
                            256.0 / 32767.0,
                            -256.0 / 32767.0,
                            DBL_MAX,
                            -DBL_MAX,
                            DBL_MIN,
                            -DBL_MIN,
                            std::numeric_limits<double>::denorm_min(),
                            inf,
                            -inf,
                            std::nan(""),
                            -std::nan(""),
                            1e300,
                            -1e300};
    for (double x : edges)
        ExpectSameEncoding(x);
    // Literal results, so that a mistake in PlainScaled cannot hide the same mistake in the
    // encoder.
    EXPECT_EQ(WaveBuffer::EncodeSample16(1.2), 32767);
    EXPECT_EQ(WaveBuffer::EncodeSample8(1.2), 254);
    EXPECT_EQ(WaveBuffer::EncodeSample16(-std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(WaveBuffer::EncodeSample8(std::nan("")), 127);
}

TEST(SampleEncoding, RandomSweep) {
    // The fixed seed repeats the same draws on the next run, so a failing value can be found
    // again.
    std::mt19937_64 random(20261220);
    // A third of this range lies beyond full scale, which exercises the clamps as well as the
    // scaling.
    std::uniform_real_distribution<double> nominal(-1.5, 1.5);
    for (int i = 0; i < 2000000; ++i)
        ExpectSameEncoding(nominal(random));
    // Arbitrary bit patterns reach every exponent, NaN payloads and infinities.
    for (int i = 0; i < 2000000; ++i) {
        std::uint64_t bits = random();
        double x;
        // Copying the bytes reinterprets the 64 bits as a double without breaking the aliasing
        // rules, as a pointer cast would.
        std::memcpy(&x, &bits, sizeof x);
        ExpectSameEncoding(x);
    }
}

}  // namespace
