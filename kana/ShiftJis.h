#pragma once

#include <cstddef>
#include <string_view>

// Shift-JIS (code page 932) one byte at a time: whether a byte begins a double-byte character.
// The kana decoder walks its text with it, and the tool and the links take a text character by
// character with it. The CP932 layer in platform/ converts whole texts through iconv; this
// needs no conversion, and lives here so that the decoder below platform/ can use it too.
inline constexpr bool IsShiftJisLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The bytes of the character that begins at pos (pos < text.size()): 2 for a lead byte with a
// byte after it, else 1 (a single-byte character, or a lead byte that the text ends on). A walk
// that steps by it takes or cuts the text only between characters.
inline constexpr std::size_t ShiftJisCharBytes(std::string_view text, std::size_t pos) {
    return IsShiftJisLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// Where the kana lie in code page 932. Hiragana run in Unicode order from ぁ to ん; katakana
// from ァ to ヶ do too, except that they skip 0x837F, which is no character.
inline constexpr unsigned kLongMark = 0x815B;       // ー
inline constexpr unsigned kHiraganaFirst = 0x829F;  // ぁ
inline constexpr unsigned kHiraganaLast = 0x82F1;   // ん
inline constexpr unsigned kKatakanaFirst = 0x8340;  // ァ
inline constexpr unsigned kKatakanaLast = 0x8396;   // ヶ
inline constexpr unsigned kKatakanaGap = 0x837F;    // not a character
