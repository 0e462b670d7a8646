/*
 * Spells kana codes as CP932 bytes without any conversion library. SpellCode finds the table entry
 * for a code and hands its UTF-16 hiragana to Cp932Kana, which asks Cp932Of for each character and
 * writes the two bytes. The arithmetic rests on the kana ranges declared in ShiftJis.h, and a
 * lookup that fails comes out as an empty string.
 */
#include "kana/KanaTable.h"

#include <iterator>

#include "kana/ShiftJis.h"

namespace {

// Small vowels and small や, ゆ, よ sit five columns above the full-size kana, so code % 5 still
// gives the vowel: や is 70 and ゃ is 75.
constexpr KanaEntry kKanaTable[] = {
    {u"きゃ", 150}, {u"きゅ", 152}, {u"きょ", 154}, {u"ぎゃ", 160}, {u"ぎゅ", 162}, {u"ぎょ", 164},
    {u"しゃ", 170}, {u"しゅ", 172}, {u"しょ", 174}, {u"じゃ", 180}, {u"じゅ", 182}, {u"じょ", 184},
    {u"ちゃ", 190}, {u"ちゅ", 192}, {u"ちょ", 194}, {u"ぢゃ", 200}, {u"ぢゅ", 202}, {u"ぢょ", 204},
    {u"にゃ", 210}, {u"にゅ", 212}, {u"にょ", 214}, {u"ひゃ", 220}, {u"ひゅ", 222}, {u"ひょ", 224},
    {u"びゃ", 230}, {u"びゅ", 232}, {u"びょ", 234}, {u"ぴゃ", 240}, {u"ぴゅ", 242}, {u"ぴょ", 244},
    {u"みゃ", 250}, {u"みゅ", 252}, {u"みょ", 254}, {u"りゃ", 260}, {u"りゅ", 262}, {u"りょ", 264},
    {u"あ", 0},     {u"い", 1},     {u"う", 2},     {u"え", 3},     {u"お", 4},     {u"ぁ", 5},
    {u"ぃ", 6},     {u"ぅ", 7},     {u"ぇ", 8},     {u"ぉ", 9},     {u"か", 10},    {u"き", 11},
    {u"く", 12},    {u"け", 13},    {u"こ", 14},    {u"が", 100},   {u"ぎ", 101},   {u"ぐ", 102},
    {u"げ", 103},   {u"ご", 104},   {u"さ", 20},    {u"し", 21},    {u"す", 22},    {u"せ", 23},
    {u"そ", 24},    {u"ざ", 110},   {u"じ", 111},   {u"ず", 112},   {u"ぜ", 113},   {u"ぞ", 114},
    {u"た", 30},    {u"ち", 31},    {u"つ", 32},    {u"て", 33},    {u"と", 34},    {u"だ", 120},
    {u"ぢ", 121},   {u"づ", 122},   {u"で", 123},   {u"ど", 124},   {u"な", 40},    {u"に", 41},
    {u"ぬ", 42},    {u"ね", 43},    {u"の", 44},    {u"は", 50},    {u"ひ", 51},    {u"ふ", 52},
    {u"へ", 53},    {u"ほ", 54},    {u"ば", 130},   {u"び", 131},   {u"ぶ", 132},   {u"べ", 133},
    {u"ぼ", 134},   {u"ぱ", 140},   {u"ぴ", 141},   {u"ぷ", 142},   {u"ぺ", 143},   {u"ぽ", 144},
    {u"ま", 60},    {u"み", 61},    {u"む", 62},    {u"め", 63},    {u"も", 64},    {u"や", 70},
    {u"ゆ", 72},    {u"よ", 74},    {u"ゃ", 75},    {u"ゅ", 77},    {u"ょ", 79},    {u"ら", 80},
    {u"り", 81},    {u"る", 82},    {u"れ", 83},    {u"ろ", 84},    {u"わ", 90},    {u"を", 94},
    {u"ー", 300},   {u"っ", 301},   {u"ん", 302},
};
static_assert(std::size(kKanaTable) == kKanaEntryCount);

// The CP932 bytes of a hiragana (ぁ to ん) or ー; katakana gives the katakana of the same reading.
unsigned Cp932Of(char16_t kana, bool katakana) {
    // ー lies outside the range tested next, and both scripts share it.
    if (kana == u'ー')
        return kLongMark;
    if (kana < u'ぁ' || kana > u'ん')
        return 0;
    unsigned offset = kana - u'ぁ';
    if (!katakana)
        return kHiraganaFirst + offset;
    unsigned code = kKatakanaFirst + offset;
    // From the gap on, codes move up by one: み gives 0x837E and stays, while む gives 0x837F and
    // becomes 0x8380.
    return code >= kKatakanaGap ? code + 1 : code;
}

}  // namespace

std::span<const KanaEntry> KanaTable() {
    return kKanaTable;
}

std::string Cp932Kana(const std::u16string& hiragana, bool katakana) {
    std::string bytes;
    for (char16_t c : hiragana) {
        unsigned code = Cp932Of(c, katakana);
        // One unknown character drops the bytes gathered so far, so no partial spelling gets out.
        if (!code)
            return {};
        // The lead byte goes first: あ is 0x82A0, written as 0x82, 0xA0.
        bytes += static_cast<char>(code >> 8);
        bytes += static_cast<char>(code & 0xFF);
    }
    return bytes;
}

std::string SpellCode(int code, bool katakana) {
    for (const KanaEntry& entry : kKanaTable)
        if (entry.code == code)
            return Cp932Kana(entry.kana, katakana);
    return {};
}
