/*
 * Checks the conversions between UTF-8 and CP932 in both directions, including what the strict
 * ones refuse and what the lossy one puts in place of a bad byte.
 */
#include <gtest/gtest.h>

#include "Cp932.h"

namespace {

TEST(Cp932, RoundTripsWhatWindowsUsersType) {
    for (const char* text : {"かなカナー", "漢字", "ｶﾅ", "abc", "①－", "ヴ"}) {
        TextResult sjis = Utf8ToCp932(text);
        ASSERT_TRUE(sjis.ok) << text << ": " << sjis.error;
        TextResult back = Cp932ToUtf8(sjis.text);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.text, text);
    }
    // Fixed bytes, since a round trip alone would also pass if both directions shared the same
    // mistake.
    EXPECT_EQ(Utf8ToCp932("か").text, "\x82\xa9");
    EXPECT_EQ(Utf8ToCp932("ー").text, "\x81\x5b");
}

TEST(Cp932, RefusesWhatItCannotHoldAndNamesIt) {
    TextResult r = Utf8ToCp932("か😀");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.text.empty());
    EXPECT_NE(r.error.find("U+1F600"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);

    EXPECT_FALSE(Cp932ToUtf8("\x82").ok);  // a lead byte without its trail
}

TEST(Cp932, LossyConversionShowsBadBytesAndKeepsTheRest) {
    EXPECT_EQ(Cp932ToUtf8Lossy("\x82\xa9\x82"), "か\\x82");
}

}  // namespace
