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
    static bool IsLongMark(int code) { return code == KanaLongMark; }
    static bool IsSmallTsu(int code) { return code == KanaSmallTsu; }
    static bool IsNasal(int code) { return code == KanaNasal; }
    static bool SameVowel(int a, int b) { return a % 5 == b % 5; }

private:
    int cursor = 0;
    std::vector<int> codes;
};
