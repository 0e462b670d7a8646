/*
 * Checks conversion between UTF-8 and CP932 both ways: the strict calls return a Failure, the
 * lossy one returns text with bad bytes escaped.
 */
#include <gtest/gtest.h>

#include "platform/Cp932.h"

namespace {

TEST(Cp932, RoundTripsKanaKanjiHalfWidthKanaAndTheNecAndIbmSigns) {
    for (const char* text : {"かなカナー", "漢字", "ｶﾅ", "abc", "①－", "ヴ"}) {
        std::string sjis, back;
        Failure failure = Utf8ToCp932(text, sjis);
        ASSERT_FALSE(failure) << text << ": " << failure.detail;
        failure = Cp932ToUtf8(sjis, back);
        ASSERT_FALSE(failure) << failure.detail;
        EXPECT_EQ(back, text);
    }
    // A round trip would also pass if both directions shared the same wrong mapping, so two
    // encodings are pinned byte by byte.
    std::string ka, bar;
    Utf8ToCp932("か", ka);
    Utf8ToCp932("ー", bar);
    EXPECT_EQ(ka, "\x82\xa9");
    EXPECT_EQ(bar, "\x81\x5b");
}

TEST(Cp932, RefusesWhatItCannotHoldAndNamesIt) {
    // Starts non-empty so that the check below proves a failed conversion clears it.
    std::string out = "stale";
    Failure failure = Utf8ToCp932("か😀", out);
    EXPECT_EQ(failure.what, Failure::What::Text);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(failure.detail.find("U+1F600"), std::string::npos) << failure.detail;
    EXPECT_EQ(failure.detail.find('\n'), std::string::npos);

    // A lead byte without its trail.
    EXPECT_EQ(Cp932ToUtf8("\x82", out).what, Failure::What::Text);
    EXPECT_TRUE(out.empty());
}

TEST(Cp932, LossyConversionShowsBadBytesAndKeepsTheRest) {
    // 82 a9 is か; the last 82 has no trail byte.
    EXPECT_EQ(Cp932ToUtf8Lossy("\x82\xa9\x82"), "か\\x82");
}

}  // namespace
