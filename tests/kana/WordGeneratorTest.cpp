/*
 * Tests the code that turns kana codes into text and makes up sound words, with the decoder as
 * judge: what SpellCode, WordGenerator::Next and Neighbour produce is decoded again by Codes and
 * compared. Words from Next must also pass IsSoundWord, keep to one script and stay within 80
 * bytes. Texts are CP932, where a kana character takes two bytes, so loops step by two and the
 * first byte tells the script: 0x82 hiragana, 0x83 katakana, 0x81 the long mark of both. Fixed
 * seeds make a run repeatable.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kana/KanaDecoder.h"
#include "kana/KanaTable.h"
#include "kana/SoundWord.h"
#include "kana/WordGenerator.h"
#include "platform/Cp932.h"
#include "support/KanaText.h"

namespace {

std::vector<int> Codes(const std::string& cp932) {
    std::vector<int> codes;
    // A text that does not decode gives an empty list, which matches no expected code. The end
    // marker is not counted, so one kana gives one code.
    auto sequence = KanaDecoder().Decode(cp932.c_str());
    if (sequence)
        for (int i = 0; i < sequence->Count(); ++i)
            codes.push_back(sequence->At(i));
    return codes;
}

TEST(KanaTable, EveryCodeSpellsBackToItselfInBothScripts) {
    for (const KanaEntry& entry : KanaTable()) {
        for (bool katakana : {false, true}) {
            std::string spelled = SpellCode(entry.code, katakana);
            EXPECT_EQ(Codes(spelled), std::vector<int>{entry.code}) << entry.code;
            EXPECT_EQ(static_cast<unsigned char>(spelled[0]), entry.code == 300 ? 0x81
                                                              : katakana        ? 0x83
                                                                                : 0x82);
        }
    }
    EXPECT_EQ(Utf8(SpellCode(62, true)), "ム");  // past the gap at 0x837F
    // ミ is 0x837E and ム is 0x8380, so two codes that follow each other are not neighbours in
    // CP932; the pair tests both sides of the gap.
    EXPECT_EQ(Utf8(SpellCode(61, true)), "ミ");
    EXPECT_EQ(Utf8(SpellCode(302, true)), "ン");
    EXPECT_EQ(SpellCode(1024, false), "");
}

TEST(SoundWord, TellsTextsThatSoundToTheEnd) {
    // Stricter than reading to the end: StringReader accepts "っっ", but here it is no sound word.
    // "ーか" fails because the long mark has nothing before it to lengthen.
    const std::pair<const char*, bool> cases[] = {
        {"か", true},  {"ん", true},   {"かっ", true},  {"っか", true},    {"かー", true},
        {"ー", false}, {"っ", false},  {"ーか", false}, {"かっー", false}, {"っっ", false},
        {"", false},   {"か!", false}, {"ゐ", false},   {"ドーン", true}};
    for (auto [text, sounds] : cases)
        EXPECT_EQ(IsSoundWord(Sjis(text)), sounds) << text;
}

// What a word is made of, for telling the patterns apart.
struct Shape {
    std::vector<int> codes;
    // A single ん or っ does not count as an ending; something must come before it.
    bool Ends(int code) const { return codes.size() > 1 && codes.back() == code; }
    // Compares the halves: ごろごろ has four codes and repeats its first two. Fewer than four codes do
    // not count, so かか is no doubled word.
    bool Doubled() const {
        std::size_t n = codes.size();
        return n >= 4 && n % 2 == 0 &&
               std::equal(codes.begin(), codes.begin() + static_cast<long>(n / 2),
                          codes.begin() + static_cast<long>(n / 2));
    }
    bool YoonStart() const { return !codes.empty() && codes[0] >= 150 && codes[0] < 300; }
};

TEST(WordGenerator, TenThousandWordsFromManySeedsAllDecodeAndSound) {
    int count = 0;
    std::set<std::string> distinct;
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        WordGenerator generator(seed * 7919u + 1u);
        for (int i = 0; i < 100; ++i, ++count) {
            SuggestedWord word = generator.Next();
            ASSERT_LE(word.text.size(), 80u) << Utf8(word.text);
            ASSERT_EQ(Codes(word.text), word.codes) << Utf8(word.text);
            ASSERT_TRUE(IsSoundWord(word.text)) << Utf8(word.text);
            // The first byte is a good reference for the script because a text that begins with ー
            // has already failed IsSoundWord.
            unsigned char lead = static_cast<unsigned char>(word.text[0]);
            for (std::size_t b = 0; b < word.text.size(); b += 2) {
                unsigned char at = static_cast<unsigned char>(word.text[b]);
                if (at != 0x81) {  // ー fits either script
                    ASSERT_EQ(at, lead) << "one script per word: " << Utf8(word.text);
                }
            }
            distinct.insert(word.text);
        }
    }
    EXPECT_EQ(count, 10000);
    EXPECT_GT(distinct.size(), 5000u);  // not a handful of words over again
}

TEST(WordGenerator, ThePatternsOfOnomatopoeiaOccur) {
    WordGenerator generator(1);
    int tsu = 0, longMark = 0, nasal = 0, longNasal = 0, doubled = 0, yoon = 0, longForm = 0, over60 = 0,
        katakana = 0, hiragana = 0;
    for (int i = 0; i < 2000; ++i) {
        SuggestedWord word = generator.Next();
        Shape s{word.codes};
        tsu += s.Ends(KanaSmallTsu);
        longMark += s.Ends(KanaLongMark);
        nasal += s.Ends(KanaNasal);
        // The size is tested first, so the second last code exists, and a kana must stand before
        // ーん, as in ドーン.
        longNasal += s.codes.size() > 2 && s.Ends(KanaNasal) && s.codes[s.codes.size() - 2] == KanaLongMark;
        doubled += s.Doubled();
        yoon += s.YoonStart();
        longForm += s.codes.size() >= 8;
        over60 += word.text.size() > 60;
        (static_cast<unsigned char>(word.text[0]) == 0x83 ? katakana : hiragana)++;
    }
    // Each pattern must turn up in more than 60 of 2000 words, over 3 in 100.
    for (int n : {tsu, longMark, nasal, longNasal, doubled, yoon, longForm})
        EXPECT_GT(n, 60);
    EXPECT_GT(over60, 0);  // long forms reach towards the limit
    EXPECT_GT(katakana, 800);
    EXPECT_GT(hiragana, 800);
}

TEST(WordGenerator, ASeedRepeatsItsWordsAndTheScriptCanBeChosen) {
    WordGenerator a(42), b(42), c(43);
    std::vector<std::string> first, second, other;
    for (int i = 0; i < 50; ++i) {
        first.push_back(a.Next().text);
        second.push_back(b.Next().text);
        other.push_back(c.Next().text);
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // Equal seeds and different scripts: equal codes over 200 words show that choosing a script
    // does not shift the generator's later draws.
    WordGenerator kata(5), hira(5);
    for (int i = 0; i < 200; ++i) {
        std::string k = kata.Next(KanaScript::Katakana).text, h = hira.Next(KanaScript::Hiragana).text;
        EXPECT_EQ(Codes(k), Codes(h));
        for (std::size_t at = 0; at < k.size(); at += 2) {
            EXPECT_NE(static_cast<unsigned char>(k[at]), 0x82) << Utf8(k);
            EXPECT_NE(static_cast<unsigned char>(h[at]), 0x83) << Utf8(h);
        }
    }
}

// How far apart two code sequences are: one replacement, or one insertion or removal.
bool OneStepApart(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() == b.size()) {
        int differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            differ += a[i] != b[i];
        return differ == 1;
    }
    const std::vector<int>& longer = a.size() > b.size() ? a : b;
    const std::vector<int>& shorter = a.size() > b.size() ? b : a;
    if (longer.size() != shorter.size() + 1)
        return false;
    // Drops one code at a time: from ドカッ and ドカ the match comes at skip = 2, and the dropped code
    // must be ー or っ. The first match is enough, because where several places match they hold the
    // same code.
    for (std::size_t skip = 0; skip < longer.size(); ++skip) {
        std::vector<int> without = longer;
        without.erase(without.begin() + static_cast<long>(skip));
        if (without == shorter)
            return longer[skip] == KanaLongMark || longer[skip] == KanaSmallTsu;
    }
    return false;
}

// A neighbour kana: the voiced or unvoiced partner, or another vowel of the row.
bool Neighbours(int a, int b) {
    // A code is ten times its row plus the vowel, so か, 10, is row 1 and its voiced partner is in
    // row 10. The set holds the smaller row first, hence min and max. Equal codes are no
    // neighbours, as no row is paired with itself.
    if (a % 10 == b % 10) {
        std::set<std::pair<int, int>> pairs = {{1, 10},  {2, 11},  {3, 12},  {5, 13},  {5, 14},  {13, 14},
                                               {15, 16}, {17, 18}, {19, 20}, {22, 23}, {22, 24}, {23, 24}};
        return pairs.count({std::min(a, b) / 10, std::max(a, b) / 10}) > 0;
    }
    return a / 10 == b / 10;
}

TEST(WordGenerator, NeighboursChangeOneKanaAndStillSound) {
    WordGenerator generator(9);
    std::set<std::string> kinds;
    for (const char* start :
         {"ドカッ", "ぴゅーん", "ごろごろ", "ニャー", "かっ", "ん", "ピッピッ", "ガシャーン"}) {
        std::string text = Sjis(start);
        for (int i = 0; i < 300; ++i) {
            std::string next = generator.Neighbour(text);
            ASSERT_NE(next, text) << Utf8(text);
            ASSERT_TRUE(IsSoundWord(next)) << Utf8(next);
            ASSERT_LE(next.size(), 80u);
            std::vector<int> a = Codes(text), b = Codes(next);
            ASSERT_TRUE(OneStepApart(a, b)) << Utf8(text) << " -> " << Utf8(next);
            if (a.size() == b.size()) {
                for (std::size_t k = 0; k < a.size(); ++k)
                    if (a[k] != b[k]) {
                        ASSERT_TRUE(Neighbours(a[k], b[k])) << Utf8(text) << " -> " << Utf8(next);
                        kinds.insert(a[k] % 10 == b[k] % 10 ? "voicing" : "vowel");
                    }
            } else {
                kinds.insert(b.size() > a.size() ? "added" : "removed");
            }
            // Each kana keeps its script: a katakana word stays katakana.
            if (static_cast<unsigned char>(text[0]) == 0x83) {
                for (std::size_t k = 0; k < next.size(); k += 2) {
                    ASSERT_NE(static_cast<unsigned char>(next[k]), 0x82) << Utf8(next);
                }
            }
            // Each result becomes the next start, so the checks also cover words many changes away
            // from the given one.
            text = next;
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"added", "removed", "voicing", "vowel"}));
}

TEST(WordGenerator, ATextThatCannotChangeComesBackAsItIs) {
    WordGenerator generator(3);
    for (const char* text : {"", "漢字", "か!", "ゐ"})
        EXPECT_EQ(generator.Neighbour(Sjis(text)), Sjis(text)) << text;
    // Forty kana: nothing may be added, but a kana may still change.
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += Sjis("か");
    // With か alone there is no ー or っ to remove either, so each result must be a changed kana.
    for (int i = 0; i < 50; ++i) {
        std::string next = generator.Neighbour(forty);
        EXPECT_LE(next.size(), 80u);
        EXPECT_NE(next, forty);
    }
}

}  // namespace
