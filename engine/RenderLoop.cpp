#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "RenderLoop.h"

#include "Oscillator.h"
#include "TimeCurve.h"
#include "WaveBuffer.h"

// The sample loop works in runs: consecutive samples that read the same curve point share its
// level, frequency and waveform kind, so the kind's recipe is chosen once per run. Within a run
// every sample still checks cancellation, reports progress when the percentage changes and goes
// through the oscillator exactly as a sample-by-sample loop would: the bytes are the same.

namespace {

// Waveform kind of a waveform-curve value: trunc(value) / 10 in integers. A value beyond the
// int range (only a broken curve holds one) gives a kind without a recipe: silence.
int KindOf(double value) {
    double whole = std::trunc(value);
    if (!(whole >= INT_MIN && whole <= INT_MAX))
        return -1;
    return static_cast<int>(whole) / 10;
}

// An onset marker is a value v with trunc(v + 0.1) = 1, that is 0.9 <= v < 1.9.
bool IsMarker(double value) {
    return std::trunc(value + 0.1) == 1.0;
}

struct Loop {
    std::uint8_t* out;  // where the next sample is stored
    const std::atomic<const void*>* currentJob;
    const void* ownJob;  // the render goes on while *currentJob equals this
    std::atomic<int>* progress;
    std::int64_t nextProgressAt;  // the first sample at which the percentage changes
    int n;
};

// Samples [from, to) that read one curve point. A run returns the index it reached, below
// `to` when cancelled.
struct Run {
    int from, to;
    int kind;
    double level, step, dt;
    bool resetEach;  // the run's point is an onset marker: every sample that reads it resets
};

template <int Bytes>
std::uint8_t* Store(std::uint8_t* out, double s) {
    if constexpr (Bytes == 1) {
        out[0] = WaveBuffer::EncodeSample8(s);
    } else if constexpr (std::endian::native == std::endian::little) {
        const std::int16_t word = WaveBuffer::EncodeSample16(s);
        std::memcpy(out, &word, 2);
    } else {
        auto word = static_cast<std::uint16_t>(WaveBuffer::EncodeSample16(s));
        out[0] = static_cast<std::uint8_t>(word & 0xFFu);
        out[1] = static_cast<std::uint8_t>(word >> 8);
    }
    return out + Bytes;
}

// Samples [from, to) of a run, with the progress already reported for them. Every sample
// checks the watch first. Returns the index reached.
template <int Kind, int Bytes, bool ResetEach>
int RenderSamples(Oscillator& shared, Loop& loop, const Run& run, int from, int to) {
    // Locals stay in registers: the byte stores could alias anything in memory, the oscillator
    // included, which then goes back once per run.
    Oscillator osc = shared;
    std::uint8_t* out = loop.out;
    const std::atomic<const void*>* slot = loop.currentJob;
    const void* own = loop.ownJob;
    const double level = run.level, step = run.step, dt = run.dt;
    std::uint8_t* const start = out;
    std::uint8_t* const end = out + static_cast<std::ptrdiff_t>(to - from) * Bytes;
    // After the first sample of the run the oscillator has seen this kind: no change to check.
    auto one = [&](auto settled) {
        if constexpr (ResetEach)
            osc.Reset();
        double s;
        if constexpr (Kind >= 0) {
            s = osc.SampleOf<Kind, decltype(settled)::value>() * level;
            osc.AdvanceOf<Kind>(step, dt);
        } else {
            s = osc.SampleSilent(run.kind) * level;
            osc.AdvancePlain(step, dt);
        }
        out = Store<Bytes>(out, s);
    };
    if (out != end && slot->load(std::memory_order_relaxed) == own) {
        one(std::false_type{});
        while (out != end && slot->load(std::memory_order_relaxed) == own)
            one(std::true_type{});
    }
    shared = osc;
    loop.out = out;
    return from + static_cast<int>((out - start) / Bytes);
}

template <int Kind, int Bytes>
int RenderRun(Oscillator& osc, Loop& loop, const Run& run) {
    int i = run.from;
    while (i < run.to) {
        if (i >= loop.nextProgressAt) {
            // The watch comes first at every sample, also here: a cancelled render reports nothing.
            if (loop.currentJob->load(std::memory_order_relaxed) != loop.ownJob)
                return i;
            // i * 100 / N, stored only when it changes (64 bits: i * 100 overflows on long sounds).
            const std::int64_t percent = static_cast<std::int64_t>(i) * 100 / loop.n;
            loop.progress->store(static_cast<int>(percent), std::memory_order_relaxed);
            loop.nextProgressAt = ((percent + 1) * loop.n + 99) / 100;
        }
        const int to = static_cast<int>(std::min<std::int64_t>(run.to, loop.nextProgressAt));
        const int reached = run.resetEach ? RenderSamples<Kind, Bytes, true>(osc, loop, run, i, to)
                                          : RenderSamples<Kind, Bytes, false>(osc, loop, run, i, to);
        if (reached < to)
            return reached;
        i = to;
    }
    return run.to;
}

using RunFunction = int (*)(Oscillator&, Loop&, const Run&);

template <int Bytes, int... Kinds>
constexpr std::array<RunFunction, sizeof...(Kinds)> RunTable(std::integer_sequence<int, Kinds...>) {
    return {&RenderRun<Kinds, Bytes>...};
}

const auto kRuns8 = RunTable<1>(std::make_integer_sequence<int, 31>{});
const auto kRuns16 = RunTable<2>(std::make_integer_sequence<int, 31>{});

RunFunction RunFor(int kind, int bytesPerSample) {
    if (kind >= 0 && kind <= 30)
        return bytesPerSample == 1 ? kRuns8[static_cast<std::size_t>(kind)]
                                   : kRuns16[static_cast<std::size_t>(kind)];
    return bytesPerSample == 1 ? &RenderRun<-1, 1> : &RenderRun<-1, 2>;
}

}  // namespace

