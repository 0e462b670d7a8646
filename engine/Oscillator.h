#pragma once

#include <cmath>
#include <cstdint>

// The random source of the oscillator: the linear congruential generator of the classic C
// library, fixed so that a seed reproduces a sound on every machine and in every version.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state(seed) {}
    // A uniform integer 0 to 32767.
    int Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t state;
};

// Makes the raw sound one sample at a time for a waveform kind (the row of a kana code).
// Each kind is a raw waveform, an envelope over `age` (time since the kind began or the last
// Reset) and a modifier of the phase step. Values are nominally -1..1; some kinds overshoot.
// A draw from the random source is taken only where a formula uses one, in the order written,
// so a seed fixes every sample.
//
// SampleOf<K> and AdvanceOf<K> are the recipes of kinds 0 to 30 with the kind fixed at compile
// time. Kinds outside 0 to 30 are silent without a modifier (EnterKind, then SampleSilent and
// AdvancePlain). The render loop calls EnterKind once at the start of each stretch of samples of
// one kind; then per sample Reset (at an onset), the settled SampleOf<K, true> and
// AdvanceOf<K, false>, and after each run of samples with one step SettleWrap, for a kind that
// keeps its step. That gives the same samples as Reset, SampleOf<K> and AdvanceOf<K> with the
// same kind at every sample.
class Oscillator {
public:
    explicit Oscillator(std::uint32_t seed) : random(seed) {}

    // Restarts the envelope and the grain noise; the phase runs on.
    void Reset() {
        age = 0.0;
        noiseA = 0.0;
        noiseB = 0.0;
        travelA = 0.0;
        travelB = 0.0;
    }

    // Settled: the previous Sample was of this kind too, so the kind has not changed.
    template <int Kind, bool Settled = false>
    [[gnu::always_inline]] inline double SampleOf();
    // step is frequency * dt, which the caller may compute once for many samples. With
    // TrackWrap false a kind whose step is always the step given (KeepsStep) leaves the wrap
    // flag to SettleWrap, after the last of a row of Advances with the same step.
    template <int Kind, bool TrackWrap = true>
    [[gnu::always_inline]] inline void AdvanceOf(double step, double dt);
    template <int Kind>
    static constexpr bool KeepsStep();
    // The wrap flag of the last Advance, from the phase before it and its step.
    void SettleWrap(double step) { wrapped = prevPhase + step > 1.0 ? 1 : 0; }
    // The first sample of a kind after another restarts the envelope clock. The render loop
    // calls this once before a stretch of samples of one kind and then the settled forms.
    void EnterKind(int kind) {
        if (kind != lastKind)
            age = 0.0;
        lastKind = kind;
    }
    // Any kind without a recipe, after EnterKind: silence.
    double SampleSilent() {
        lastValue = 0.0;
        return 0.0;
    }
    void AdvancePlain(double step, double dt) {
        prevPhase = phase;
        Move(step, dt);
    }

    // A kind whose sample is the sine of the phase and nothing more (no envelope, no draw, no
    // modifier of the step): the render loop may take the phases of many samples first and their
    // sines after (SinePhases, SineAt, Sampled), for the same samples.
    template <int Kind>
    static constexpr bool PlainSine();
    // The phases of the next count samples (count > 0) of such a kind, the phase of each before
    // its advance, advancing as AdvanceOf<Kind, false> does after each; SineAt of each phase is
    // the kind's settled sample.
    [[gnu::always_inline]] inline void SinePhases(double* phases, int count, double step, double dt) {
        // In locals: the stores into phases could alias the members.
        double p = phase, a = age;
#pragma GCC unroll 4
        for (int k = 0; k < count; ++k) {
            phases[k] = p;
            p += step;
            a += dt;
            WrapPhase(p);
        }
        phase = p;
        age = a;
        prevPhase = phases[count - 1];
    }
    static double SineAt(double p) {
        return SineOf(SineArgumentOf(p));
    }
    static double SineOf(double argument) {
        return std::sin(argument);
    }
    // The last of those samples, kept as SampleOf keeps it (held noise starts from it).
    void Sampled(double value) {
        lastValue = value;
    }

private:
    double R() {
        return random.Next() / 32767.0;
    }
    double J() {
        return (random.Next() - 16383) / 16383.0;
    }
    static double SineArgumentOf(double p) {
        return 2.0 * (3.141592 * p);
    }
    double Sine() const {
        return SineOf(SineArgumentOf(phase));
    }
    // Held noise: a new value scale * r - offset on the first sample after a wrap, else the last.
    double Held(double scale, double offset) {
        if (wrapped == 1)
            return scale * R() - offset;
        return lastValue;
    }
    // Grain: two held offsets, each redrawn (scale * r - offset) after its threshold of phase travel.
    double Grain(double base, double thresholdA, double scaleA, double offsetA, double thresholdB,
                 double scaleB, double offsetB) {
        double d = prevPhase > phase ? (phase + 1.0) - prevPhase : phase - prevPhase;
        travelA += d;
        travelB += d;
        if (travelA > thresholdA) {
            travelA = 0.0;
            noiseA = scaleA * R() - offsetA;
        }
        if (travelB > thresholdB) {
            travelB = 0.0;
            noiseB = scaleB * R() - offsetB;
        }
        return noiseA + noiseB + base;
    }
    template <bool TrackWrap = true>
    void Move(double step, double dt) {
        phase += step;
        age += dt;
        if constexpr (TrackWrap)
            wrapped = 0;
        if (WrapPhase(phase)) {
            if constexpr (TrackWrap)
                wrapped = 1;
        }
    }
    // Brings a phase above 1.0 back into the cycle; true when it was above.
    [[gnu::always_inline]] static bool WrapPhase(double& p) {
        if (!(p > 1.0))
            return false;
        // One cycle is the common case. Below 2^53 every subtraction of 1.0 is exact, so taking
        // the remaining whole cycles at once equals subtracting 1.0 until the phase is at most
        // 1.0; unlike that loop it also ends for a huge or infinite step, which a hostile pitch
        // can give.
        p -= 1.0;
        if (p > 1.0)
            p -= std::ceil(p - 1.0);
        return true;
    }

    int wrapped = 0;
    int lastKind = 0;
    double lastValue = 0.0;
    double prevPhase = 0.0;
    double phase = 0.0;
    double age = 0.0;
    double noiseA = 0.0;
    double noiseB = 0.0;
    double travelA = 0.0;
    double travelB = 0.0;
    Lcg random;
};

#include "engine/OscillatorKinds.h"
