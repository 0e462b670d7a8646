/*
 * Turns a kind number into one sample and one phase step, with the table row looked up at compile
 * time so only the chosen branches are compiled. SampleOf builds the raw value from the phase,
 * keeps it in lastValue, then shapes it by age. AdvanceOf bends the step by the same age and lets
 * Move shift phase and age, so for each sample it has to run after SampleOf. KeepsStep and
 * PlainSine read the same table to tell the render loop which shortcuts a kind permits.
 */
#pragma once

// The recipes of the waveform kinds, included by Oscillator.h. Every expression keeps the order
// of operations of the sound's definition: a reordered sum or product changes the low bits of
// samples and breaks byte-identical renders.

namespace oscillator_recipe {

// Grain16 has no test of its own in SampleOf: it is the final else, so a new enumerator without a
// branch would sound as Grain16.
enum class Raw {
    Zero,
    Triangle,
    RisingRamp,
    FallingRamp,
    Sine,
    NoisyRampA,
    NoisyRampB,
    NoisySineA,
    NoisySineB,
    Held1,
    Held15,
    Held2,
    Grain3,
    Grain13,
    Grain16
};
enum class Envelope { None, FadeIn, Decay, Tremolo, DecayNoiseTail, NoisyAttack };
enum class Step { None, Jitter, Fall, RiseThenJitter, JitterThenFall, SlowRise };

// fadeSeconds and fadeSlope are independent: 0.02 with 50.0 climbs to a gain of exactly 1, while
// 0.4 with 2.0 climbs to 0.8 and then steps to 1.
struct Recipe {
    Raw raw;
    Envelope envelope;
    double fadeSeconds, fadeSlope;
    Step step;
    double jitter;
};

// The row's position is the kind number, so rows can't be reordered or removed. The length matches
// the 31 kinds that the dispatchers instantiate.
constexpr Recipe kRecipes[31] = {
    {Raw::Triangle, Envelope::FadeIn, 0.02, 50.0, Step::None, 0},               // 0 あ
    {Raw::NoisyRampA, Envelope::None, 0, 0, Step::Jitter, 0.01},                // 1 か
    {Raw::Held1, Envelope::FadeIn, 0.02, 50.0, Step::None, 0},                  // 2 さ
    {Raw::Grain3, Envelope::Decay, 0, 0, Step::Jitter, 0.0001},                 // 3 た
    {Raw::RisingRamp, Envelope::FadeIn, 0.02, 50.0, Step::None, 0},             // 4 な
    {Raw::NoisySineA, Envelope::FadeIn, 0.4, 2.0, Step::Jitter, 0.05},          // 5 は
    {Raw::RisingRamp, Envelope::FadeIn, 0.02, 50.0, Step::None, 0},             // 6 ま
    {Raw::Triangle, Envelope::FadeIn, 0.2, 5.0, Step::None, 0},                 // 7 や
    {Raw::FallingRamp, Envelope::Tremolo, 0, 0, Step::None, 0},                 // 8 ら
    {Raw::Triangle, Envelope::FadeIn, 0.02, 50.0, Step::None, 0},               // 9 わ
    {Raw::Held15, Envelope::None, 0, 0, Step::None, 0},                         // 10 が
    {Raw::Held1, Envelope::FadeIn, 0.02, 50.0, Step::None, 0},                  // 11 ざ
    {Raw::Held2, Envelope::DecayNoiseTail, 0, 0, Step::None, 0},                // 12 だ
    {Raw::Grain13, Envelope::None, 0, 0, Step::None, 0},                        // 13 ば
    {Raw::Sine, Envelope::None, 0, 0, Step::None, 0},                           // 14 ぱ
    {Raw::NoisyRampA, Envelope::NoisyAttack, 0, 0, Step::Fall, 0},              // 15 きゃ
    {Raw::Grain16, Envelope::NoisyAttack, 0, 0, Step::Fall, 0},                 // 16 ぎゃ
    {Raw::Held1, Envelope::FadeIn, 0.1, 10.0, Step::None, 0},                   // 17 しゃ
    {Raw::Held1, Envelope::FadeIn, 0.1, 10.0, Step::None, 0},                   // 18 じゃ
    {Raw::NoisyRampB, Envelope::None, 0, 0, Step::RiseThenJitter, 0.01},        // 19 ちゃ
    {Raw::NoisyRampB, Envelope::None, 0, 0, Step::RiseThenJitter, 0.01},        // 20 ぢゃ
    {Raw::RisingRamp, Envelope::FadeIn, 0.4, 2.5, Step::SlowRise, 0},           // 21 にゃ
    {Raw::NoisySineB, Envelope::FadeIn, 0.4, 2.5, Step::Jitter, 0.01},          // 22 ひゃ
    {Raw::NoisySineA, Envelope::FadeIn, 0.4, 2.0, Step::Jitter, 0.05},          // 23 びゃ
    {Raw::NoisySineB, Envelope::FadeIn, 0.4, 2.5, Step::JitterThenFall, 0.01},  // 24 ぴゃ
    {Raw::RisingRamp, Envelope::FadeIn, 0.4, 2.5, Step::SlowRise, 0},           // 25 みゃ
    {Raw::RisingRamp, Envelope::None, 0, 0, Step::SlowRise, 0},                 // 26 りゃ
    {Raw::Zero, Envelope::None, 0, 0, Step::None, 0},                           // 27
    {Raw::Zero, Envelope::None, 0, 0, Step::None, 0},                           // 28
    {Raw::Zero, Envelope::None, 0, 0, Step::None, 0},                           // 29
    {Raw::Sine, Envelope::None, 0, 0, Step::None, 0},                           // 30 ー っ ん
};

// For p from 0 to 1: 0 at 0, peak 1 at 0.25, -1 at 0.75 and back to 0 at 1, which a wrapped phase
// can still equal.
inline double Triangle(double p) {
    if (p < 0.25)
        return 4.0 * p;
    if (p < 0.75)
        return 4.0 * (0.5 - p);
    return 4.0 * (p - 1.0);
}

}  // namespace oscillator_recipe

