/*
 * Gives the engine tests a slow but simple renderer to compare with, and a readable account of
 * where two images part. Oscillator recipes are templates on the kind, so Sample and Advance turn
 * a run-time kind into a template argument through WithKind. PlainRender calls that pair once per
 * sample, between the curve lookups and PutSample. FirstDifference then works on the finished
 * bytes alone.
 */
#include "WaveTestSupport.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

namespace wavetest {

namespace {

// Calls f with the kind as a compile-time constant, or returns false for a kind without a recipe.
template <typename F, int... Kinds>
bool WithKind(int kind, F&& f, std::integer_sequence<int, Kinds...>) {
    // The fold tries the kinds in turn and stops at the match, since || short-circuits. The comma
    // makes the matching branch true whatever f returns, so the result only tells whether f ran.
    return ((kind == Kinds ? (f(std::integral_constant<int, Kinds>{}), true) : false) || ...);
}

}  // namespace

double Sample(Oscillator& o, int kind) {
    double v = 0.0;
    if (!WithKind(
            kind, [&](auto k) { v = o.SampleOf<decltype(k)::value>(); },
            std::make_integer_sequence<int, 31>{})) {
        // Kinds outside 0..30 land here, including the -1 that PlainRender uses for unusable
        // values.
        o.EnterKind(kind);
        v = o.SampleSilent();
    }
    return v;
}

void Advance(Oscillator& o, int kind, double frequencyHz, double dt) {
    // Hertz times seconds gives cycles per sample: 441 Hz at 44100 samples per second is a step of
    // 0.01.
    const double step = frequencyHz * dt;
    if (!WithKind(
            kind, [&](auto k) { o.AdvanceOf<decltype(k)::value>(step, dt); },
            std::make_integer_sequence<int, 31>{}))
        o.AdvancePlain(step, dt);
}

void PlainRender(SoundCurves& curves, WaveBuffer& wave, std::uint32_t seed) {
    curves.amplitude.Normalise(wave.VolumeFactor());
    const int n = wave.SampleCount();
    const double dt = 1.0 / wave.SampleRate();
    // Accepts point values from about 0.9 up to 1.9, so a marker slightly below 1 still counts.
    auto isMarker = [&](int point) { return std::trunc(curves.onset.Point(point) + 0.1) == 1.0; };
    Oscillator oscillator(seed);
    // Starting at -1 lets the first sample's skip check begin at point 0.
    int previousPoint = -1;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        double a = curves.amplitude.ValueAt(t);
        double f = curves.pitch.ValueAt(t);
        double w = std::trunc(curves.waveform.ValueAt(t));
        // The range test comes before the cast because converting NaN or an oversized double to
        // int is undefined; NaN fails both comparisons and gives -1. The tens select the kind: 11
        // gives 1 and 301 gives 30.
        int kind = w >= INT_MIN && w <= INT_MAX ? static_cast<int>(w) / 10 : -1;
        int point = curves.onset.IndexAt(t);
        bool reset = isMarker(point);
        // With fewer samples than curve points the index jumps, say from 3 to 6, so points 4 and 5
        // are checked here. When several samples share a marker point, each of them resets.
        for (int k = previousPoint + 1; k < point; ++k)
            reset = reset || isMarker(k);
        previousPoint = point;
        if (reset)
            oscillator.Reset();
        // The sample is taken after the reset and before the advance, so a new onset is heard from
        // its starting state.
        double s = Sample(oscillator, kind) * a;
        Advance(oscillator, kind, f, dt);
        wave.PutSample(s);
    }
}

std::string FirstDifference(const std::vector<std::uint8_t>& expected,
                            const std::vector<std::uint8_t>& actual, int bytesPerSample, int sampleRate) {
    std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t k = 0; k < common; ++k) {
        if (expected[k] == actual[k])
            continue;
        char text[200];
        if (k < WaveBuffer::kHeaderSize) {
            std::snprintf(text, sizeof text, "header byte %zu: expected %d, got %d", k, expected[k],
                          actual[k]);
        } else {
            // Maps a byte back to its sample: in a 16-bit image, byte 51 gives (51 - 44) / 2 = 3.
            // bytesPerSample must not be 0 once a difference lies past the header.
            int i =
                static_cast<int>((k - WaveBuffer::kHeaderSize) / static_cast<std::size_t>(bytesPerSample));
            std::snprintf(text, sizeof text, "sample %d (%.6f s): expected %d, got %d", i,
                          sampleRate > 0 ? static_cast<double>(i) / sampleRate : 0.0,
                          SampleAt(expected.data(), bytesPerSample, i),
                          SampleAt(actual.data(), bytesPerSample, i));
        }
        return text;
    }
    if (expected.size() != actual.size())
        return "sizes differ: expected " + std::to_string(expected.size()) + " bytes, got " +
               std::to_string(actual.size());
    return {};
}

}  // namespace wavetest
