#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kana/KanaRandom.h"
#include "kana/TextLimits.h"

enum class KanaScript { Either, Hiragana, Katakana };

// A suggested sound word: its kana codes (without KanaEnd) and its CP932 text.
struct SuggestedWord {
    std::vector<int> codes;
    std::string text;
};

// Makes sound words from the patterns of real onomatopoeia, from a seed: a mora with っ, ー or ん
// after it (ピッ, ドーン, ポン), two morae with an ending (ドカッ, ガシャン, ピコーン), doubled forms
// (ドキドキ, ワンワン), yoon starts (ギャーン, ピューッ) and long forms (ピロリロリン,
// ゴロゴロゴロゴロ, ピーーーッ). Every word is a sound word (IsSoundWord) of at most kTextBoxLimitBytes.
// The same seed gives the same words in the same order.
class WordGenerator {
public:
    explicit WordGenerator(std::uint32_t seed) : random(seed) {}

    // Either: hiragana or katakana at random, one script for the whole word.
    SuggestedWord Next(KanaScript script = KanaScript::Either);

    // The text with one kana changed to a neighbour: its voiced or unvoiced partner (か ↔ が,
    // は ↔ ば ↔ ぱ), another vowel of its row (か → こ), or a ー or っ added or removed. Each kana keeps
    // its script. The result is a sound word of at most kTextBoxLimitBytes; when the text does not decode
    // or no change would sound, the text comes back as it is.
    std::string Neighbour(const std::string& cp932);

    // The generator's own numbers, for the settings that go with its words.
    KanaRandom& Random() { return random; }

private:
    int Mora(int yoonPercent);
    std::vector<int> Pattern();

    KanaRandom random;
};
