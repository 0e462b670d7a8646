#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "WaveTestSupport.h"
#include "engine/Oscillator.h"

// The numbers below were worked out from the recipes' definitions outside this program (in
// double precision, in the order of operations written there), not by this oscillator: a
// recipe changed by mistake, or a draw taken or missed, shows as a changed number.

namespace {

constexpr double kDt = 1.0 / 44100.0;

using wavetest::Advance;
using wavetest::Sample;

// A fresh oscillator moved on by one step of a kind without a recipe: the phase is then exactly
// the step (less a whole cycle when the step is beyond 1.0, which sets the wrap flag), and the
// next Sample of any other kind starts that kind's clock.
Oscillator AtPhase(double step, std::uint32_t seed = 1) {
    Oscillator o(seed);
    Sample(o, 27);
    Advance(o, 27, step, 1.0);
    return o;
}

// Brings the oscillator's age for kind to a: one sample of the kind (its clock starts), then a
// step of zero frequency lasting a seconds.
void AgeTo(Oscillator& o, int kind, double a) {
    Sample(o, kind);
    Advance(o, kind, 0.0, a);
}

// Kind 26 is a rising ramp without envelope: its sample is the phase less 0.5. Kind 10 is held
// noise without envelope: on a fresh oscillator it stays 0.0 unless the last step wrapped.
double PhaseSeen(Oscillator o) {
    return Sample(o, 26) + 0.5;
}
bool WrapSeen(Oscillator o) {
    return Sample(o, 10) != 0.0;
}

TEST(Lcg, DrawsTheClassicCLibrarySequence) {
    Lcg random(1);
    for (int expected : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(random.Next(), expected);
    Lcg zero(0);
    EXPECT_EQ(zero.Next(), 38);  // state 2531011
}

struct KindCase {
    int kind;
    double at[4];  // samples 1, 101, 4410 and 17640
};

// Every kind at 441 Hz from a fresh oscillator of seed 1: the attack (sample 1), the first
// sample after the first wrap (101), 0.1 s (4410) and 0.4 s (17640), where each envelope and
// step modifier has reached its end. Kinds 27 to 29, 31 and -1 are silent.
TEST(Oscillator, EveryKindAtAFixedSeed) {
    const KindCase cases[] = {
        {0, {4.5351473922902495e-05, 0.0045804988662134618, 0.40000000000011721, 0.39999999999953029}},
        {1, {0.54111693086152668, -0.28852854466158628, 0.16901709372396306, 0.1616816080523904}},
        {2, {0, -0.057112951079659795, 0.42571794793542284, 0.23308511612292859}},
        {3, {0.24503876149728238, 0.36990745210471038, -0.11503719612909183, -0.043452558504192718}},
        {4, {-0.00055555555555555556, -0.056111111111111084, -0.39999999999997071, -0.099999999999882572}},
        {5, {-8.3350788695391233e-06, -0.0024615516343997595, -0.085650553942628285, 0.49229510864429049}},
        {6, {-0.00055555555555555556, -0.056111111111111084, -0.39999999999997071, -0.099999999999882572}},
        {7, {4.5351473922902494e-06, 0.00045804988662134614, 0.20000000000004933, 0.39999999999953029}},
        {8, {0.48998599999999998, 0.48840399999999934, 0.34286857142854632, 0.099999999999882572}},
        {9, {4.5351473922902495e-05, 0.0045804988662134618, 0.40000000000011721, 0.39999999999953029}},
        {10, {0, -0.74812311166722623, 0.63857692190313431, 0.34962767418439289}},
        {11, {0, -0.057112951079659795, 0.42571794793542284, 0.23308511612292859}},
        {12, {0.056357253478089335, -0.33676428707412409, 0.11647419660023881, 0.085492721335391181}},
        {13, {0, 0.17877132480849639, -0.36102786339915161, 0.8218695638904997}},
        {14, {0.062790506483311706, 0.062790506483315897, 0.58778514653956704, 0.58778567530399595}},
        {15, {0.60696601789574944, 0.39581865293737756, 0.71190704061909638, 0.18850727866339073}},
        {16, {0.4106898234196274, 0.52897582630094686, -0.1780712454597565, -0.15268137150116298}},
        {17, {0, -0.01142259021593196, 0.42571794793540313, 0.23308511612292859}},
        {18, {0, -0.01142259021593196, 0.42571794793540313, 0.23308511612292859}},
        {19, {0.2149649031757489, 0.47834450428838321, 0.03483698253499562, 0.024823618296576588}},
        {20, {0.2149649031757489, 0.47834450428838321, 0.03483698253499562, 0.024823618296576588}},
        {21, {-2.834467120181406e-05, -0.0028300290259716918, -0.11937500000010069, -0.20499999999820456}},
        {22, {-1.5781728611657069e-05, -0.00013738270477886926, -0.034251507115500533, -0.13059051949109146}},
        {23, {-8.3350788695391233e-06, -0.0024615516343997595, -0.085650553942628285, 0.49229510864429049}},
        {24, {-1.4185121933585813e-05, -0.00081036231415557646, 0.011095223849449089, -0.1333525661222241}},
        {25, {-2.834467120181406e-05, -0.0028300290259716918, -0.11937500000010069, -0.20499999999820456}},
        {26, {-0.5, -0.4942743764172336, -0.47750000000042486, -0.20499999999820456}},
        {27, {0, 0, 0, 0}},
        {28, {0, 0, 0, 0}},
        {29, {0, 0, 0, 0}},
        {30, {0.062790506483311706, 0.062790506483315897, 0.58778514653956704, 0.58778567530399595}},
        {31, {0, 0, 0, 0}},
        {-1, {0, 0, 0, 0}},
    };
    const int at[] = {1, 101, 4410, 17640};
    for (const KindCase& c : cases) {
        Oscillator o(1);
        int next = 0;
        for (int i = 0; i <= at[3]; ++i) {
            const double out = Sample(o, c.kind);
            if (i == at[next]) {
                EXPECT_EQ(out, c.at[next]) << "kind " << c.kind << ", sample " << i;
                ++next;
            }
            Advance(o, c.kind, 441.0, kDt);
        }
    }
}

TEST(Oscillator, AFreshTriangleStartsSilent) {
    Oscillator o(1);
    EXPECT_EQ(Sample(o, 0), 0.0);
}

struct EnvelopeCase {
    int kind;
    double age;
    double gain;
    double fullAge;  // an age where the kind's gain is 1
};

// The fade-ins, decay and tremolo as gains at a given age: two oscillators alike but for their
// age give the same raw value, one of them at full gain.
TEST(Oscillator, EnvelopeGains) {
    const EnvelopeCase cases[] = {
        {0, 0.0, 0.0, 1.0},
        {0, 0.01, 0.5, 1.0},
        {0, 0.02, 1.0, 1.0},
        {2, 0.01, 0.5, 1.0},
        {4, 0.01, 0.5, 1.0},
        {6, 0.019, 0.95, 1.0},
        {9, 0.01, 0.5, 1.0},
        {11, 0.03, 1.0, 1.0},
        {7, 0.1, 0.5, 1.0},
        {7, 0.2, 1.0, 1.0},
        {17, 0.05, 0.5, 1.0},
        {18, 0.1, 1.0, 1.0},
        {5, 0.2, 0.4, 1.0},
        {5, 0.399, 0.798, 1.0},  // slope 2 over 0.4 s: 0.8 at most, then 1
        {23, 0.4, 1.0, 1.0},
        {21, 0.2, 0.5, 1.0},
        {22, 0.2, 0.5, 1.0},
        {24, 0.3, 0.75, 1.0},
        {25, 0.4, 1.0, 1.0},
        {3, 0.25, 0.5, 0.0},
        {3, 0.5, 0.0, 0.0},
        {3, 0.7, 0.0, 0.0},
        {8, 0.05, 32500.0 / 35000.0, 0.0},
        {8, 0.1, 30000.0 / 35000.0, 0.0},
        {8, 0.199, 25050.0 / 35000.0, 0.0},
        {8, 0.2, 1.0, 0.0},
        {8, 0.35, 27500.0 / 35000.0, 0.0},
        {1, 0.05, 1.0, 1.0},
        {13, 0.0, 1.0, 1.0},
        {14, 0.0, 1.0, 1.0},
        {19, 0.0, 1.0, 1.0},
        {26, 0.0, 1.0, 1.0},
        {30, 0.0, 1.0, 1.0},
    };
    for (const EnvelopeCase& c : cases) {
        // Past a wrap, so that held noise has a value, at a phase where the ramps are not 0.
        Oscillator o = AtPhase(1.3), full = AtPhase(1.3);
        AgeTo(o, c.kind, c.age);
        AgeTo(full, c.kind, c.fullAge);
        const double raw = Sample(full, c.kind);
        ASSERT_NE(raw, 0.0) << "kind " << c.kind;
        EXPECT_NEAR(Sample(o, c.kind), raw * c.gain, 1e-12) << "kind " << c.kind << " at age " << c.age;
    }
}

// Kind 12: at age 0 after a wrap the held value halved plus the tail's noise; from 0.5 s the
// tail alone; from 1.0 s silence.
TEST(Oscillator, DecayWithNoiseTail) {
    Oscillator o = AtPhase(1.5);
    EXPECT_EQ(Sample(o, 12), -0.44239020966216008);
    Oscillator late = AtPhase(1.5);
    AgeTo(late, 12, 0.7);
    EXPECT_EQ(Sample(late, 12), 0.0057991271706289878);
    Oscillator done = AtPhase(1.5);
    AgeTo(done, 12, 1.0);
    EXPECT_EQ(Sample(done, 12), 0.0);

    // Over a whole second and more: the tail stays within 0.05 and ends at 1.0 s.
    Oscillator run(4);
    for (int i = 0; i < 50000; ++i) {
        const double out = Sample(run, 12);
        if (i > 22051 && i < 44099) {
            ASSERT_LE(std::abs(out), 0.05) << "sample " << i;
        }
        if (i > 44101) {
            ASSERT_EQ(out, 0.0) << "sample " << i;
        }
        Advance(run, 12, 441.0, kDt);
    }
}

// Kinds 15 and 16: noise only at age 0, the raw value fading in with less noise until 0.1 s,
// then the raw value alone.
TEST(Oscillator, NoisyAttack) {
    struct Case {
        int kind;
        double atZero, atHalf, atEnd;
    };
    for (Case c : {Case{15, 0.13568895535142064, 0.38443311868648333, 0.62691122165593427},
                   Case{16, -0.038828089236121709, -0.12715552232428967, -0.34999999999999998}}) {
        Oscillator fresh(3), half(3), end(3);
        EXPECT_EQ(Sample(fresh, c.kind), c.atZero) << c.kind;
        AgeTo(half, c.kind, 0.05);
        EXPECT_EQ(Sample(half, c.kind), c.atHalf) << c.kind;
        AgeTo(end, c.kind, 0.1);
        EXPECT_EQ(Sample(end, c.kind), c.atEnd) << c.kind;
    }
}

TEST(Oscillator, PhaseWrapsPastOneOnly) {
    struct Case {
        double first, second;
        double phase;
        bool wrapped;
    };
    const Case cases[] = {
        {2.5, 0.0, 0.5, true},   {1.0, 0.0, 1.0, false},     {0.5, 0.5, 1.0, false},
        {0.75, 0.5, 0.25, true}, {0.25, -0.5, -0.25, false}, {0.5, -3.0, -2.5, false},
    };
    for (const Case& c : cases) {
        Oscillator o(1);
        Advance(o, 27, c.first, 1.0);
        if (c.second != 0.0)
            Advance(o, 27, c.second, 1.0);
        EXPECT_EQ(PhaseSeen(o), c.phase) << c.first << " then " << c.second;
        EXPECT_EQ(WrapSeen(o), c.wrapped) << c.first << " then " << c.second;
    }
}

// Whole cycles are taken off at once; that must equal taking 1.0 off until the phase is at most
// 1.0, and it must end for steps that repeated subtraction could never bring down.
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
        Advance(o, 27, step, 1.0);
        ASSERT_EQ(PhaseSeen(o), (expected - 0.5) + 0.5) << "step " << step;
        ASSERT_EQ(WrapSeen(o), step > 1.0) << "step " << step;
    }
    Oscillator huge(1);
    Advance(huge, 27, 1e300, 1.0);
    EXPECT_TRUE(WrapSeen(huge));
    EXPECT_GE(PhaseSeen(huge), 0.0);
    EXPECT_LE(PhaseSeen(huge), 1.0);
    Oscillator infinite(1);
    Advance(infinite, 27, std::numeric_limits<double>::infinity(), 1.0);
    EXPECT_TRUE(std::isnan(PhaseSeen(infinite)));
}

