#include "engine/RenderLoop.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/Oscillator.h"
#include "engine/SoundCurves.h"
#include "engine/WaveBuffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Sample i reads curve point K(i) = trunc(span * (i / N)) of all four curves (span = points - 1).
// The loop works in runs: the samples that read one point share its level, frequency, kind and
// onset, so the per-point work (the run's end, the four values, the kind) is done once per run,
// and a kind's recipe is chosen once for all the runs of that kind in a row, with the oscillator
// held in registers across them. Within a run every sample still checks cancellation (a plain
// sine kind every block of samples), reports progress when the percentage changes and goes
// through the oscillator exactly as a sample-by-sample loop would: the bytes are the same.

namespace {

// Waveform kind of a waveform-curve value: trunc(value) / 10 in integers. A value beyond the
// int range (only a broken curve holds one) gives a kind without a recipe: silence.
int KindOf(double value) {
    // trunc(value) lies within the int range exactly when value does within (INT_MIN - 1, INT_MAX + 1).
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return -1;
    return static_cast<int>(value) / 10;
}

// An onset marker is a value v with trunc(v + 0.1) = 1, that is 1 <= v + 0.1 < 2.
bool IsMarker(double value) {
    const double x = value + 0.1;
    return x >= 1.0 && x < 2.0;
}

std::uint64_t Bits(double x) {
    // memcpy rather than std::bit_cast, which the WebAssembly toolchain's C++ library lacks.
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Where the render stands and what every run shares.
struct Loop {
    static constexpr int span = kCurvePoints - 1;  // sample i reads point trunc(span * (i / n))

    const double* amplitude;
    const double* pitch;
    const double* waveform;
    const double* onset;
    int n;              // samples
    double dt;          // seconds per sample
    std::uint8_t* out;  // where sample i is stored
    const std::atomic<const void*>* currentJob;
    const void* ownJob;  // the render goes on while *currentJob equals this
    std::atomic<int>* progress;
    std::int64_t nextProgressAt;  // the first sample at which the percentage changes
    bool cancelled = false;

    // The current run: samples [i, end) read points first to last, which hold the same level,
    // frequency and waveform value, and no onset marker unless first = last.
    int i = 0;
    int end = 0;
    int last = -1;
    int nextMarker = 0;      // the first point after `last` that holds an onset marker (kCurvePoints: none)
    double waveValue = 0.0;  // the waveform value that gave `kind`
    int kind = 0;
    double level = 0.0;
    double step = 0.0;       // frequency * dt
    bool marker = false;     // the run's point is an onset marker: every sample that reads it resets
    bool resetOnce = false;  // a marker on a point skipped before the run: one reset at its start

    bool Dense() const { return n > span; }  // more samples than points: no point is skipped

    [[gnu::always_inline]] int PointOf(int sample) const {
        return static_cast<int>(static_cast<double>(span) *
                                (static_cast<double>(sample) / static_cast<double>(n)));
    }

    // The first sample that reads a point after p. The exact time first reaches point p + 1 at
    // c = ceil((p + 1) * n / span). Away from an exact crossing K(c) is exact; on one the
    // product can round down to p, and sample c then still reads p.
    [[gnu::always_inline]] int EndOf(int p) const {
        const std::int64_t product = static_cast<std::int64_t>(p + 1) * n;
        std::int64_t c = product / span;
        if (product % span != 0 || PointOf(static_cast<int>(std::min<std::int64_t>(c, INT_MAX))) <= p)
            ++c;
        return static_cast<int>(std::min<std::int64_t>(c, n));
    }

    // The first point from p on that holds an onset marker, or kCurvePoints. Most points hold 0.0.
    int FindMarker(int p) const {
        for (; p + 4 <= kCurvePoints; p += 4)
            if ((Bits(onset[p]) | Bits(onset[p + 1]) | Bits(onset[p + 2]) | Bits(onset[p + 3])) != 0)
                break;
        for (; p < kCurvePoints; ++p)
            if (IsMarker(onset[p]))
                return p;
        return kCurvePoints;
    }

    // Sets up the run that starts at sample i (i < n).
    [[gnu::always_inline]] void NextRun() {
        // With more samples than points K grows by at most one at a time, and EndOf makes it
        // grow by exactly one.
        const int k = Dense() ? last + 1 : PointOf(i);
        // A marker on a point skipped since the previous sample resets too, once.
        marker = false;
        resetOnce = false;
        if (nextMarker <= k) {
            marker = IsMarker(onset[k]);
            resetOnce = !marker;
            nextMarker = FindMarker(k + 1);
        }
        const double w = waveform[k];
        if (Bits(w) != Bits(waveValue)) {
            waveValue = w;
            kind = KindOf(w);
        }
        level = amplitude[k];
        step = pitch[k] * dt;
        last = k;
        if (!Dense()) {
            end = n < span ? i + 1 : EndOf(k);  // below span samples K grows at every sample
            return;
        }
        // Points alike to this one make one run with it: their samples are the same work.
        if (!marker) {
            const std::uint64_t a = Bits(level), f = Bits(pitch[k]), wv = Bits(w);
            const int limit = std::min(nextMarker, static_cast<int>(span)) - 1;
            while (last < limit && Bits(amplitude[last + 1]) == a && Bits(pitch[last + 1]) == f &&
                   Bits(waveform[last + 1]) == wv)
                ++last;
        }
        end = EndOf(last);
    }

    bool Watched() const { return currentJob->load(std::memory_order_relaxed) == ownJob; }
};

template <int Bytes>
void Store(std::uint8_t* out, double s) {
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
}

// values[0, count) times level, stored as Store<Bytes> stores each, two at a time: the same
// saturation and truncation as WaveBuffer's encoding, lane by lane.
template <int Bytes>
[[gnu::always_inline]] inline void StoreScaled(std::uint8_t* out, const double* values, int count,
                                               double level) {
    int k = 0;
#if defined(__SSE2__)
    const __m128d factor = _mm_set1_pd(level);
    const __m128d sign = _mm_set1_pd(-0.0), largest = _mm_set1_pd(DBL_MAX);
    const __m128d low = _mm_set1_pd(-1.0), high = _mm_set1_pd(1.0), full = _mm_set1_pd(32767.0);
#pragma GCC unroll 2
    for (; k + 2 <= count; k += 2) {
        const __m128d v = _mm_mul_pd(_mm_loadu_pd(values + k), factor);
        const __m128d finite = _mm_cmple_pd(_mm_andnot_pd(sign, v), largest);
        __m128d y = _mm_and_pd(v, finite);  // NaN and infinities become 0.0
        y = _mm_min_pd(_mm_max_pd(y, low), high);
        const __m128i scaled = _mm_cvttpd_epi32(_mm_mul_pd(y, full));
        if constexpr (Bytes == 2 && std::endian::native == std::endian::little) {
            // Within -32767..32767: packing saturates nothing.
            const int pair = _mm_cvtsi128_si32(_mm_packs_epi32(scaled, scaled));
            std::memcpy(out + static_cast<std::ptrdiff_t>(k) * 2, &pair, 4);
        } else {
            const int first = _mm_cvtsi128_si32(scaled);
            const int second = _mm_cvtsi128_si32(_mm_srli_si128(scaled, 4));
            for (int lane = 0; lane < 2; ++lane) {
                const int x = lane == 0 ? first : second;
                std::uint8_t* at = out + static_cast<std::ptrdiff_t>(k + lane) * Bytes;
                if constexpr (Bytes == 1) {
                    at[0] = static_cast<std::uint8_t>(x / 256 + 127);
                } else {
                    auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(x));
                    at[0] = static_cast<std::uint8_t>(word & 0xFFu);
                    at[1] = static_cast<std::uint8_t>(word >> 8);
                }
            }
        }
    }
#endif
    for (; k < count; ++k)
        Store<Bytes>(out + static_cast<std::ptrdiff_t>(k) * Bytes, values[k] * level);
}

// Samples of a plain sine kind (Oscillator::PlainSine), as Samples makes them, in blocks: the
// phases of a block, then their sines, then the stores. The sine call keeps no value of the loop
// in a register; apart, the loops do less work for the same samples. The watch is checked before
// each block: a cancel that arrives within one is seen a block later, as if it came that late.
template <int Kind, int Bytes>
[[gnu::always_inline]] inline bool SineSamples(Oscillator& osc, Loop& loop, int to) {
    constexpr int kBlock = 256;
    double values[kBlock];
    std::uint8_t* out = loop.out;
    bool going = true;
    while (loop.i < to) {
        if (!loop.Watched()) {
            going = false;
            break;
        }
        const int count = std::min(to - loop.i, kBlock);
        osc.SinePhases(values, count, loop.step, loop.dt);
#pragma GCC unroll 2
        for (double* v = values; v != values + count; ++v)
            *v = Oscillator::SineAt(*v);
        osc.Sampled(values[count - 1]);
        StoreScaled<Bytes>(out, values, count, loop.level);
        out += static_cast<std::ptrdiff_t>(count) * Bytes;
        loop.i += count;
    }
    if (out != loop.out)  // at least one sample, all with this step
        osc.SettleWrap(loop.step);
    loop.out = out;
    return going;
}

// Samples [loop.i, to) of the current run, each after its watch check. Advances loop.i and
// loop.out to where it got; false when cancelled.
template <int Kind, int Bytes, bool ResetEach>
[[gnu::always_inline]] inline bool Samples(Oscillator& osc, Loop& loop, int to) {
    if constexpr (Kind >= 0 && !ResetEach) {
        if constexpr (Oscillator::PlainSine<Kind>())
            return SineSamples<Kind, Bytes>(osc, loop, to);
    }
    // Counted up to zero from below: the count's own flags end the loop.
    std::uint8_t* const end = loop.out + static_cast<std::ptrdiff_t>(to - loop.i) * Bytes;
    std::ptrdiff_t at = -static_cast<std::ptrdiff_t>(to - loop.i) * Bytes;
    const std::atomic<const void*>* slot = loop.currentJob;
    const void* own = loop.ownJob;
    const double level = loop.level, step = loop.step, dt = loop.dt;
    bool going = true;
    for (; at != 0; at += Bytes) {
        if (slot->load(std::memory_order_relaxed) != own) {
            going = false;
            break;
        }
        if constexpr (ResetEach)
            osc.Reset();
        double s;
        if constexpr (Kind >= 0) {
            s = osc.SampleOf<Kind, true>() * level;
            osc.AdvanceOf<Kind, false>(step, dt);
        } else {
            s = osc.SampleSilent() * level;
            osc.AdvancePlain(step, dt);
        }
        Store<Bytes>(end + at, s);
    }
    if constexpr (Kind >= 0) {
        if constexpr (Oscillator::KeepsStep<Kind>()) {
            if (end + at != loop.out)  // at least one sample, all with this step
                osc.SettleWrap(step);
        }
    }
    loop.i = to - static_cast<int>(-at / Bytes);
    loop.out = end + at;
    return going;
}

// The current run, in pieces between the samples where the percentage changes. False when
// cancelled.
template <int Kind, int Bytes>
[[gnu::always_inline]] inline bool PlayRun(Oscillator& osc, Loop& loop) {
    if (loop.resetOnce)
        osc.Reset();
    while (loop.i < loop.end) {
        if (loop.i >= loop.nextProgressAt) {
            // The watch comes first at every sample, also here: a cancelled render reports nothing.
            if (!loop.Watched())
                return false;
            // i * 100 / N, stored only when it changes (64 bits: i * 100 overflows on long sounds).
            const std::int64_t percent = static_cast<std::int64_t>(loop.i) * 100 / loop.n;
            loop.progress->store(static_cast<int>(percent), std::memory_order_relaxed);
            loop.nextProgressAt = ((percent + 1) * loop.n + 99) / 100;
        }
        const int to = static_cast<int>(std::min<std::int64_t>(loop.end, loop.nextProgressAt));
        const bool going = loop.marker ? Samples<Kind, Bytes, true>(osc, loop, to)
                                       : Samples<Kind, Bytes, false>(osc, loop, to);
        if (!going)
            return false;
    }
    return true;
}

// The current run and every following run of the same kind, with the oscillator in locals.
// Leaves the loop at the first run of another kind, at the end or when cancelled.
template <int Kind, int Bytes>
void PlayKind(Oscillator& sharedOscillator, Loop& sharedLoop) {
    // Locals stay in registers: the byte stores could alias anything in memory, the oscillator
    // and the loop's state included, which then go back once per stretch of one kind.
    Oscillator osc = sharedOscillator;
    Loop loop = sharedLoop;
    const int kind = loop.kind;
    osc.EnterKind(kind);
    for (;;) {
        if (!PlayRun<Kind, Bytes>(osc, loop)) {
            loop.cancelled = true;
            break;
        }
        if (loop.i >= loop.n)
            break;
        loop.NextRun();
        if (loop.kind != kind)
            break;
    }
    sharedOscillator = osc;
    sharedLoop = loop;
}

using KindFunction = void (*)(Oscillator&, Loop&);

template <int Bytes, int... Kinds>
constexpr std::array<KindFunction, sizeof...(Kinds)> KindTable(std::integer_sequence<int, Kinds...>) {
    return {&PlayKind<Kinds, Bytes>...};
}

const auto kKinds8 = KindTable<1>(std::make_integer_sequence<int, 31>{});
const auto kKinds16 = KindTable<2>(std::make_integer_sequence<int, 31>{});

KindFunction KindFor(int kind, int bytesPerSample) {
    if (kind >= 0 && kind <= 30)
        return bytesPerSample == 1 ? kKinds8[static_cast<std::size_t>(kind)]
                                   : kKinds16[static_cast<std::size_t>(kind)];
    return bytesPerSample == 1 ? &PlayKind<-1, 1> : &PlayKind<-1, 2>;
}

}  // namespace

