#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 sequence that starts at text[at], 0 when none does: a stray
// or cut-off byte, an overlong form, a surrogate or a value past U+10FFFF (or at past the end).
// The one rule of what UTF-8 is, for every reader of user text.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at = 0);

// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// Appends code point c (at most U+10FFFF, not a surrogate) in UTF-8. In the header, so that the
// build's own generator of the CP932 table takes it without linking the kana library.
inline void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
