#pragma once

#include <cstddef>
#include <span>
#include <string>

// The kana that have codes, as the decoder matches them: the 36 yoon pairs first (so that a pair
// wins over its first kana), then the 81 single kana. Hiragana and ー only; katakana folds onto it.
struct KanaEntry {
    const char16_t* kana;
    int code;
};

// The number of entries of KanaTable().
inline constexpr std::size_t kKanaEntryCount = 117;

std::span<const KanaEntry> KanaTable();

// The CP932 bytes of a string of hiragana and ー; empty when a character is outside that range.
std::string Cp932Kana(const std::u16string& hiragana, bool katakana);

// The CP932 spelling of one kana code (a yoon code spells two kana); empty for a code without kana.
std::string SpellCode(int code, bool katakana);