// At a low frequency the jitter of kind 1 can make the step negative: the phase dips below 0
// and is not raised.
TEST(Oscillator, JitterCanTakeThePhaseBelowZero) {
    Oscillator o(0);  // its second draw, the jitter's, is below the middle
    Sample(o, 1);
    Advance(o, 1, 10.0, kDt);
    EXPECT_EQ(PhaseSeen(o) - 0.5, -0.50506165134673775);
}

TEST(Oscillator, HeldNoiseChangesOncePerCycle) {
    // 441 Hz at 44100 Hz: a new value on the first sample after each wrap, held between.
    Oscillator o(5);
    int changes = 0;
    int firstChange = -1, lastChange = -1;
    double held = 0.0;
    for (int i = 0; i < 1000; ++i) {
        const double out = Sample(o, 10);
        if (out != held) {
            if (lastChange >= 0) {
                EXPECT_GE(i - lastChange, 99) << "sample " << i;
                EXPECT_LE(i - lastChange, 101) << "sample " << i;
            }
            if (firstChange < 0)
                firstChange = i;
            lastChange = i;
            ++changes;
            held = out;
        }
        Advance(o, 10, 441.0, kDt);
    }
    EXPECT_GE(firstChange, 100);
    EXPECT_LE(firstChange, 101);
    EXPECT_GE(changes, 9);
    EXPECT_LE(changes, 10);
}