// The raw value first (its draws come before the envelope's), then the clock restarts on a
// change of kind, then the envelope.
template <int Kind, bool Settled>
double Oscillator::SampleOf() {
    using namespace oscillator_recipe;
    constexpr Recipe r = kRecipes[Kind];
    const double p = phase;
    double v;
    if constexpr (r.raw == Raw::Zero)
        v = 0.0;
    else if constexpr (r.raw == Raw::Triangle)
        v = Triangle(p);
    else if constexpr (r.raw == Raw::RisingRamp)
        v = p - 0.5;
    else if constexpr (r.raw == Raw::FallingRamp)
        v = 0.5 - p;
    else if constexpr (r.raw == Raw::Sine)
        v = Sine();
    else if constexpr (r.raw == Raw::NoisyRampA)
        v = (0.6 - 1.2 * p) + (0.8 * R() - 0.2);
    else if constexpr (r.raw == Raw::NoisyRampB)
        v = (0.4 - 0.8 * p) + (0.6 * R() - 0.3);
    else if constexpr (r.raw == Raw::NoisySineA)
        v = 0.6 * Sine() + (0.8 * R() - 0.4);
    else if constexpr (r.raw == Raw::NoisySineB)
        v = 0.4 * Sine() + (R() - 0.5);
    else if constexpr (r.raw == Raw::Held1)
        v = Held(1.0, 0.5);
    else if constexpr (r.raw == Raw::Held15)
        v = Held(1.5, 0.75);
    else if constexpr (r.raw == Raw::Held2)
        v = Held(2.0, 1.0);
    else if constexpr (r.raw == Raw::Grain3)
        v = Grain((0.5 - p) * 0.5, 0.25, 0.6, 0.3, 0.01, 0.4, 0.2);
    else if constexpr (r.raw == Raw::Grain13)
        v = Grain(0.0, 0.3, 1.6, 0.8, 0.01, 0.4, 0.2);
    else
        v = Grain(0.7 * p - 0.35, 0.15, 0.4, 0.2, 0.25, 0.7, 0.35);

    // A settled caller has already called EnterKind. Otherwise it must run before age is read
    // below, or the first sample would use the previous kind's clock.
    if constexpr (!Settled)
        EnterKind(Kind);
    // Stored before the envelope: Held returns this value until the next wrap, and a stored faded
    // value would be faded again at every sample.
    lastValue = v;
    const double a = age;

    if constexpr (r.envelope == Envelope::FadeIn) {
        if (a < r.fadeSeconds)
            return v * (a * r.fadeSlope);
        return v;
    } else if constexpr (r.envelope == Envelope::Decay) {
        // Linear fall to silence over half a second: at a = 0.25 the gain is 0.5.
        if (a < 0.5)
            return v * ((0.5 - a) * 2.0);
        return 0.0;
    } else if constexpr (r.envelope == Envelope::Tremolo) {
        // The age of one render stays far below the range of 64 bits here.
        const int m = static_cast<int>(static_cast<std::int64_t>(a * 50000.0) % 10000);
        // m runs from 0 to 9999 every 0.2 s, so the gain sinks from 1 to about 0.71 and jumps
        // back; at a = 0.1 it is 30000 / 35000, about 0.86.
        return v * static_cast<double>(35000 - m) / 35000.0;
    } else if constexpr (r.envelope == Envelope::DecayNoiseTail) {
        // The tone starts at half of v and ends at 0.5 s; the noise fades until 1 s, after which
        // this envelope takes no more draws.
        const double w = a < 0.5 ? (0.5 - a) * v : 0.0;
        if (a < 1.0)
            return w + 0.1 * R() * (1.0 - a);
        return 0.0;
    } else if constexpr (r.envelope == Envelope::NoisyAttack) {
        // The tone fades in as the noise fades out: at a = 0.05 this gives half of v plus 0.4 *
        // R() - 0.04.
        if (a < 0.1)
            return v * (a * 10.0) + (R() * ((0.1 - a) * 8.0) - 0.04);
        return v;
    } else {
        return v;
    }
}

