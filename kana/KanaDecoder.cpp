#include "KanaDecoder.h"

#include <array>
#include <cstring>
#include <string>

#include "Trace.h"

namespace {

struct KanaEntry {
    const char16_t* kana;
    int code;
};

// Yoon pairs first, so that a pair wins over its first kana; then the single kana.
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
static_assert(std::size(kKanaTable) == 117);

constexpr unsigned kLongMark = 0x815B;
constexpr unsigned kHiraganaFirst = 0x829F;  // ぁ
constexpr unsigned kHiraganaLast = 0x82F1;   // ん
constexpr unsigned kKatakanaFirst = 0x8340;  // ァ
constexpr unsigned kKatakanaLast = 0x8396;   // ヶ
constexpr unsigned kKatakanaGap = 0x837F;    // not a character

// The CP932 bytes of a table entry: hiragana run in Unicode order from ぁ, ー stands alone.
struct EntryBytes {
    char bytes[5];
    int length;
};

EntryBytes Encode(const char16_t* kana) {
    EntryBytes e{{}, 0};
    for (const char16_t* c = kana; *c; ++c) {
        unsigned sjis = *c == u'ー' ? kLongMark : kHiraganaFirst + (*c - u'ぁ');
        e.bytes[e.length++] = static_cast<char>(sjis >> 8);
        e.bytes[e.length++] = static_cast<char>(sjis & 0xFF);
    }
    return e;
}

const EntryBytes* EncodedTable() {
    static const auto table = [] {
        std::array<EntryBytes, std::size(kKanaTable)> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = Encode(kKanaTable[i].kana);
        return t;
    }();
    return table.data();
}

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

unsigned CharCode(const std::string& text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]) * 256u + static_cast<unsigned char>(text[pos + 1]);
}

std::string Rest(const std::string& text, std::size_t pos) {
    return trace::Cp932Text(std::string_view(text).substr(pos));
}

}  // namespace

std::unique_ptr<KanaSequence> KanaDecoder::Decode(const char* input) const {
    trace::FlushAtEnd flush;
    auto sequence = std::make_unique<KanaSequence>();
    std::string text(input);  // the working copy; folding writes into it

    // Check and fold: every character must be double-byte; katakana becomes hiragana.
    for (std::size_t pos = 0; pos < text.size(); pos += 2) {
        if (!IsLeadByte(static_cast<unsigned char>(text[pos])) || pos + 1 >= text.size())
            return nullptr;
        unsigned code = CharCode(text, pos);
        if (code >= kKatakanaFirst && code <= kKatakanaLast && code != kKatakanaGap) {
            unsigned folded = code - 0xA1 - (code >= 0x8380 ? 1 : 0);
            text[pos] = static_cast<char>(folded >> 8);
            text[pos + 1] = static_cast<char>(folded & 0xFF);
        }
    }

    const EntryBytes* table = EncodedTable();
    for (std::size_t pos = 0; pos < text.size();) {
        unsigned code = CharCode(text, pos);
        if (trace::Enabled())
            trace::Printf("%s : %x\n", Rest(text, pos).c_str(), code);
        if (!(code >= kHiraganaFirst && code <= kHiraganaLast) && code != kLongMark) {
            if (trace::Enabled())
                trace::Printf("２バイトでひらがなでもカタカナでもない！ %s\n", Rest(text, pos).c_str());
            return nullptr;
        }
        int matched = -1;
        for (std::size_t e = 0; e < std::size(kKanaTable); ++e) {
            const EntryBytes& entry = table[e];
            if (text.compare(pos, static_cast<std::size_t>(entry.length), entry.bytes) == 0) {
                matched = static_cast<int>(e);
                break;
            }
        }
        if (matched < 0) {
            trace::Printf("   %d : %d\n", KanaEnd, 0);
            if (trace::Enabled())
                trace::Printf("変換できない文字でした %s\n", Rest(text, pos).c_str());
            return nullptr;
        }
        const EntryBytes& entry = table[matched];
        trace::Printf("   %d : %d\n", kKanaTable[matched].code, entry.length);
        sequence->Put(kKanaTable[matched].code);
        sequence->Advance();
        pos += static_cast<std::size_t>(entry.length);
    }
    sequence->Put(KanaEnd);
    sequence->Advance();
    return sequence;
}
