#include "kana/WordGenerator.h"

#include <utility>

#include "kana/KanaDecoder.h"
#include "kana/KanaSequence.h"
#include "kana/KanaTable.h"
#include "kana/SoundWord.h"

namespace {

struct Weighted {
    int value;
    int weight;
};

template <std::size_t N>
int Pick(KanaRandom& random, const Weighted (&choices)[N]) {
    int total = 0;
    for (const Weighted& c : choices)
        total += c.weight;
    int r = random.Below(total);
    for (const Weighted& c : choices) {
        if (r < c.weight)
            return c.value;
        r -= c.weight;
    }
    return choices[N - 1].value;
}

// Rows by how often they start sound words: plosives and voiced rows most, w and the vowels least.
constexpr Weighted kPlainRows[] = {{0, 1}, {1, 3},  {10, 3}, {2, 2}, {11, 2}, {3, 2}, {12, 3}, {4, 1},
                                   {5, 2}, {13, 3}, {14, 4}, {6, 1}, {7, 1},  {8, 2}, {9, 1}};
// ぢゃ (row 20) sounds like じゃ and is left out.
constexpr Weighted kYoonRows[] = {{15, 2}, {16, 3}, {17, 3}, {18, 2}, {19, 3}, {21, 2},
                                  {22, 2}, {23, 2}, {24, 3}, {25, 1}, {26, 2}};

constexpr int kLong = KanaLongMark, kTsu = KanaSmallTsu, kN = KanaNasal;

int Bytes(const std::vector<int>& codes) {
    int bytes = 0;
    for (int code : codes)
        bytes += KanaSequence::Cp932Length(code);
    return bytes;
}

void Append(std::vector<int>& codes, std::initializer_list<int> more) {
    codes.insert(codes.end(), more);
}

// The ending after a mora: っ, ー, ん, ーっ or ーん (or none), by the given weights.
void Tail(KanaRandom& random, std::vector<int>& codes, int tsu, int lng, int n, int longTsu, int longN,
          int none) {
    const Weighted tails[] = {{0, tsu}, {1, lng}, {2, n}, {3, longTsu}, {4, longN}, {5, none}};
    switch (Pick(random, tails)) {
        case 0:
            Append(codes, {kTsu});
            break;
        case 1:
            Append(codes, {kLong});
            break;
        case 2:
            Append(codes, {kN});
            break;
        case 3:
            Append(codes, {kLong, kTsu});
            break;
        case 4:
            Append(codes, {kLong, kN});
            break;
        default:
            break;
    }
}

// The valid vowel columns of a row.
std::vector<int> Columns(int row) {
    if (row == 7 || row >= 15)
        return {0, 2, 4};
    if (row == 9)
        return {0, 4};
    return {0, 1, 2, 3, 4};
}

// The voiced or unvoiced partners of a row (k ↔ g, h ↔ b ↔ p, ky ↔ gy, ...).
std::vector<int> Partners(int row) {
    switch (row) {
        case 1:
            return {10};
        case 10:
            return {1};
        case 2:
            return {11};
        case 11:
            return {2};
        case 3:
            return {12};
        case 12:
            return {3};
        case 5:
            return {13, 14};
        case 13:
            return {5, 14};
        case 14:
            return {13, 5};
        case 15:
            return {16};
        case 16:
            return {15};
        case 17:
            return {18};
        case 18:
            return {17};
        case 19:
            return {20};
        case 20:
            return {19};
        case 22:
            return {23, 24};
        case 23:
            return {22, 24};
        case 24:
            return {23, 22};
        default:
            return {};
    }
}

bool IsKatakanaAt(const std::string& text, std::size_t pos) {
    return pos < text.size() && static_cast<unsigned char>(text[pos]) == 0x83;
}

}  // namespace

int WordGenerator::Mora(int yoonPercent) {
    int row = random.Chance(yoonPercent) ? Pick(random, kYoonRows) : Pick(random, kPlainRows);
    if (row == 9)
        return 90;  // を sounds like お; わ is the w of sound words
    std::vector<int> columns = Columns(row);
    return row * 10 + columns[static_cast<std::size_t>(random.Below(static_cast<int>(columns.size())))];
}

