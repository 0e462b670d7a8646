#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

#include "Oscillator.h"

namespace {

constexpr double kDt = 1.0 / 44100.0;

double R(int n) {
    return n / 32767.0;
}
double J(int n) {
    return (n - 16383) / 16383.0;
}
double Sin(double p) {
    return std::sin(2.0 * (3.141592 * p));
}

// How many draws took the generator from `before` to `after`.
int DrawsBetween(Lcg before, const Lcg& after) {
    for (int k = 0; k <= 16; ++k) {
        if (before.State() == after.State())
            return k;
        before.Next();
    }
    return -1;
}

// A fresh oscillator moved on by one step of a kind without a recipe: the phase is then
// exactly the step (less a whole cycle when the step is beyond 1.0, which sets wrapped), and
// the next Sample of any other kind starts that kind's clock.
Oscillator AtPhase(double step, std::uint32_t seed = 1) {
    Oscillator o(seed);
    o.Sample(27);
    o.Advance(27, step, 1.0);
    return o;
}

// Brings the oscillator's age for kind to a: one sample of the kind (its clock starts),
// then a step of zero frequency lasting a seconds.
void AgeTo(Oscillator& o, int kind, double a) {
    o.Sample(kind);
    o.Advance(kind, 0.0, a);
}

TEST(Lcg, DrawsTheClassicCLibrarySequence) {
    Lcg random(1);
    for (int expected : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(random.Next(), expected);
    Lcg zero(0);
    EXPECT_EQ(zero.Next(), 38);  // state 2531011
}

TEST(Oscillator, FreshTriangleStartsSilent) {
    Oscillator o(1);
    EXPECT_EQ(o.Sample(0), 0.0);
    EXPECT_EQ(o.Age(), 0.0);
    EXPECT_EQ(o.LastKind(), 0);
}

struct RawCase {
    int kind;
    double step;  // phase = step (wrapped 1 when step > 1)
    std::function<double(double p, Lcg& r)> raw;
};

// Each family's raw waveform, with the draws it takes, in order, from the seeded generator.
TEST(Oscillator, RawWaveformsOfEveryFamily) {
    const RawCase cases[] = {
        {0, 0.125, [](double, Lcg&) { return 0.5; }},
        {7, 0.25, [](double, Lcg&) { return 1.0; }},
        {9, 0.5, [](double, Lcg&) { return 0.0; }},
        {0, 0.75, [](double, Lcg&) { return -1.0; }},
        {0, 0.875, [](double, Lcg&) { return -0.5; }},
        {0, 1.0, [](double, Lcg&) { return 0.0; }},
        {4, 0.25, [](double, Lcg&) { return -0.25; }},
        {6, 1.0, [](double, Lcg&) { return 0.5; }},
        {21, 0.0, [](double, Lcg&) { return -0.5; }},
        {8, 0.25, [](double, Lcg&) { return 0.25; }},
        {14, 0.25, [](double p, Lcg&) { return Sin(p); }},
        {30, 1.75, [](double p, Lcg&) { return Sin(p); }},
        {1, 0.5, [](double p, Lcg& r) { return (0.6 - 1.2 * p) + (0.8 * R(r.Next()) - 0.2); }},
        {15, 0.0, [](double p, Lcg& r) { return (0.6 - 1.2 * p) + (0.8 * R(r.Next()) - 0.2); }},
        {19, 0.3, [](double p, Lcg& r) { return (0.4 - 0.8 * p) + (0.6 * R(r.Next()) - 0.3); }},
        {20, 0.9, [](double p, Lcg& r) { return (0.4 - 0.8 * p) + (0.6 * R(r.Next()) - 0.3); }},
        {5, 0.1, [](double p, Lcg& r) { return 0.6 * Sin(p) + (0.8 * R(r.Next()) - 0.4); }},
        {23, 0.6, [](double p, Lcg& r) { return 0.6 * Sin(p) + (0.8 * R(r.Next()) - 0.4); }},
        {22, 0.2, [](double p, Lcg& r) { return 0.4 * Sin(p) + (R(r.Next()) - 0.5); }},
        {24, 0.7, [](double p, Lcg& r) { return 0.4 * Sin(p) + (R(r.Next()) - 0.5); }},
        // Held noise draws on the first sample after a wrap ...
        {2, 1.5, [](double, Lcg& r) { return R(r.Next()) - 0.5; }},
        {11, 1.5, [](double, Lcg& r) { return R(r.Next()) - 0.5; }},
        {17, 1.5, [](double, Lcg& r) { return R(r.Next()) - 0.5; }},
        {18, 1.5, [](double, Lcg& r) { return R(r.Next()) - 0.5; }},
        {10, 1.5, [](double, Lcg& r) { return 1.5 * R(r.Next()) - 0.75; }},
        {12, 1.5, [](double, Lcg& r) { return 2.0 * R(r.Next()) - 1.0; }},
        // ... and otherwise holds the last raw value, 0 for a fresh oscillator.
        {2, 0.5, [](double, Lcg&) { return 0.0; }},
        // Grain: travel 0.35 passes both thresholds of kind 13 (A drawn before B) ...
        {13, 0.35,
         [](double, Lcg& r) {
             double a = 1.6 * R(r.Next()) - 0.8;
             double b = 0.4 * R(r.Next()) - 0.2;
             return a + b + 0.0;
         }},
        // ... travel 0.2 passes only A of kind 16 ...
        {16, 0.2, [](double p, Lcg& r) { return (0.4 * R(r.Next()) - 0.2) + 0.0 + (0.7 * p - 0.35); }},
        // ... and only B of kind 3.
        {3, 0.1, [](double p, Lcg& r) { return 0.0 + (0.4 * R(r.Next()) - 0.2) + (0.5 - p) * 0.5; }},
        {27, 0.5, [](double, Lcg&) { return 0.0; }},
        {28, 0.5, [](double, Lcg&) { return 0.0; }},
        {29, 0.5, [](double, Lcg&) { return 0.0; }},
        {31, 0.5, [](double, Lcg&) { return 0.0; }},
        {-1, 0.5, [](double, Lcg&) { return 0.0; }},
    };
    for (const RawCase& c : cases) {
        Oscillator o = AtPhase(c.step);
        Lcg reference = o.Random();
        double p = o.Phase();
        double expected = c.raw(p, reference);
        o.Sample(c.kind);
        EXPECT_EQ(o.LastValue(), expected) << "kind " << c.kind << " at phase " << p;
    }
}

TEST(Oscillator, RawRangesOverALongRun) {
    struct Range {
        int kind;
        double low, high;
    };
    // The noisy ramp A reaches 1.2: the reason samples saturate before they are stored.
    const Range ranges[] = {{1, -0.8, 1.2},  {19, -0.7, 0.7},   {5, -1.0, 1.0},  {22, -0.9, 0.9},
                            {2, -0.5, 0.5},  {10, -0.75, 0.75}, {12, -1.0, 1.0}, {3, -0.75, 0.75},
                            {13, -1.0, 1.0}, {16, -0.9, 0.9}};
    for (const Range& range : ranges) {
        Oscillator o(7);
        double low = 0.0, high = 0.0;
        for (int i = 0; i < 200000; ++i) {
            o.Sample(range.kind);
            // Past the first 0.2 s, where a rise's near-zero steps and their jitter can take
            // the phase below 0, and the ramps beyond their range with it.
            if (i > 8820) {
                low = std::min(low, o.LastValue());
                high = std::max(high, o.LastValue());
            }
            o.Advance(range.kind, 1234.5, kDt);
        }
        EXPECT_GE(low, range.low - 1e-12) << "kind " << range.kind;
        EXPECT_LE(high, range.high + 1e-12) << "kind " << range.kind;
        EXPECT_LT(low, range.low * 0.8) << "kind " << range.kind << " never goes near its low end";
        EXPECT_GT(high, range.high * 0.8) << "kind " << range.kind << " never goes near its high end";
    }
}

struct EnvelopeCase {
    int kind;
    double age;
    double gain;
};

// The fade-ins, decay and tremolo as gains on the raw value at a given age.
TEST(Oscillator, EnvelopeGains) {
    const EnvelopeCase cases[] = {
        {0, 0.0, 0.0},
        {0, 0.01, 0.5},
        {0, 0.02, 1.0},
        {2, 0.01, 0.5},
        {4, 0.01, 0.5},
        {6, 0.019, 0.95},
        {9, 0.01, 0.5},
        {11, 0.03, 1.0},
        {7, 0.1, 0.5},
        {7, 0.2, 1.0},
        {17, 0.05, 0.5},
        {18, 0.1, 1.0},
        {5, 0.2, 0.4},
        {5, 0.399, 0.798},
        {23, 0.4, 1.0},
        {21, 0.2, 0.5},
        {22, 0.2, 0.5},
        {24, 0.3, 0.75},
        {25, 0.4, 1.0},
        {3, 0.0, 1.0},
        {3, 0.25, 0.5},
        {3, 0.5, 0.0},
        {3, 0.7, 0.0},
        {8, 0.0, 1.0},
        {8, 0.05, 32500.0 / 35000.0},
        {8, 0.1, 30000.0 / 35000.0},
        {8, 0.199, 25050.0 / 35000.0},
        {8, 0.2, 1.0},
        {8, 0.35, 27500.0 / 35000.0},
        {1, 0.05, 1.0},
        {10, 0.0, 1.0},
        {13, 0.0, 1.0},
        {14, 0.0, 1.0},
        {19, 0.0, 1.0},
        {20, 0.05, 1.0},
        {26, 0.0, 1.0},
        {30, 0.0, 1.0},
    };
    for (const EnvelopeCase& c : cases) {
        // Start past a wrap so that held noise has a value, at a phase where ramps are not 0.
        Oscillator o = AtPhase(1.3);
        AgeTo(o, c.kind, c.age);
        double out = o.Sample(c.kind);
        ASSERT_EQ(o.Age(), c.age);
        EXPECT_NEAR(out, o.LastValue() * c.gain, 1e-12) << "kind " << c.kind << " at age " << c.age;
    }
}

TEST(Oscillator, DecayWithNoiseTail) {
    // At age 0 after a wrap: the held value 2r - 1, then the envelope's draw for the tail.
    Oscillator o = AtPhase(1.5);
    Lcg reference = o.Random();
    double v = 2.0 * R(reference.Next()) - 1.0;
    double tail = 0.1 * R(reference.Next()) * (1.0 - 0.0);
    EXPECT_EQ(o.Sample(12), (0.5 - 0.0) * v + tail);

    // Between 0.5 s and 1.0 s only the tail sounds, at most 0.05 and shrinking.
    Oscillator late = AtPhase(1.5);
    AgeTo(late, 12, 0.7);
    Lcg lateReference = late.Random();
    EXPECT_EQ(late.Sample(12), 0.0 + 0.1 * R(lateReference.Next()) * (1.0 - 0.7));

    // From 1.0 s on: silence, and no draw.
    Oscillator done = AtPhase(1.5);
    AgeTo(done, 12, 1.0);
    Lcg before = done.Random();
    EXPECT_EQ(done.Sample(12), 0.0);
    EXPECT_EQ(DrawsBetween(before, done.Random()), 0);
}

TEST(Oscillator, NoisyAttack) {
    for (int kind : {15, 16}) {
        // At age 0 the raw value is multiplied by 0: noise only.
        Oscillator o(3);
        o.Sample(kind);  // kind 16's grain draws nothing here: no phase has been travelled
        Oscillator fresh(3);
        Lcg reference = fresh.Random();
        if (kind == 15)
            reference.Next();  // the noisy ramp's own draw
        double attack = R(reference.Next()) * ((0.1 - 0.0) * 8.0) - 0.04;
        EXPECT_EQ(fresh.Sample(kind), o.LastValue() * (0.0 * 10.0) + attack) << kind;

        Oscillator mid(3);
        AgeTo(mid, kind, 0.05);
        Lcg before = mid.Random();
        double out = mid.Sample(kind);
        Lcg after = before;
        if (kind == 15)
            after.Next();
        double midAttack = R(after.Next()) * ((0.1 - 0.05) * 8.0) - 0.04;
        EXPECT_EQ(out, mid.LastValue() * (0.05 * 10.0) + midAttack) << kind;

        Oscillator done(3);
        AgeTo(done, kind, 0.1);
        double late = done.Sample(kind);
        EXPECT_EQ(late, done.LastValue()) << kind;
    }
}

struct DrawCase {
    int kind;
    double startStep;  // AtPhase
    double age;        // AgeTo, or < 0 for a fresh clock
    int sampleDraws;
    int advanceDraws;
};

// Draws are taken only where a formula uses one, so a seed reproduces every sample.
TEST(Oscillator, DrawsOnlyWhereAFormulaUsesOne) {
    const DrawCase cases[] = {
        {0, 0.5, -1, 0, 0},    {1, 0.5, -1, 1, 1},   {2, 0.5, -1, 0, 0},   {2, 1.5, -1, 1, 0},
        {3, 0.0, -1, 0, 1},    {3, 0.5, -1, 2, 1},   {4, 0.5, -1, 0, 0},   {5, 0.5, -1, 1, 1},
        {8, 0.5, -1, 0, 0},    {10, 1.5, -1, 1, 0},  {12, 0.5, -1, 1, 0},  {12, 1.5, -1, 2, 0},
        {12, 0.5, 0.99, 1, 0}, {12, 0.5, 1.0, 0, 0}, {13, 0.0, -1, 0, 0},  {13, 0.5, -1, 2, 0},
        {14, 0.5, -1, 0, 0},   {15, 0.5, -1, 2, 0},  {15, 0.5, 0.1, 1, 0}, {16, 0.0, -1, 1, 0},
        {16, 0.2, -1, 2, 0},   {16, 0.5, 0.1, 0, 0}, {19, 0.5, -1, 1, 1},  {20, 0.5, 0.2, 1, 1},
        {21, 0.5, -1, 0, 0},   {22, 0.5, -1, 1, 1},  {23, 0.5, -1, 1, 1},  {24, 0.5, -1, 1, 1},
        {26, 0.5, -1, 0, 0},   {27, 1.5, -1, 0, 0},  {30, 0.5, -1, 0, 0},  {31, 1.5, -1, 0, 0},
        {-1, 1.5, -1, 0, 0},
    };
    for (const DrawCase& c : cases) {
        Oscillator o = AtPhase(c.startStep);
        if (c.age >= 0)
            AgeTo(o, c.kind, c.age);
        Lcg before = o.Random();
        o.Sample(c.kind);
        Lcg mid = o.Random();
        o.Advance(c.kind, 100.0, kDt);
        EXPECT_EQ(DrawsBetween(before, mid), c.sampleDraws) << "Sample of kind " << c.kind;
        EXPECT_EQ(DrawsBetween(mid, o.Random()), c.advanceDraws) << "Advance of kind " << c.kind;
    }
}

struct StepCase {
    int kind;
    double age;
    // The expected phase step for a plain step s, with the draws of the generator.
    std::function<double(double s, double a, Lcg& r)> step;
};

TEST(Oscillator, StepModifiers) {
    const StepCase cases[] = {
        {0, 0.0, [](double s, double, Lcg&) { return s; }},
        {1, 0.0, [](double s, double, Lcg& r) { return s + J(r.Next()) * 0.01; }},
        {22, 0.3, [](double s, double, Lcg& r) { return s + J(r.Next()) * 0.01; }},
        {3, 0.0, [](double s, double, Lcg& r) { return s + J(r.Next()) * 0.0001; }},
        {5, 0.0, [](double s, double, Lcg& r) { return s + J(r.Next()) * 0.05; }},
        {23, 0.0, [](double s, double, Lcg& r) { return s + J(r.Next()) * 0.05; }},
        // Fall: twice the frequency at the start, the curve's own from 0.1 s.
        {15, 0.0, [](double s, double, Lcg&) { return 2.0 * s; }},
        {16, 0.05, [](double s, double a, Lcg&) { return s + (0.1 - a) * s * 10.0; }},
        {15, 0.1, [](double s, double, Lcg&) { return s; }},
        // Rise, then jitter: from 0 to the curve's frequency at 0.1 s.
        {19, 0.0, [](double, double, Lcg& r) { return 0.0 + J(r.Next()) * 0.01; }},
        {20, 0.05,
         [](double s, double a, Lcg& r) { return (s - (0.1 - a) * s * 10.0) + J(r.Next()) * 0.01; }},
        {19, 0.1, [](double s, double, Lcg& r) { return s + J(r.Next()) * 0.01; }},
        // Kind 24: jitter, then the fall of the jittered step.
        {24, 0.0,
         [](double s, double a, Lcg& r) {
             double j = s + J(r.Next()) * 0.01;
             return j + (0.1 - a) * j * 10.0;
         }},
        // Slow rise: from 0 to the curve's frequency at 0.2 s.
        {21, 0.0, [](double, double, Lcg&) { return 0.0; }},
        {25, 0.1, [](double s, double, Lcg&) { return 0.5 * s; }},
        {26, 0.2, [](double s, double, Lcg&) { return s; }},
        {28, 0.0, [](double s, double, Lcg&) { return s; }},
        {31, 0.0, [](double s, double, Lcg&) { return s; }},
    };
    for (const StepCase& c : cases) {
        Oscillator o = AtPhase(0.3);
        AgeTo(o, c.kind, c.age);
        o.Sample(c.kind);
        double before = o.Phase();
        Lcg reference = o.Random();
        double s = 441.0 * kDt;
        double expected = before + c.step(s, c.age, reference);
        o.Advance(c.kind, 441.0, kDt);
        EXPECT_NEAR(o.Phase(), expected, 1e-15) << "kind " << c.kind << " at age " << c.age;
        EXPECT_EQ(o.PrevPhase(), before);
        EXPECT_EQ(o.Random().State(), reference.State()) << "kind " << c.kind;
        EXPECT_DOUBLE_EQ(o.Age(), c.age + kDt);
    }
}

TEST(Oscillator, PhaseWrapsPastOneOnly) {
    struct Case {
        double first, second;
        double phase;
        int wrapped;
    };
    const Case cases[] = {
        {2.5, 0.0, 0.5, 1},   {1.0, 0.0, 1.0, 0},     {0.5, 0.5, 1.0, 0},
        {0.75, 0.5, 0.25, 1}, {0.25, -0.5, -0.25, 0}, {0.5, -3.0, -2.5, 0},
    };
    for (const Case& c : cases) {
        Oscillator o(1);
        o.Advance(27, c.first, 1.0);
        if (c.second != 0.0)
            o.Advance(27, c.second, 1.0);
        EXPECT_EQ(o.Phase(), c.phase) << c.first << " then " << c.second;
        EXPECT_EQ(o.Wrapped(), c.wrapped) << c.first << " then " << c.second;
    }
}

// Whole cycles are taken off at once; that must equal taking 1.0 off until the phase is at
// most 1.0, and it must end for steps that repeated subtraction could never bring down.
TEST(Oscillator, WrapEqualsRepeatedSubtraction) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> exponent(0.0, 4.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 20000; ++k) {
        double step = 1.0 + std::pow(10.0, exponent(random)) * unit(random);
        if (k % 7 == 0)
            step = std::floor(step);  // whole numbers end exactly on 1.0
        double expected = step;
        while (expected > 1.0)
            expected -= 1.0;
        Oscillator o(1);
        o.Advance(27, step, 1.0);
        ASSERT_EQ(o.Phase(), expected) << "step " << step;
        ASSERT_EQ(o.Wrapped(), step > 1.0 ? 1 : 0);
    }
    Oscillator huge(1);
    huge.Advance(27, 1e300, 1.0);
    EXPECT_EQ(huge.Wrapped(), 1);
    EXPECT_GE(huge.Phase(), 0.0);
    EXPECT_LE(huge.Phase(), 1.0);
    Oscillator infinite(1);
    infinite.Advance(27, std::numeric_limits<double>::infinity(), 1.0);
    EXPECT_TRUE(std::isnan(infinite.Phase()));
}

TEST(Oscillator, HeldNoiseChangesOncePerCycle) {
    // 441 Hz at 44100 Hz: a new value on the first sample after each wrap, held between.
    Oscillator o(5);
    int changes = 0;
    int firstChange = -1;
    double held = 0.0;
    for (int i = 0; i < 1000; ++i) {
        int wrappedBefore = o.Wrapped();
        o.Sample(2);
        if (o.LastValue() != held) {
            EXPECT_EQ(wrappedBefore, 1) << "sample " << i;
            ++changes;
            if (firstChange < 0)
                firstChange = i;
            held = o.LastValue();
        }
        o.Advance(2, 441.0, kDt);
    }
    EXPECT_GE(firstChange, 100);
    EXPECT_LE(firstChange, 101);
    EXPECT_GE(changes, 9);
    EXPECT_LE(changes, 10);
}

TEST(Oscillator, ChangeOfKindRestartsTheClockAndKeepsTheHeldValue) {
    Oscillator o(9);
    o.Sample(1);
    double kind1Raw = o.LastValue();
    o.Advance(1, 10.0, kDt);
    o.Advance(1, 10.0, kDt);  // age grows; no wrap at this frequency
    ASSERT_EQ(o.Wrapped(), 0);
    EXPECT_EQ(o.Sample(2), 0.0);  // fade-in gain 0 at age 0
    EXPECT_EQ(o.Age(), 0.0);
    EXPECT_EQ(o.LastValue(), kind1Raw);

    // Kinds without a recipe still count as a change of kind.
    o.Advance(2, 10.0, 0.5);
    EXPECT_EQ(o.Sample(28), 0.0);
    EXPECT_EQ(o.Age(), 0.0);
    EXPECT_EQ(o.LastKind(), 28);
}

TEST(Oscillator, ResetRestartsEnvelopeAndGrainButNotThePhase) {
    Oscillator o(11);
    for (int i = 0; i < 4410; ++i) {  // 0.1 s of kind 3
        o.Sample(3);
        o.Advance(3, 3000.0, kDt);
    }
    ASSERT_NE(o.NoiseA(), 0.0);
    double phase = o.Phase();
    double prevPhase = o.PrevPhase();
    int wrapped = o.Wrapped();
    o.Reset();
    EXPECT_EQ(o.Age(), 0.0);
    EXPECT_EQ(o.NoiseA(), 0.0);
    EXPECT_EQ(o.NoiseB(), 0.0);
    EXPECT_EQ(o.TravelA(), 0.0);
    EXPECT_EQ(o.TravelB(), 0.0);
    EXPECT_EQ(o.Phase(), phase);
    EXPECT_EQ(o.PrevPhase(), prevPhase);
    EXPECT_EQ(o.Wrapped(), wrapped);
    EXPECT_EQ(o.LastKind(), 3);
    // Full gain again: the decay restarts at (0.5 - 0) * 2.
    double out = o.Sample(3);
    EXPECT_EQ(out, o.LastValue());
}

TEST(Oscillator, GrainCountsOnlyTheTravelOfItsOwnSamples) {
    Oscillator o(13);
    o.Sample(13);                 // nothing travelled yet
    o.Advance(13, 0.2, 1.0);      // phase 0.2
    o.Sample(0);                  // another kind: its travel is not counted
    o.Advance(0, 0.2, 1.0);       // phase 0.4
    o.Sample(13);                 // counts only 0.4 - 0.2
    EXPECT_EQ(o.TravelA(), 0.2);  // below A's threshold of 0.3
    EXPECT_EQ(o.TravelB(), 0.0);  // past B's 0.01: redrawn and cleared
    EXPECT_NE(o.NoiseB(), 0.0);

    // Across a wrap the travel is phase + 1 - prevPhase.
    Oscillator w(13);
    w.Advance(27, 0.9, 1.0);
    w.Advance(27, 0.4, 1.0);  // 1.3 wraps to about 0.3
    ASSERT_EQ(w.Wrapped(), 1);
    w.Sample(13);
    EXPECT_EQ(w.TravelA(), 0.0);  // 0.4 > 0.3: redrawn
    EXPECT_NE(w.NoiseA(), 0.0);
}

TEST(Oscillator, SameSeedSameSoundOtherSeedOther) {
    auto run = [](std::uint32_t seed) {
        Oscillator o(seed);
        double sum = 0.0;
        for (int i = 0; i < 5000; ++i) {
            int kind = (i / 100) % 31;
            sum = sum * 0.5 + o.Sample(kind);
            o.Advance(kind, 800.0, kDt);
        }
        return sum;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

}  // namespace