TEST(Oscillator, AChangeOfKindRestartsTheClockAndKeepsTheHeldValue) {
    Oscillator o(9);
    const double kind1 = Sample(o, 1);  // no envelope: the raw value itself
    EXPECT_EQ(kind1, 0.4016602069154942);
    Advance(o, 1, 10.0, kDt);
    Advance(o, 1, 10.0, kDt);      // no wrap at this frequency
    EXPECT_EQ(Sample(o, 2), 0.0);  // fade-in at age 0
    Advance(o, 2, 10.0, kDt);
    EXPECT_EQ(Sample(o, 2), 0.0004553970599948914);  // kind 1's value, at a gain of 50 * 1/44100

    // Kinds without a recipe still count as a change of kind.
    Oscillator settled = AtPhase(0.3);
    AgeTo(settled, 4, 0.5);
    EXPECT_EQ(Sample(settled, 4), 0.3 - 0.5);  // a rising ramp past its fade-in
    EXPECT_EQ(Sample(settled, 28), 0.0);
    EXPECT_EQ(Sample(settled, 4), 0.0);  // its fade-in starts again
}

// Reset in the middle of kind 3: its decay starts again at full gain and its grain offsets are
// cleared, while the phase runs on. Beside it the same oscillator without the reset.
TEST(Oscillator, ResetRestartsEnvelopeAndGrainButNotThePhase) {
    Oscillator o(11);
    for (int i = 0; i < 4410; ++i) {  // 0.1 s
        Sample(o, 3);
        Advance(o, 3, 3000.0, kDt);
    }
    Oscillator untouched = o;
    o.Reset();
    EXPECT_EQ(Sample(o, 3), 0.068161420622706775);
    EXPECT_EQ(Sample(untouched, 3), -0.12079603822030271);
    Advance(o, 3, 3000.0, kDt);
    Advance(untouched, 3, 3000.0, kDt);
    EXPECT_EQ(Sample(o, 3), 0.12627203158970265);
    EXPECT_EQ(Sample(untouched, 3), -0.074298755754337961);
}

