#pragma once

#include <vector>

inline constexpr int KanaEnd = 1024;
inline constexpr int KanaLongMark = 300;  // ー
inline constexpr int KanaSmallTsu = 301;  // っ
inline constexpr int KanaNasal = 302;     // ん

// The decoded kana codes of a text (row * 10 + vowel column), closed by KanaEnd, with a cursor.
class KanaSequence {
public:
    void Reserve(int index);
    void Put(int code) { SetAt(cursor, code); }
    void SetAt(int index, int code);
    int At(int index) const { return codes[static_cast<std::size_t>(index)]; }
    int Current() const { return At(cursor); }
    void Advance() { ++cursor; }
    int Seek(int position) {
        int old = cursor;
        cursor = position;
        return old;
    }
    int Capacity() const { return static_cast<int>(codes.size()); }
    // Codes before the first KanaEnd.
    int Count() const;

    static bool IsVowel(int code) { return code >= 0 && code <= 9; }
    static bool IsKana(int code) { return code < 300; }
    // A yoon pair (きゃ to りょ, rows 15 to 26): one code for two kana.
    static bool IsYoon(int code) { return code >= 150 && code < 300; }
    // The bytes of a code's CP932 spelling, which the decoder took for it: four for a yoon
    // pair, two for any other kana or mark.
    static int Cp932Length(int code) { return IsYoon(code) ? 4 : 2; }
    static bool IsLongMark(int code) { return code == KanaLongMark; }
    static bool IsSmallTsu(int code) { return code == KanaSmallTsu; }
    static bool IsNasal(int code) { return code == KanaNasal; }
    static bool SameVowel(int a, int b) { return a % 5 == b % 5; }

private:
    int cursor = 0;
    std::vector<int> codes;
};
