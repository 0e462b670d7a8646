#pragma once

#include <memory>

#include "kana/KanaSequence.h"

// Turns a NUL-terminated CP932 text into kana codes. Katakana folds onto hiragana; a yoon pair
// (きゃ) is one code. Anything that is not a known kana rejects the whole text.
class KanaDecoder {
public:
    // Null when the text is rejected. The empty text gives a sequence holding only KanaEnd.
    std::unique_ptr<KanaSequence> Decode(const char* text) const;
};
