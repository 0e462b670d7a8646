// The library's own UTF-8 to CP932 table against glibc's CP932 conversion, character by character
// over the whole of Unicode: the same characters accepted, the same bytes written.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "kana/Utf8.h"
#include "lib/TextCp932.h"

namespace {

std::string Utf8(char32_t c) {
    std::string s;
    AppendUtf8(c, s);
    return s;
}

// iconv's answer for one text: true and its bytes, or false.
bool ByIconv(iconv_t cd, std::string in, std::string& out) {
    char buffer[64];
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.assign(buffer, sizeof buffer - outLeft);
    return r != static_cast<std::size_t>(-1) && inLeft == 0;
}

TEST(Cp932Table, EveryCodePointAsGlibcConvertsIt) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int accepted = 0, mismatches = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string text = Utf8(c);
        std::string expected, got;
        const bool iconvOk = ByIconv(cd, text, expected);
        const TextCp932 result = Utf8ToCp932ByTable(text, got);
        EXPECT_NE(result, TextCp932::InvalidUtf8) << "U+" << std::hex << static_cast<unsigned>(c);
        const bool tableOk = result == TextCp932::Converted;
        if (tableOk != iconvOk || got != (iconvOk ? expected : std::string())) {
            if (++mismatches <= 10)
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": iconv "
                              << (iconvOk ? "writes it" : "refuses it") << ", the table "
                              << (tableOk ? "writes it" : "refuses it");
        }
        accepted += iconvOk;
    }
    iconv_close(cd);
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(accepted, 7000);  // the whole repertoire, not an empty table agreeing with nothing
}

// Byte sequences that are no UTF-8 are told apart from characters that CP932 cannot hold.
TEST(Cp932Table, MalformedUtf8IsNotACharacterOutsideShiftJis) {
    struct Case {
        const char* bytes;
        TextCp932 expected;
    } cases[] = {
        {"\xC0\x80", TextCp932::InvalidUtf8},                            // an overlong NUL
        {"\xE3\x81", TextCp932::InvalidUtf8},                            // あ cut short
        {"\xED\xA0\x80", TextCp932::InvalidUtf8},                        // a surrogate
        {"\xF4\x90\x80\x80", TextCp932::InvalidUtf8},                    // above U+10FFFF
        {"\x80", TextCp932::InvalidUtf8},                                // a lone continuation byte
        {"\xE3\x81\x82\xFF", TextCp932::InvalidUtf8},                    // あ, then a byte no UTF-8 has
        {"\xF0\x9F\x98\x80", TextCp932::NotShiftJis},                    // an emoji
        {"\xE3\x81\x82\xF0\x9F\x98\x80", TextCp932::NotShiftJis},        // あ, then an emoji
        {"\xE3\x81\x82\xEF\xBC\x8D\xE2\x91\xA0", TextCp932::Converted},  // あ, －, ①
    };
    for (const Case& c : cases) {
        std::string out = "left over";
        EXPECT_EQ(Utf8ToCp932ByTable(c.bytes, out), c.expected) << c.bytes;
        if (c.expected != TextCp932::Converted) {
            EXPECT_EQ(out, "") << c.bytes;
        }
    }
    std::string out;
    ASSERT_EQ(Utf8ToCp932ByTable("\xE3\x81\x82\xEF\xBC\x8D\xE2\x91\xA0", out), TextCp932::Converted);
    EXPECT_EQ(out, "\x82\xA0\x81\x7C\x87\x40");
}

}  // namespace
