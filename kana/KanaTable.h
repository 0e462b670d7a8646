#pragma once

#include <span>
#include <string>

// The kana that have codes, as the decoder matches them: the 36 yoon pairs first (so that a pair
// wins over its first kana), then the 81 single kana. Hiragana and ー only; katakana folds onto it.
struct KanaEntry {
    const char16_t* kana;
    int code;
};

std::span<const KanaEntry> KanaTable();

// The CP932 bytes of a hiragana (ぁ to ん) or ー; katakana gives the katakana of the same reading.
// Hiragana run in Unicode order from ぁ (0x829F); katakana from ァ (0x8340) skip 0x837F.
unsigned Cp932Of(char16_t kana, bool katakana);

// The CP932 bytes of a string of hiragana and ー; empty when a character is outside that range.
std::string Cp932Kana(const std::u16string& hiragana, bool katakana);

// The CP932 spelling of one kana code (a yoon code spells two kana); empty for a code without kana.
std::string SpellCode(int code, bool katakana);