std::vector<int> WordGenerator::Pattern() {
    std::vector<int> codes;
    int form = random.Below(100);
    if (form < 28) {
        // A mora and its ending: ピッ, ニャー, ポン, ザーッ, ドーン, ピューッ.
        codes.push_back(Mora(35));
        Tail(random, codes, 3, 2, 3, 2, 3, 0);
    } else if (form < 53) {
        // Two morae and an ending, sometimes with っ between: ドカッ, ガシャン, ピコーン, ドッカーン.
        codes.push_back(Mora(20));
        if (random.Chance(25))
            codes.push_back(kTsu);
        codes.push_back(Mora(15));
        Tail(random, codes, 4, 1, 3, 0, 3, 1);
    } else if (form < 78) {
        // Doubled: ドキドキ, ゴロゴロ, ワンワン, ピッピッ, ブーブー; now and then a third time or a final っ.
        std::vector<int> unit{Mora(15)};
        const Weighted kinds[] = {{0, 5}, {1, 2}, {2, 1}, {3, 1}};
        switch (Pick(random, kinds)) {
            case 0:
                unit.push_back(Mora(10));
                break;
            case 1:
                unit.push_back(kN);
                break;
            case 2:
                unit.push_back(kTsu);
                break;
            default:
                unit.push_back(kLong);
                break;
        }
        int times = random.Chance(80) ? 2 : 3;
        for (int i = 0; i < times; ++i)
            codes.insert(codes.end(), unit.begin(), unit.end());
        if (unit.back() != kTsu && random.Chance(15))
            codes.push_back(kTsu);
    } else {
        const Weighted kinds[] = {{0, 3}, {1, 3}, {2, 3}, {3, 2}};
        switch (Pick(random, kinds)) {
            case 0: {
                // A drawn-out mora: ピーーーッ, ブーーーン.
                codes.push_back(Mora(25));
                codes.insert(codes.end(), static_cast<std::size_t>(random.Between(2, 7)), kLong);
                codes.push_back(random.Chance(50) ? kTsu : kN);
                break;
            }
            case 1: {
                // A roll: ピロリロリン, キラキラキラン.
                codes.push_back(Mora(15));
                int second = Mora(0);
                int third =
                    random.Chance(50) ? 80 + Columns(8)[static_cast<std::size_t>(random.Below(5))] : Mora(0);
                int times = random.Between(2, 4);
                for (int i = 0; i < times; ++i)
                    Append(codes, {second, third});
                if (random.Chance(50))
                    codes.push_back(kN);
                break;
            }
            case 2: {
                // A doubled form kept going, now and then as far as the text box takes: ゴロゴロゴロゴロ.
                int first = Mora(15), second = Mora(10);
                int most = kTextBoxLimitBytes / Bytes({first, second});
                int times = random.Between(3, random.Chance(25) ? most : 6);
                for (int i = 0; i < times; ++i)
                    Append(codes, {first, second});
                break;
            }
            default: {
                // A burst held long: ドッカーーーン.
                codes.push_back(Mora(10));
                codes.push_back(kTsu);
                codes.push_back(Mora(10));
                codes.insert(codes.end(), static_cast<std::size_t>(random.Between(2, 6)), kLong);
                codes.push_back(kN);
                break;
            }
        }
    }
    return codes;
}

SuggestedWord WordGenerator::Next(KanaScript script) {
    std::vector<int> codes = Pattern();
    while (Bytes(codes) > kTextBoxLimitBytes)
        codes = Pattern();
    bool katakana = script == KanaScript::Katakana || (script == KanaScript::Either && random.Chance(50));
    SuggestedWord word{codes, {}};
    for (int code : codes)
        word.text += SpellCode(code, katakana);
    return word;
}

std::string WordGenerator::Neighbour(const std::string& cp932) {
    std::unique_ptr<KanaSequence> sequence = KanaDecoder().Decode(cp932.c_str());
    if (!sequence || cp932.find('\0') != std::string::npos)
        return cp932;

    // The codes with the script of each, read off the bytes they came from.
    struct Kana {
        int code;
        bool katakana;
    };
    std::vector<Kana> kana;
    std::size_t pos = 0;
    for (int i = 0; i < sequence->Count(); ++i) {
        int code = sequence->At(i);
        kana.push_back({code, IsKatakanaAt(cp932, pos)});
        pos += static_cast<std::size_t>(KanaSequence::Cp932Length(code));
    }
    // ー is the same in both scripts: it goes with the kana before it, so that a っ put after it
    // takes the word's script.
    for (std::size_t i = 1; i < kana.size(); ++i)
        if (kana[i].code == kLong)
            kana[i].katakana = kana[i - 1].katakana;

    // Every change one step away, as (index, what): replace with a code, insert a mark after, or remove.
    enum Kind { Replace, InsertAfter, Remove };
    struct Change {
        Kind kind;
        std::size_t index;
        int code;
    };
    std::vector<Change> changes;
    for (std::size_t i = 0; i < kana.size(); ++i) {
        int code = kana[i].code;
        if (KanaSequence::IsKana(code)) {
            int row = code / 10, column = code % 10;
            if (column < 5) {
                for (int partner : Partners(row))
                    changes.push_back({Replace, i, partner * 10 + column});
                for (int other : Columns(row))
                    if (other != column)
                        changes.push_back({Replace, i, row * 10 + other});
            }
        }
        if (code == kLong || code == kTsu)
            changes.push_back({Remove, i, 0});
        if (code != kTsu)
            changes.push_back({InsertAfter, i, kLong});
        changes.push_back({InsertAfter, i, kTsu});
    }

    // Try them in a random order; the first that still sounds wins.
    while (!changes.empty()) {
        std::size_t pick = static_cast<std::size_t>(random.Below(static_cast<int>(changes.size())));
        Change change = changes[pick];
        changes[pick] = changes.back();
        changes.pop_back();

        std::vector<Kana> changed = kana;
        switch (change.kind) {
            case Replace:
                changed[change.index].code = change.code;
                break;
            case InsertAfter:
                changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(change.index) + 1,
                               Kana{change.code, kana[change.index].katakana});
                break;
            case Remove:
                changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(change.index));
                break;
        }
        std::string text;
        for (const Kana& k : changed)
            text += SpellCode(k.code, k.katakana);
        if (text.size() <= static_cast<std::size_t>(kTextBoxLimitBytes) && text != cp932 && IsSoundWord(text))
            return text;
    }
    return cp932;
}
