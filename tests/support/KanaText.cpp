/*
 * Converts test texts between UTF-8 and CP932 and decodes them to kana codes; a failed conversion
 * marks the test as failed but does not stop it, so the caller goes on with the string as the
 * converter left it.
 */
#include "support/KanaText.h"

#include <gtest/gtest.h>

#include "kana/KanaDecoder.h"
#include "platform/Cp932.h"

std::string Sjis(const std::string& utf8) {
    std::string cp932;
    Failure failure = Utf8ToCp932(utf8, cp932);
    EXPECT_FALSE(failure) << failure.detail;
    return cp932;
}

std::string Utf8(const std::string& cp932) {
    std::string utf8;
    Failure failure = Cp932ToUtf8(cp932, utf8);
    EXPECT_FALSE(failure) << failure.detail;
    return utf8;
}

std::vector<int> DecodeCodes(const std::string& utf8) {
    auto sequence = KanaDecoder().Decode(Sjis(utf8).c_str());
    std::vector<int> codes;
    if (!sequence)
        return codes;
    for (int i = 0; i < sequence->Capacity(); ++i)
        codes.push_back(sequence->At(i));
    return codes;
}
