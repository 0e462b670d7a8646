/*
 * Checks the four curves drawn from a kana text: pitch, amplitude, waveform and onset. Draw
 * decodes a text and runs one reader over it into a fresh curve. For the first three, ExpectCurve
 * compares every point with a function of the point index, and the onset cases collect the indexes
 * of the nonzero points instead. Kana share the time from 0 to 1 equally, so the boundaries in the
 * tables are fractions of the text length turned into point numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kana/AmplitudeReader.h"
#include "kana/KanaDecoder.h"
#include "kana/OnsetReader.h"
#include "kana/PitchReader.h"
#include "kana/WaveformReader.h"
#include "support/KanaText.h"

namespace {

constexpr int kPoints = 10000;

// The last index, 9999, is time 1, so a time maps to a point by multiplying by 9999 and cutting:
// 0.5 gives 4999.5, point 4999, and 2/3 gives 6666. The limits in the tables below come from this.
double T(int i) {
    return i / 9999.0;
}

// Runs one reader over a text into a fresh curve.
template <typename Reader>
std::unique_ptr<TimeCurve> Draw(const std::string& text, Reader reader = Reader()) {
    auto sequence = KanaDecoder().Decode(Sjis(text).c_str());
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the check below keeps a rejected text from being dereferenced.
    EXPECT_TRUE(sequence) << text;
    auto curve = std::make_unique<TimeCurve>(kPoints);
    if (sequence)
        reader.Run(*sequence, *curve);
    return curve;
}

// Both factors are set before the reader is handed to Draw, which takes it by value.
PitchReader WithFactors(double pitch, double intonation) {
    PitchReader r;
    r.SetPitchFactor(pitch);
    r.SetIntonationFactor(intonation);
    return r;
}

struct CurveCase {
    const char* text;
    std::function<double(int)> expected;  // value of point i
};
void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.text;
}

void ExpectCurve(const TimeCurve& curve, const CurveCase& c) {
    for (int i = 0; i < kPoints; ++i) {
        double want = c.expected(i);
        // The tolerance is absolute near 0 and relative for large values, about 0.00002 at 20000
        // Hz. ASSERT stops at the first wrong point, so one bad curve does not report thousands.
        ASSERT_NEAR(curve.Point(i), want, 1e-9 * (1 + std::abs(want))) << c.text << " at point " << i;
    }
}

// The straight line through (t0, y0) and (t1, y1), read at point i; the two times must differ.
// Line(i, 0, 1320, 0.5, 1980) starts at 1320 and has risen to about 1650 at i = 2500.
double Line(int i, double t0, double y0, double t1, double y1) {
    return y0 + (T(i) - t0) * (y1 - y0) / (t1 - t0);
}

class Pitch : public ::testing::TestWithParam<CurveCase> {};
TEST_P(Pitch, DrawsTheFrequencies) {
    ExpectCurve(*Draw<PitchReader>(GetParam().text), GetParam());
}
// A kana's frequency can depend on what precedes it: い alone is 900, but after か the curve glides
// from 1320 to 1980 during the first half and holds there. Point 4999 already belongs to the
// second kana in かい, whereas in かっ it still carries the first kana's 1320 before the drop to 0.
INSTANTIATE_TEST_SUITE_P(
    DefaultFactors, Pitch,
    ::testing::Values(
        CurveCase{"か", [](int) { return 1320.0; }}, CurveCase{"い", [](int) { return 900.0; }},
        CurveCase{"ん", [](int) { return 150.0; }}, CurveCase{"さ", [](int) { return 20000.0; }},
        CurveCase{"かい", [](int i) { return i < 4999 ? Line(i, 0, 1320, 0.5, 1980) : 1980.0; }},
        CurveCase{"かあ", [](int) { return 1320.0; }},
        CurveCase{"きゃい", [](int i) { return i < 4999 ? Line(i, 0, 1320, 0.5, 1980) : 1980.0; }},
        CurveCase{"かっか", [](int) { return 1320.0; }},
        CurveCase{"かっ", [](int i) { return i <= 4999 ? 1320.0 : 0.0; }},
        CurveCase{"かー", [](int) { return 1320.0; }}, CurveCase{"かん", [](int) { return 1320.0; }},
        CurveCase{"んい", [](int i) { return i < 4999 ? Line(i, 0, 150, 0.5, 1980) : 1980.0; }},
        CurveCase{"んう", [](int) { return 150.0; }},
        // In a vowel continuation whole codes are compared: ぁ after あ glides to
        // the frequency the syllable already has.
        CurveCase{"かあぁ", [](int) { return 1320.0; }}));

TEST(PitchReader, FactorsScaleAndAreFloored) {
    // A pitch factor of 0 acts as 0.01: 1320 * 0.01 = 13.2. The intonation factor has the same
    // floor. The values for い fit 600 + 300 * factor, which gives 900 at 1, 1200 at 2 and 603 at
    // the floor.
    EXPECT_NEAR(Draw(std::string("か"), WithFactors(0.0, 1.0))->Point(10), 13.2, 1e-12);
    EXPECT_NEAR(Draw(std::string("い"), WithFactors(1.0, 0.0))->Point(10), 603.0, 1e-12);
    EXPECT_EQ(Draw(std::string("い"), WithFactors(1.0, 2.0))->Point(10), 1200.0);
    EXPECT_EQ(Draw(std::string("お"), WithFactors(1.0, 2.0))->Point(10), 300.0);
    EXPECT_EQ(Draw(std::string("ん"), WithFactors(2.0, 2.0))->Point(10), 150.0);  // ん ignores both
}

class Amplitude : public ::testing::TestWithParam<CurveCase> {};
TEST_P(Amplitude, DrawsTheLevels) {
    ExpectCurve(*Draw<AmplitudeReader>(GetParam().text), GetParam());
}
// A repeated kana is set apart by silence in the last tenth of the stretch before it. In かか that
// stretch is 0..0.5, so the gap starts at 0.45, point 4499; in かーか it is 0..2/3, so the gap starts
// at 0.6, point 5999. かき has no gap. Trailing vowels bend the level across the text: かああ rises to
// 2, かぁぁ falls to 0.5 and かん fades to 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, Amplitude,
    ::testing::Values(CurveCase{"か", [](int) { return 1.0; }},
                      CurveCase{"かか", [](int i) { return i >= 4499 && i <= 4998 ? 0.0 : 1.0; }},
                      CurveCase{"かーか", [](int i) { return i >= 5999 && i < 6666 ? 0.0 : 1.0; }},
                      CurveCase{"かき", [](int) { return 1.0; }},
                      CurveCase{"あーあ", [](int i) { return i >= 5999 && i < 6666 ? 0.0 : 1.0; }},
                      CurveCase{"かあい", [](int i) { return Line(i, 0, 1, 1, 2); }},
                      CurveCase{"かああ", [](int i) { return Line(i, 0, 1, 1, 2); }},
                      CurveCase{"かぁぁ", [](int i) { return Line(i, 0, 1, 1, 0.5); }},
                      CurveCase{"かあ", [](int) { return 1.0; }},
                      CurveCase{"かん", [](int i) { return Line(i, 0, 1, 1, 0); }},
                      CurveCase{"かっか", [](int i) { return i >= 3333 && i < 6666 ? 0.0 : 1.0; }},
                      CurveCase{"かっ", [](int i) { return i <= 4999 ? 1.0 : 0.0; }},
                      CurveCase{"っ", [](int) { return 0.0; }},
                      CurveCase{"っか", [](int i) { return i < 4999 ? 0.0 : 1.0; }}));

class Waveform : public ::testing::TestWithParam<CurveCase> {};
TEST_P(Waveform, HoldsTheRowOfEachStretch) {
    ExpectCurve(*Draw<WaveformReader>(GetParam().text), GetParam());
}
// Values change in steps, never in slopes, because PlainRender divides them by ten to pick a kind:
// 11 becomes 1, 21 becomes 2 and 301 becomes 30. Kana of one row share a value, so かきくけこ stays at
// 11 until 5/7 of the time, point 7142. A leading ー leaves the curve at 0 even for the か after it.
INSTANTIATE_TEST_SUITE_P(
    Examples, Waveform,
    ::testing::Values(CurveCase{"か", [](int) { return 11.0; }},
                      CurveCase{"かさ", [](int i) { return i < 4999 ? 11.0 : 21.0; }},
                      CurveCase{"かあい", [](int) { return 11.0; }},
                      CurveCase{"かっか", [](int i) { return i < 3333   ? 11.0
                                                             : i < 6666 ? 301.0
                                                                        : 11.0; }},
                      CurveCase{"あーあ", [](int) { return 1.0; }},
                      CurveCase{"っか", [](int i) { return i < 4999 ? 301.0 : 11.0; }},
                      CurveCase{"かきくけこさし", [](int i) { return i < 7142 ? 11.0 : 21.0; }},
                      CurveCase{"ーか", [](int) { return 0.0; }}));

class Onset : public ::testing::TestWithParam<std::pair<const char*, std::vector<int>>> {};
TEST_P(Onset, MarksEveryOnsetAndNothingElse) {
    auto curve = Draw<OnsetReader>(GetParam().first);
    std::vector<int> marks;
    for (int i = 0; i < kPoints; ++i) {
        // Gathers whatever is not zero, so a stray value shows up as an extra index as well as
        // failing the check for exactly 1.
        if (curve->Point(i) != 0.0) {
            EXPECT_EQ(curve->Point(i), 1.0);
            marks.push_back(i);
        }
    }
    EXPECT_EQ(marks, GetParam().second) << GetParam().first;
}
// Vowels that continue a syllable add no marker, so かあい has only point 0, but the second あ in あーあ
// starts anew at 6666. っ itself is unmarked, and the kana after it is marked. For seven kana the
// indexes are k * 9999 / 7 cut to whole numbers: 1428.4 gives 1428 and 2856.9 gives 2856.
INSTANTIATE_TEST_SUITE_P(
    Examples, Onset,
    ::testing::Values(std::pair{"か", std::vector<int>{0}}, std::pair{"かさ", std::vector<int>{0, 4999}},
                      std::pair{"かあい", std::vector<int>{0}},
                      std::pair{"かっか", std::vector<int>{0, 6666}},
                      std::pair{"あーあ", std::vector<int>{0, 6666}},
                      std::pair{"っか", std::vector<int>{4999}}, std::pair{"んん", std::vector<int>{0}},
                      std::pair{"ーか", std::vector<int>{}},
                      // The zero fill must never clear a marker just drawn.
                      std::pair{"かきくけこさし", std::vector<int>{0, 1428, 2856, 4285, 5713, 7142, 8570}}));

// Every marker point survives, including those whose next point's time truncates back onto them.
TEST(OnsetReader, KeepsEveryMarkerOfEveryTextLength) {
    for (int n = 1; n <= 40; ++n) {
        std::string text;
        // Neighbours come from different rows, so every kana begins a new syllable and the
        // expected number of markers is simply n.
        for (int k = 0; k < n; ++k)
            text += k % 2 ? "か" : "さ";
        auto curve = Draw<OnsetReader>(text);
        int marks = 0;
        // The comparison adds 1 per marker; a marker overwritten by a neighbouring fill would
        // leave the total below n.
        for (int i = 0; i < kPoints; ++i)
            marks += curve->Point(i) == 1.0;
        EXPECT_EQ(marks, n) << n << " kana";
    }
}

}  // namespace
