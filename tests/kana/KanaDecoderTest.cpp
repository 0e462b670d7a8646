/*
 * Pins how Shift-JIS text becomes a sequence of kana codes, and when a text is refused as a whole.
 * A table runs through DecodeCodes and covers pairs, folding and rejections, while separate cases
 * call KanaDecoder directly for counts, broken input and the untouched source buffer. The trace
 * cases compare the exact lines written during decoding, which show the text still to be read and
 * the length of each match. The last one checks that output redirection is kept per thread.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/Trace.h"
#include "kana/KanaDecoder.h"
#include "support/KanaText.h"
#include "support/OutputCapture.h"

namespace {

// An accepted text ends with code 1024, so empty text expects {1024}, which differs from the empty
// list of a rejection.
struct DecodeCase {
    const char* text;
    std::vector<int> codes;  // empty: rejected
};
// googletest finds this by argument lookup, so it must stay in the namespace of DecodeCase.
// Failure messages then show the text instead of raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.text;
}

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, GivesTheCodesOrRejects) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeCodes(c.text), c.codes) << c.text;
}

// Only listed pairs merge: きゃ becomes the single code 150, while かゃ stays 10 and 75. One bad
// character rejects the whole text, even after a kana that decodes.
INSTANTIATE_TEST_SUITE_P(
    Kana, DecodeTable,
    ::testing::Values(
        // Yoon pairs win over their first kana; katakana folds onto hiragana.
        DecodeCase{"きゃ", {150, 1024}}, DecodeCase{"キャ", {150, 1024}}, DecodeCase{"きャ", {150, 1024}},
        DecodeCase{"きや", {11, 70, 1024}}, DecodeCase{"かゃ", {10, 75, 1024}},
        DecodeCase{"いゃ", {1, 75, 1024}}, DecodeCase{"ちぇ", {31, 8, 1024}},
        DecodeCase{"ぎゅうにゅう", {162, 2, 212, 2, 1024}}, DecodeCase{"りょ", {264, 1024}},
        DecodeCase{"ぴゅ", {242, 1024}},
        // Small vowels, marks, and the corners of the katakana block.
        DecodeCase{"ぁ", {5, 1024}}, DecodeCase{"ぉ", {9, 1024}}, DecodeCase{"ー", {300, 1024}},
        DecodeCase{"っ", {301, 1024}}, DecodeCase{"ン", {302, 1024}}, DecodeCase{"ッ", {301, 1024}},
        DecodeCase{"ヲ", {94, 1024}}, DecodeCase{"ァ", {5, 1024}}, DecodeCase{"ミム", {61, 62, 1024}},
        DecodeCase{"ガギグゲゴ", {100, 101, 102, 103, 104, 1024}}, DecodeCase{"ぽ", {144, 1024}},
        DecodeCase{"カーン", {10, 300, 302, 1024}}, DecodeCase{"", {1024}},
        // Rejections: no table entry, not kana, single-byte characters anywhere.
        DecodeCase{"ヴ", {}}, DecodeCase{"ヵ", {}}, DecodeCase{"ヶ", {}}, DecodeCase{"ゐ", {}},
        DecodeCase{"ゑ", {}}, DecodeCase{"ゎ", {}}, DecodeCase{"ヮ", {}}, DecodeCase{"ヰ", {}},
        DecodeCase{"ヱ", {}}, DecodeCase{"か!", {}}, DecodeCase{"か！", {}}, DecodeCase{"漢", {}},
        DecodeCase{"ｶ", {}}, DecodeCase{"Ａ", {}}, DecodeCase{"か\n", {}}, DecodeCase{"a", {}}));

TEST(KanaDecoder, EmptyTextCountsNoKana) {
    auto sequence = KanaDecoder().Decode("");
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->Count(), 0);
    // The one place is for the closing 1024, which Count leaves out.
    EXPECT_EQ(sequence->Capacity(), 1);
}

TEST(KanaDecoder, SequenceCapacityAfterDecode) {
    auto sequence = KanaDecoder().Decode(Sjis("ぎゅうにゅう").c_str());
    ASSERT_TRUE(sequence);
    // Six characters give four codes, ぎゅ, う, にゅ and う; the closing code makes the capacity 5.
    EXPECT_EQ(sequence->Count(), 4);
    EXPECT_EQ(sequence->Capacity(), 5);
}

TEST(KanaDecoder, ALeadByteWithoutItsTrailIsRejected) {
    std::string text = Sjis("か");
    // 0x82 opens a two-byte character, but the string's terminator follows it. The decoder has to
    // refuse the text instead of taking the terminator as a trail byte and reading on.
    text += '\x82';
    EXPECT_FALSE(KanaDecoder().Decode(text.c_str()));
}

TEST(KanaDecoder, TheInputIsNotModified) {
    std::string text = Sjis("カキ");
    // Katakana is folded onto hiragana during decoding, and that must not happen in the caller's
    // buffer.
    std::string copy = text;
    ASSERT_TRUE(KanaDecoder().Decode(text.c_str()));
    EXPECT_EQ(text, copy);
}

// Reads what the trace wrote while `body` ran.
template <typename F>
std::string CaptureTrace(F body) {
    TraceCapture capture;
    body();
    return capture.Text();
}

TEST(KanaDecoderTrace, WritesEachCharacterAndMatchInUtf8) {
    std::string out = CaptureTrace([] { KanaDecoder().Decode(Sjis("キャあ").c_str()); });
    // The first line of each step shows the remaining text, already folded, and the Shift-JIS
    // value of its first character. The indented line gives the code and the bytes matched: 4 for
    // the pair きゃ, 2 for あ.
    EXPECT_EQ(out, "きゃあ : 82ab\n   150 : 4\nあ : 82a0\n   0 : 2\n");
}

TEST(KanaDecoderTrace, NamesEachKindOfRejection) {
    EXPECT_EQ(CaptureTrace([] { KanaDecoder().Decode(Sjis("か！").c_str()); }),
              "か！ : 82a9\n   10 : 2\n！ : 8149\n２バイトでひらがなでもカタカナでもない！ ！\n");
    // ゐ is hiragana but has no table entry, so the match line shows 1024 with length 0 before the
    // message. ！ above fails earlier, as not being kana, and so has no match line.
    EXPECT_EQ(CaptureTrace([] { KanaDecoder().Decode(Sjis("ゐあ").c_str()); }),
              "ゐあ : 82ee\n   1024 : 0\n変換できない文字でした ゐあ\n");
    // A single-byte character is refused silently, before anything is matched.
    EXPECT_EQ(CaptureTrace([] { KanaDecoder().Decode(Sjis("ゐ!").c_str()); }), "");
}

// A thread's own output stands in for the program's while its scope lives: nullptr silences this
// thread only, a file of its own takes this thread's lines and nothing else.
TEST(KanaDecoderTrace, AThreadOutputOverridesTheProgramsForItsThread) {
    TraceCapture capture;
    std::FILE* own = std::tmpfile();
    ASSERT_NE(own, nullptr);
    {
        trace::ThreadOutput silent(nullptr);
        KanaDecoder().Decode(Sjis("あ").c_str());
        // This thread starts while the main thread is silenced, yet its lines must reach the
        // capture. It is joined before the capture is read.
        std::thread other([] { KanaDecoder().Decode(Sjis("い").c_str()); });
        other.join();
        {
            // The inner scope replaces the silent one for this thread. It closes before the file
            // is read back below.
            trace::ThreadOutput mine(own);
            KanaDecoder().Decode(Sjis("う").c_str());
        }
    }
    EXPECT_EQ(capture.Text(), "い : 82a2\n   1 : 2\n");
    // Besides going back to the start, this is the step stdio requires between writing to a stream
    // and reading from it.
    std::rewind(own);
    char text[64] = {};
    const std::size_t read = std::fread(text, 1, sizeof text - 1, own);
    // Closing also deletes the temporary file.
    std::fclose(own);
    EXPECT_EQ(std::string(text, read), "う : 82a4\n   2 : 2\n");
}

}  // namespace
