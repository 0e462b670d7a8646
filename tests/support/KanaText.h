#pragma once

#include <string>
#include <vector>

#include "kana/KanaSequence.h"

// Tests write their kana in UTF-8; the system works on CP932.
std::string Sjis(const std::string& utf8);
// And back, for what the system made: CP932 to UTF-8, the text expected to convert.
std::string Utf8(const std::string& cp932);

// The codes of a decoded text, end marker included; empty when the decoder rejects it.
std::vector<int> DecodeCodes(const std::string& utf8);
