#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where a kana of the text begins in the sound, and how it was typed.
struct KanaMark {
    double t = 0.0;        // normalised time 0..1, as the readers step it
    double seconds = 0.0;  // t over the sound's length
    std::string text;      // UTF-8, as typed: katakana stays katakana, a yoon pair is one mark
};

// One mark per kana code of a CP932 text, in order: every code (a small kana, ー, っ and ん alike)
// has the same share of the sound, so code i begins at i / n. Empty for a text that does not
// decode; a text that the reading machine rejects part-way still has all its marks.
std::vector<KanaMark> KanaMarks(std::string_view cp932, double lengthSeconds);
