#include "KanaText.h"

#include <gtest/gtest.h>

#include "Cp932.h"
#include "KanaDecoder.h"

std::string Sjis(const std::string& utf8) {
    TextResult r = Utf8ToCp932(utf8);
    EXPECT_TRUE(r.ok) << r.error;
    return r.text;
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