// The grain kinds count the phase travelled by their own samples only, also across a wrap.
TEST(Oscillator, GrainCountsOnlyTheTravelOfItsOwnSamples) {
    Oscillator other(13), own(13);
    Sample(other, 13);
    Advance(other, 13, 0.2, 1.0);
    Sample(other, 0);  // another kind: its travel is not counted
    Advance(other, 0, 0.2, 1.0);
    EXPECT_EQ(Sample(other, 13), -0.1990112002929777);
    Sample(own, 13);
    Advance(own, 13, 0.2, 1.0);
    Sample(own, 13);
    Advance(own, 13, 0.2, 1.0);
    EXPECT_EQ(Sample(own, 13), 0.093783379619739371);

    Oscillator wrap(13);
    Advance(wrap, 27, 0.9, 1.0);
    Advance(wrap, 27, 0.4, 1.0);  // 1.3 wraps to about 0.3: travel 0.4
    EXPECT_EQ(Sample(wrap, 13), -0.79613635670033878);
}

// Every kind in turn, 100 samples each: a draw taken or missed by any kind, also one that makes
// no noise itself, changes the noise of those after it. The seed fixes the whole sound.
TEST(Oscillator, EveryKindInTurnAtAFixedSeed) {
    auto run = [](std::uint32_t seed) {
        Oscillator o(seed);
        double sum = 0.0;
        for (int i = 0; i < 5000; ++i) {
            int kind = (i / 100) % 31;
            sum = sum * 0.5 + Sample(o, kind);
            Advance(o, kind, 800.0, kDt);
        }
        return sum;
    };
    EXPECT_EQ(run(42), 0.019268947444289381);
    EXPECT_EQ(run(43), -0.013904910839936831);
}

}  // namespace