int Render(WaveBuffer& wave, TimeCurve& pitch, TimeCurve& amplitude, TimeCurve& waveform, TimeCurve& onset,
           const JobWatch& watch, std::atomic<int>* progress, std::uint32_t seed) {
    const int bytesPerSample = wave.BytesPerSample();
    const double dt = 1.0 / wave.SampleRate();
    int n = wave.SampleCount();
    if (!wave.Image() || (bytesPerSample != 1 && bytesPerSample != 2) || n > wave.SamplesLeft())
        n = 0;  // nothing can be stored; CreateImage refused this configuration

    amplitude.Normalise(wave.VolumeFactor());
    if (n == 0)
        return 1;

    // Without a watch the render is never cancelled: compare against a slot that never changes.
    const std::atomic<const void*> unwatched{nullptr};
    const bool watched = watch.ownJob != nullptr && watch.currentJob != nullptr;
    std::uint8_t* const start = wave.NextSample();
    Loop loop{start,
              watched ? watch.currentJob : &unwatched,
              watched ? *watch.ownJob : nullptr,
              progress,
              progress ? 0 : INT64_MAX,
              n};

    // Runs need one point index for all four curves; curves of different sizes get runs of one.
    const bool shared = pitch.Count() == amplitude.Count() && pitch.Count() == waveform.Count() &&
                        pitch.Count() == onset.Count();
    auto indexOf = [n](const TimeCurve& curve, int i) {
        return curve.IndexAt(static_cast<double>(i) / static_cast<double>(n));
    };

    Oscillator oscillator(seed);
    int previousOnsetPoint = -1;
    int i = 0;
    while (i < n) {
        const int k = indexOf(onset, i);
        int end = i + 1;
        if (shared) {
            // The first sample past this point: the exact threshold, then corrected for rounding.
            const std::int64_t span = onset.Count() - 1;
            std::int64_t guess = span > 0 ? ((static_cast<std::int64_t>(k) + 1) * n + span - 1) / span : n;
            end = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(guess, i + 1), n));
            while (end > i + 1 && indexOf(onset, end - 1) > k)
                --end;
            while (end < n && indexOf(onset, end) <= k)
                ++end;
        }

        // A marker on a point skipped since the previous sample resets too, once.
        bool skippedMarker = false;
        for (int p = previousOnsetPoint + 1; p < k; ++p)
            skippedMarker = skippedMarker || IsMarker(onset.Point(p));
        previousOnsetPoint = k;
        const bool marker = IsMarker(onset.Point(k));
        if (skippedMarker && !marker)
            oscillator.Reset();

        const int w = shared ? k : indexOf(waveform, i);
        const int a = shared ? k : indexOf(amplitude, i);
        const int f = shared ? k : indexOf(pitch, i);
        Run run{i, end, KindOf(waveform.Point(w)), amplitude.Point(a), pitch.Point(f) * dt, dt, marker};
        const int reached = RunFor(run.kind, bytesPerSample)(oscillator, loop, run);
        if (reached < end) {
            wave.Stored(static_cast<int>((loop.out - start) / bytesPerSample));
            return 0;
        }
        i = end;
    }
    wave.Stored(static_cast<int>((loop.out - start) / bytesPerSample));
    return 1;
}