// True lets the caller work out the wrap flag once from the unmodified step, so a kind that alters
// its step must not qualify.
template <int Kind>
constexpr bool Oscillator::KeepsStep() {
    using namespace oscillator_recipe;
    constexpr Recipe r = kRecipes[Kind];
    constexpr bool held = r.raw == Raw::Held1 || r.raw == Raw::Held15 || r.raw == Raw::Held2;
    return r.step == Step::None && !held;  // held noise reads the flag at every sample
}

template <int Kind>
constexpr bool Oscillator::PlainSine() {
    using namespace oscillator_recipe;
    constexpr Recipe r = kRecipes[Kind];
    return r.raw == Raw::Sine && r.envelope == Envelope::None && r.step == Step::None;
}

// The step modifier works with the age from before this call.
template <int Kind, bool TrackWrap>
void Oscillator::AdvanceOf(double step, double dt) {
    using namespace oscillator_recipe;
    constexpr Recipe r = kRecipes[Kind];
    // Must precede Move: Grain measures phase travel from it, and SettleWrap adds the step to it.
    prevPhase = phase;
    const double a = age;
    if constexpr (r.step == Step::Jitter) {
        // The jitter is in cycles per sample and doesn't scale with pitch.
        step = step + J() * r.jitter;
    } else if constexpr (r.step == Step::Fall) {
        // Starts at twice the step and slides down to it over 0.1 s; at a = 0.05 it is 1.5 times.
        if (a < 0.1)
            step = step + (0.1 - a) * step * 10.0;
    } else if constexpr (r.step == Step::RiseThenJitter) {
        // Starts from a step of 0 and reaches the full step at 0.1 s. The jitter comes afterwards,
        // so it is at full strength from the start.
        if (a < 0.1)
            step = step - (0.1 - a) * step * 10.0;
        step = step + J() * r.jitter;
    } else if constexpr (r.step == Step::JitterThenFall) {
        // Drawn before the fall, so the jitter is scaled with the step, doubled at a = 0.
        step = step + J() * r.jitter;
        if (a < 0.1)
            step = step + (0.1 - a) * step * 10.0;
    } else if constexpr (r.step == Step::SlowRise) {
        // Half the step at a = 0.1, the full step from 0.2 s.
        if (a < 0.2)
            step = step - (0.2 - a) * step * 5.0;
    }
    // The flag is skipped only when the caller asked for that and the kind keeps its step; held
    // kinds always get it.
    Move<TrackWrap || !KeepsStep<Kind>()>(step, dt);
}
