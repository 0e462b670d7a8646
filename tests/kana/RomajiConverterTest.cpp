/*
 * Checks the conversion of romaji to kana from two sides: ConvertRomaji takes a whole text,
 * RomajiConverter one key at a time. A list fixes results and places of refusal, and a search over
 * spellings of one to four letters compares the converter with a table written out here. Other
 * tests follow the letters a converter holds between calls, so there the order of the calls
 * matters. The last test has KanaDecoder read what ConvertRomaji makes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "kana/KanaDecoder.h"
#include "kana/RomajiConverter.h"
#include "platform/Cp932.h"
#include "support/KanaText.h"

namespace {

struct RomajiCase {
    const char* romaji;
    const char* kana;  // UTF-8; nullptr: refused
    // Counted from 1; rows that convert leave it 0 and never have it read.
    std::size_t letter = 0;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RomajiCase; without it a failing case would be shown as raw bytes.
void PrintTo(const RomajiCase& c, std::ostream* os) {
    *os << c.romaji;
}

class RomajiTable : public ::testing::TestWithParam<RomajiCase> {};

TEST_P(RomajiTable, ConvertsOrNamesTheLetter) {
    const RomajiCase& c = GetParam();
    RomajiResult r = ConvertRomaji(c.romaji);
    if (c.kana) {
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(Utf8(r.text), c.kana);
    } else {
        ASSERT_FALSE(r.ok) << Utf8(r.text);
        EXPECT_EQ(r.letter, c.letter) << r.error;
        EXPECT_NE(r.error.find(std::to_string(c.letter)), std::string::npos) << r.error;
    }
}

// In "kannni" the first two n make ん and the third starts に, while "kanni" has none left for に and
// gives かんい. "kkka" yields two っ, one for each k that meets another k, and then か. For "nv" the n
// has become ん, so the refusal falls on the v at 2; in "kq" the k itself is left unconverted, so
// it falls on 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, RomajiTable,
    ::testing::Values(
        RomajiCase{"ka", "か"}, RomajiCase{"kya", "きゃ"}, RomajiCase{"shi", "し"}, RomajiCase{"si", "し"},
        RomajiCase{"chi", "ち"}, RomajiCase{"ti", "ち"}, RomajiCase{"tsu", "つ"}, RomajiCase{"tu", "つ"},
        RomajiCase{"fu", "ふ"}, RomajiCase{"hu", "ふ"}, RomajiCase{"ja", "じゃ"}, RomajiCase{"jya", "じゃ"},
        RomajiCase{"zya", "じゃ"}, RomajiCase{"ji", "じ"}, RomajiCase{"zi", "じ"}, RomajiCase{"sha", "しゃ"},
        RomajiCase{"cha", "ちゃ"}, RomajiCase{"cya", "ちゃ"}, RomajiCase{"tya", "ちゃ"},
        RomajiCase{"pyu-n", "ぴゅーん"}, RomajiCase{"dokan", "どかん"}, RomajiCase{"gyaa", "ぎゃあ"},
        RomajiCase{"wo", "を"}, RomajiCase{"fa", "ふぁ"}, RomajiCase{"di", "ぢ"}, RomajiCase{"du", "づ"},
        RomajiCase{"ca", "か"}, RomajiCase{"ci", "し"}, RomajiCase{"qa", "くぁ"},
        // ん: before a consonant, doubled, with an apostrophe, at the end.
        RomajiCase{"kanka", "かんか"}, RomajiCase{"nn", "ん"}, RomajiCase{"kann", "かん"},
        RomajiCase{"n", "ん"}, RomajiCase{"kan", "かん"}, RomajiCase{"kan'i", "かんい"},
        RomajiCase{"kani", "かに"}, RomajiCase{"kanni", "かんい"}, RomajiCase{"kannni", "かんに"},
        RomajiCase{"nya", "にゃ"}, RomajiCase{"nnya", "んや"}, RomajiCase{"n-", "んー"},
        RomajiCase{"nnn", "んん"}, RomajiCase{"pon'", "ぽん"}, RomajiCase{"nba", "んば"},
        // っ: a doubled consonant, tch, and the small kana.
        RomajiCase{"kka", "っか"}, RomajiCase{"dokka-n", "どっかーん"}, RomajiCase{"tchi", "っち"},
        RomajiCase{"matcha", "まっちゃ"}, RomajiCase{"ppyu", "っぴゅ"}, RomajiCase{"sshu", "っしゅ"},
        RomajiCase{"kkka", "っっか"}, RomajiCase{"pi-ltu", "ぴーっ"}, RomajiCase{"xtu", "っ"},
        RomajiCase{"ltu", "っ"}, RomajiCase{"xtsu", "っ"}, RomajiCase{"xa", "ぁ"}, RomajiCase{"la", "ぁ"},
        RomajiCase{"xyo", "ょ"}, RomajiCase{"-", "ー"}, RomajiCase{"a--", "あーー"},
        // Upper case letters make katakana, mora by mora.
        RomajiCase{"KA", "カ"}, RomajiCase{"DOKAN", "ドカン"}, RomajiCase{"Pikon", "ピこん"},
        RomajiCase{"DOKKA-N", "ドッカーン"}, RomajiCase{"kA", "カ"}, RomajiCase{"NYA", "ニャ"},
        RomajiCase{"", ""},
        // Refused at the first character not converted: a letter that starts nothing, the first
        // letter of a mora that the next cannot continue, or of a mora left unfinished.
        RomajiCase{"va", nullptr, 1}, RomajiCase{"kava", nullptr, 3}, RomajiCase{"kq", nullptr, 1},
        RomajiCase{"dokkaqn", nullptr, 6}, RomajiCase{"kyx", nullptr, 1}, RomajiCase{"tchx", nullptr, 2},
        RomajiCase{"nv", nullptr, 2}, RomajiCase{"k", nullptr, 1}, RomajiCase{"kak", nullptr, 3},
        RomajiCase{"kaky", nullptr, 3}, RomajiCase{"ka1", nullptr, 3}, RomajiCase{"ka ka", nullptr, 3},
        RomajiCase{"'", nullptr, 1}, RomajiCase{"k-", nullptr, 1}, RomajiCase{"xx", nullptr, 1},
        RomajiCase{"xwa", nullptr, 1}, RomajiCase{"かka", nullptr, 1}, RomajiCase{"kaか", nullptr, 3},
        RomajiCase{"ttsu!", nullptr, 5}));

// Every romaji of the table and the kana it gives, written out here on their own, a row of
// consonants before the five vowels a, i, u, e, o (null: no such romaji), then the rest.
struct RomajiRow {
    const char* consonants;
    const char* kana[5];
};
// A null is checked too: "tha" never enters the expected map, so a converter that made kana of it
// would fail the comparison the other way round.
const RomajiRow kRows[] = {
    {"", {"あ", "い", "う", "え", "お"}},
    {"k", {"か", "き", "く", "け", "こ"}},
    {"ky", {"きゃ", "きぃ", "きゅ", "きぇ", "きょ"}},
    {"g", {"が", "ぎ", "ぐ", "げ", "ご"}},
    {"gy", {"ぎゃ", "ぎぃ", "ぎゅ", "ぎぇ", "ぎょ"}},
    {"s", {"さ", "し", "す", "せ", "そ"}},
    {"sh", {"しゃ", "し", "しゅ", "しぇ", "しょ"}},
    {"sy", {"しゃ", "しぃ", "しゅ", "しぇ", "しょ"}},
    {"z", {"ざ", "じ", "ず", "ぜ", "ぞ"}},
    {"zy", {"じゃ", "じぃ", "じゅ", "じぇ", "じょ"}},
    {"j", {"じゃ", "じ", "じゅ", "じぇ", "じょ"}},
    {"jy", {"じゃ", "じぃ", "じゅ", "じぇ", "じょ"}},
    {"t", {"た", "ち", "つ", "て", "と"}},
    {"ch", {"ちゃ", "ち", "ちゅ", "ちぇ", "ちょ"}},
    {"cy", {"ちゃ", "ちぃ", "ちゅ", "ちぇ", "ちょ"}},
    {"ty", {"ちゃ", "ちぃ", "ちゅ", "ちぇ", "ちょ"}},
    {"ts", {"つぁ", "つぃ", "つ", "つぇ", "つぉ"}},
    {"th", {nullptr, "てぃ", nullptr, nullptr, nullptr}},
    {"dh", {nullptr, "でぃ", nullptr, nullptr, nullptr}},
    {"d", {"だ", "ぢ", "づ", "で", "ど"}},
    {"dy", {"ぢゃ", "ぢぃ", "ぢゅ", "ぢぇ", "ぢょ"}},
    {"n", {"な", "に", "ぬ", "ね", "の"}},
    {"ny", {"にゃ", "にぃ", "にゅ", "にぇ", "にょ"}},
    {"h", {"は", "ひ", "ふ", "へ", "ほ"}},
    {"hy", {"ひゃ", "ひぃ", "ひゅ", "ひぇ", "ひょ"}},
    {"f", {"ふぁ", "ふぃ", "ふ", "ふぇ", "ふぉ"}},
    {"fy", {"ふゃ", nullptr, "ふゅ", nullptr, "ふょ"}},
    {"b", {"ば", "び", "ぶ", "べ", "ぼ"}},
    {"by", {"びゃ", "びぃ", "びゅ", "びぇ", "びょ"}},
    {"p", {"ぱ", "ぴ", "ぷ", "ぺ", "ぽ"}},
    {"py", {"ぴゃ", "ぴぃ", "ぴゅ", "ぴぇ", "ぴょ"}},
    {"m", {"ま", "み", "む", "め", "も"}},
    {"my", {"みゃ", "みぃ", "みゅ", "みぇ", "みょ"}},
    {"y", {"や", "い", "ゆ", "いぇ", "よ"}},
    {"r", {"ら", "り", "る", "れ", "ろ"}},
    {"ry", {"りゃ", "りぃ", "りゅ", "りぇ", "りょ"}},
    {"w", {"わ", "うぃ", "う", "うぇ", "を"}},
    {"c", {"か", "し", "く", "せ", "こ"}},
    {"q", {"くぁ", "くぃ", "く", "くぇ", "くぉ"}},
    {"x", {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ"}},
    {"l", {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ"}},
    {"xy", {"ゃ", nullptr, "ゅ", nullptr, "ょ"}},
    {"ly", {"ゃ", nullptr, "ゅ", nullptr, "ょ"}},
};
// These do not fit the rows: nn ends in no vowel, and the rest would need rows that are null
// except for u. A single n is missing because a converter keeps it pending instead of giving kana.
const std::pair<const char*, const char*> kOtherRomaji[] = {
    {"nn", "ん"}, {"xtu", "っ"}, {"ltu", "っ"}, {"xtsu", "っ"}, {"ltsu", "っ"},
};

// A romaji of the table is a row of letters that a fresh converter holds until the last, which
// gives kana and leaves nothing pending. Every such row of up to four letters is one of the
// table's, with its kana: a row changed, lost or added shows.
TEST(RomajiConverter, TheTableIsEveryRomajiAndItsKana) {
    std::map<std::string, std::string> expected;
    for (const RomajiRow& row : kRows) {
        // Row "ky" with v = 2 appends the u of "aiueo" and stores きゅ under "kyu".
        for (int v = 0; v < 5; ++v)
            if (row.kana[v])
                expected[std::string(row.consonants) + "aiueo"[v]] = row.kana[v];
    }
    for (const auto& [romaji, kana] : kOtherRomaji)
        expected[romaji] = kana;

    std::map<std::string, std::string> found;
    std::string romaji;
    // A std::function so that the lambda can call itself. It walks depth first through 26 + 676 +
    // 17576 + 456976 = 475254 spellings, all built in the one string romaji.
    std::function<void(int)> spell = [&](int left) {
        if (!romaji.empty()) {
            RomajiConverter c;
            bool whole = true;
            std::string kana;
            for (std::size_t i = 0; i < romaji.size() && whole; ++i) {
                RomajiConverter::Key k = c.Feed(romaji[i]);
                const bool last = i + 1 == romaji.size();
                // Kana must come on the last letter and on no earlier one. "ka" passes, with
                // nothing for k and か for a; "aa" stops at once, because its first a already gives
                // あ.
                whole = !k.refused && k.kana.empty() != last;
                kana = k.kana;
            }
            // Rejects spellings such as "nk": the k brings out ん on the last letter, but k itself
            // is still held.
            if (whole && c.Pending().empty())
                found[romaji] = Utf8(kana);
        }
        if (left == 0)
            return;
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            romaji.push_back(letter);
            spell(left - 1);
            romaji.pop_back();
        }
    };
    spell(4);
    // This direction catches rows that were lost or changed; the loop after it catches spellings
    // that the table does not have.
    for (const auto& [letters, kana] : expected) {
        auto at = found.find(letters);
        if (at == found.end())
            ADD_FAILURE() << letters << " gives no kana of its own; expected " << kana;
        else
            EXPECT_EQ(at->second, kana) << letters;
    }
    for (const auto& [letters, kana] : found)
        EXPECT_TRUE(expected.count(letters))
            << letters << " gives " << kana << ", which is no romaji of the table";
}

// The message quotes the character it names, a control character by its code.
TEST(RomajiConverter, ErrorQuotesTheFirstCharacterNotConverted) {
    // The escapes are UTF-8. E3 81 B4 is the one character ぴ, so it is quoted whole, and C2 9B is
    // U+009B, a control character above the ASCII range. "pik" ends while k is held, hence "from
    // character 3".
    const std::pair<const char*, const char*> cases[] = {
        {"dokkaqn", "'q' (character 6) cannot be converted to kana: no kana starts with 'qn'"},
        {"kava", "'v' (character 3) cannot be converted to kana"},
        {"pi\xE3\x81\xB4", "'\xE3\x81\xB4' (character 3) is not a romaji letter"},
        {"ka\a", "the control character U+0007 (character 3) is not a romaji letter"},
        {"\xC2\x9B", "the control character U+009B (character 1) is not a romaji letter"},
        {"pik", "'k' (from character 3) is not a whole kana"},
    };
    for (const auto& [romaji, error] : cases)
        EXPECT_EQ(ConvertRomaji(romaji).error, error) << romaji;
}

TEST(RomajiConverter, KatakanaModeMakesEveryMoraKatakana) {
    RomajiResult r = ConvertRomaji("dokka-n", true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Utf8(r.text), "ドッカーン");
    EXPECT_EQ(Utf8(ConvertRomaji("myu", true).text), "ミュ");
}

// The window's use: one key at a time, with the letters of the next mora held and shown.
TEST(RomajiConverter, KeyByKeyHoldsPendingLettersUntilTheyComplete) {
    RomajiConverter c;
    struct KeyStep {
        char key;
        const char* made;
        const char* pending;
        bool refused;
    };
    // One converter takes all the keys, so each step starts from what the last one left. After n,
    // a k brings out ん and is held; a second k gives っ with one k still held, and a makes か. The
    // two refusals differ: v after n still brings out ん and leaves nothing pending, while x after
    // ch makes nothing and leaves ch in place for the i.
    const KeyStep steps[] = {
        {'k', "", "k", false},   {'y', "", "ky", false},  {'a', "きゃ", "", false}, {'n', "", "n", false},
        {'k', "ん", "k", false}, {'k', "っ", "k", false}, {'a', "か", "", false},   {'n', "", "n", false},
        {'v', "ん", "", true},   {'t', "", "t", false},   {'c', "っ", "c", false},  {'h', "", "ch", false},
        {'x', "", "ch", true},   {'i', "ち", "", false},  {'-', "ー", "", false},   {'N', "", "N", false},
        {'n', "ン", "", false},
    };
    for (const KeyStep& s : steps) {
        RomajiConverter::Key k = c.Feed(s.key);
        EXPECT_EQ(Utf8(k.kana), s.made) << s.key;
        EXPECT_EQ(c.Pending(), s.pending) << s.key;
        EXPECT_EQ(k.refused, s.refused) << s.key;
    }
}

TEST(RomajiConverter, BackspaceTakesBackPendingLettersAndFinishCompletesN) {
    RomajiConverter c;
    c.Feed('s');
    c.Feed('h');
    EXPECT_TRUE(c.Backspace());
    EXPECT_EQ(c.Pending(), "s");
    EXPECT_TRUE(c.Backspace());
    EXPECT_FALSE(c.Backspace());
    // With s and h both taken back, u stands alone; a letter left behind would have made another
    // kana.
    EXPECT_EQ(Utf8(c.Feed('u').kana), "う");

    std::string kana;
    c.Feed('n');
    EXPECT_TRUE(c.Finish(kana));
    EXPECT_EQ(Utf8(kana), "ん");
    // A pending n is ん should the input end; other letters make nothing yet.
    c.Feed('n');
    EXPECT_EQ(Utf8(c.PendingKana()), "ん");
    // PendingKana is a preview and must leave the n held. A single n here also shows that Finish
    // took away the earlier one, as two would have completed ん.
    EXPECT_EQ(c.Pending(), "n");
    c.Clear();
    c.Feed('N');
    EXPECT_EQ(Utf8(c.PendingKana()), "ン");
    c.Clear();
    c.Feed('k');
    EXPECT_EQ(c.PendingKana(), "");
    EXPECT_FALSE(c.Finish(kana));
    EXPECT_EQ(c.Pending(), "k");
    c.Clear();
    EXPECT_TRUE(c.Finish(kana));
    // Finishing with nothing pending succeeds, and the string must end up empty although an
    // earlier Finish put ん into it.
    EXPECT_EQ(kana, "");
}

}  // namespace

// Whatever the converter accepts is kana the decoder takes: every spelling of up to four letters.
TEST(RomajiConverter, EverythingItMakesDecodes) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyz-'";
    int accepted = 0;
    std::string romaji;
    std::function<void(int)> spell = [&](int left) {
        if (!romaji.empty()) {
            RomajiResult r = ConvertRomaji(romaji);
            if (r.ok && !r.text.empty()) {
                ++accepted;
                // A failing ASSERT leaves just this call of the lambda; the caller still removes
                // its letter and the search goes on.
                ASSERT_TRUE(KanaDecoder().Decode(r.text.c_str())) << romaji;
            }
        }
        if (left == 0)
            return;
        for (char c : letters) {
            romaji.push_back(c);
            spell(left - 1);
            romaji.pop_back();
        }
    };
    spell(4);
    EXPECT_GT(accepted, 10000);
}