int Render(WaveBuffer& wave, SoundCurves& curves, const JobWatch& watch, std::atomic<int>* progress,
           std::uint32_t seed) {
    const int bytesPerSample = wave.BytesPerSample();
    int n = wave.SampleCount();
    if (!wave.Image() || (bytesPerSample != 1 && bytesPerSample != 2) || n > wave.SamplesLeft())
        n = 0;  // nothing can be stored; CreateImage refused this configuration

    curves.amplitude.Normalise(wave.VolumeFactor());
    if (n == 0)
        return 1;

    // Without a watch the render is never cancelled: compare against a slot that never changes.
    const std::atomic<const void*> unwatched{nullptr};
    const bool watched = watch.ownJob != nullptr && watch.currentJob != nullptr;
    std::uint8_t* const start = wave.NextSample();
    Loop loop{curves.amplitude.Points(),
              curves.pitch.Points(),
              curves.waveform.Points(),
              curves.onset.Points(),
              n,
              1.0 / wave.SampleRate(),
              start,
              watched ? watch.currentJob : &unwatched,
              watched ? *watch.ownJob : nullptr,
              progress,
              progress ? 0 : INT64_MAX};
    loop.nextMarker = loop.FindMarker(0);
    Oscillator oscillator(seed);
    loop.NextRun();
    while (!loop.cancelled && loop.i < n)
        KindFor(loop.kind, bytesPerSample)(oscillator, loop);
    wave.Stored(static_cast<int>((loop.out - start) / bytesPerSample));
    return loop.cancelled ? 0 : 1;
}
