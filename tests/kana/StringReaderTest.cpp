/*
 * Runs kana codes through StringReader's state machine and checks the path it takes. A subclass
 * records what the reader hands to its Step and Reset hooks, and the tests compare the states,
 * times and codes recorded during Run with written-out ones. Texts are decoded first and read
 * second, apart from one sequence put together by hand so that it can hold a code of no class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kana/KanaDecoder.h"
#include "kana/StringReader.h"
#include "support/KanaText.h"

namespace {

// Records every transition the machine reports.
class RecordingReader : public StringReader {
public:
    struct Transition {
        int prevCode, code, state, nextState;
        double t;
    };
    std::vector<Transition> steps;
    int resets = 0;
    int lastOnsetSeen() const { return LastOnset(); }

protected:
    void Step(int prevCode, int code, int state, int nextState, double t) override {
        steps.push_back({prevCode, code, state, nextState, t});
    }
    void Reset() override { ++resets; }
};

struct MachineCase {
    const char* text;
    bool accepted;
    std::vector<std::pair<int, int>> transitions;  // (state, nextState) of each step
};
void PrintTo(const MachineCase& c, std::ostream* os) {
    *os << c.text;
}

class Machine : public ::testing::TestWithParam<MachineCase> {};

TEST_P(Machine, WalksTheTransitionTable) {
    const MachineCase& c = GetParam();
    auto sequence = KanaDecoder().Decode(Sjis(c.text).c_str());
    ASSERT_TRUE(sequence);
    TimeCurve curve(10000);
    RecordingReader reader;
    EXPECT_EQ(reader.Run(*sequence, curve), c.accepted) << c.text;
    std::vector<std::pair<int, int>> got;
    for (auto& s : reader.steps)
        got.emplace_back(s.state, s.nextState);
    EXPECT_EQ(got, c.transitions) << c.text;
    // The reading's stop without a reader: the code after the last step taken.
    EXPECT_EQ(StringReader::StopsAt(*sequence), c.accepted ? -1 : static_cast<int>(got.size())) << c.text;
}

// For "かあい" か moves 0 to 1, あ moves 1 to 2, い stays in 2 and the end marker moves to 6, so three
// kana give four steps. "かっー" is refused at ー, after two steps, and StopsAt gives index 2; the
// empty text is refused at its end marker, at index 0.
INSTANTIATE_TEST_SUITE_P(Texts, Machine,
                         ::testing::Values(MachineCase{"か", true, {{0, 1}, {1, 6}}},
                                           MachineCase{"かあい", true, {{0, 1}, {1, 2}, {2, 2}, {2, 6}}},
                                           MachineCase{"あー", true, {{0, 1}, {1, 3}, {3, 6}}},
                                           MachineCase{"ーあ", false, {}}, MachineCase{"ーか", false, {}},
                                           MachineCase{"かっー", false, {{0, 1}, {1, 5}}},
                                           MachineCase{"んん", true, {{0, 1}, {1, 4}, {4, 6}}},
                                           MachineCase{"かんー", true, {{0, 1}, {1, 4}, {4, 4}, {4, 6}}},
                                           MachineCase{"っか", true, {{0, 5}, {5, 1}, {1, 6}}},
                                           MachineCase{"っっ", true, {{0, 5}, {5, 5}, {5, 6}}},
                                           MachineCase{"んんん", true, {{0, 1}, {1, 4}, {4, 1}, {1, 6}}},
                                           MachineCase{"かーあ", true, {{0, 1}, {1, 3}, {3, 1}, {1, 6}}},
                                           MachineCase{"っん", true, {{0, 5}, {5, 1}, {1, 6}}},
                                           MachineCase{"", false, {}}));

TEST(StringReader, StepTimesAreIOverNAndTheEndIsExactlyOne) {
    auto sequence = KanaDecoder().Decode(Sjis("かあい").c_str());
    TimeCurve curve(10000);
    RecordingReader reader;
    ASSERT_TRUE(reader.Run(*sequence, curve));
    // ASSERT, as the lines below index four steps.
    ASSERT_EQ(reader.steps.size(), 4u);
    EXPECT_EQ(reader.steps[0].t, 0.0);
    // Three kana divide the time into thirds; the end marker is not counted in the 3 and so lands
    // on 3/3.
    EXPECT_EQ(reader.steps[1].t, 1.0 / 3);
    EXPECT_EQ(reader.steps[2].t, (1.0 / 3) * 2);
    EXPECT_EQ(reader.steps[3].t, 1.0);
    // Before the first kana the previous code is 0, which is also the code of あ, as the third step
    // shows; い is 1. The vowels after か leave the last onset at its code, 10.
    EXPECT_EQ(reader.steps[0].prevCode, 0);
    EXPECT_EQ(reader.steps[2].prevCode, 0);
    EXPECT_EQ(reader.steps[3].prevCode, 1);
    EXPECT_EQ(reader.lastOnsetSeen(), 10);
    EXPECT_EQ(reader.resets, 1);
}

// The end marker's step comes at exactly 1.0 for every length a text can have: the curves are
// drawn to their last point.
TEST(StringReader, TheEndStepIsExactlyOneAtEveryLength) {
    std::string text;
    for (int n = 1; n <= 40; ++n) {
        text += "か";
        auto sequence = KanaDecoder().Decode(Sjis(text).c_str());
        ASSERT_TRUE(sequence);
        TimeCurve curve(10000);
        RecordingReader reader;
        ASSERT_TRUE(reader.Run(*sequence, curve));
        // One step for each kana and one for the end marker.
        ASSERT_EQ(reader.steps.size(), static_cast<std::size_t>(n + 1));
        EXPECT_EQ(reader.steps.back().t, 1.0) << n << " kana";
    }
}

TEST(StringReader, ACodeOutsideEveryClassIsRejected) {
    // Built by hand, so the reader meets a code that came from no text. The refusal has to come
    // before a step is reported.
    KanaSequence sequence;
    sequence.Put(500);
    sequence.Advance();
    sequence.Put(KanaEnd);
    TimeCurve curve(10000);
    RecordingReader reader;
    EXPECT_FALSE(reader.Run(sequence, curve));
    EXPECT_TRUE(reader.steps.empty());
}

}  // namespace
