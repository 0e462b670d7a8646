/*
 * Checks UTF-8 one sequence at a time: the lead byte sets the length and the range of the second
 * byte, and later bytes need only be continuation bytes. The check of a whole text steps ahead by
 * these lengths and stops at the first 0.
 */
#include "kana/Utf8.h"

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return 0;
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned lead = b(0);
    if (lead < 0x80)
        return 1;
    // The range of the second byte, which rules out overlong forms, surrogates and codes past U+10FFFF.
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so that b(1) stays within the text.
    if (text.size() - at < length || b(1) < low || b(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((b(i) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    // An empty text is well-formed.
    return true;
}
