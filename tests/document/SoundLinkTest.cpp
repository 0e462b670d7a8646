/*
 * Checks that a sound's settings, word and noise seed can be written as a short link and read back
 * unchanged. The round-trip tests build a SynthSettings record, pass it to FormatLink through
 * MakeLink, then take the link through ParseLink and LinkRecord in Read and compare the records
 * field by field. Other tests fix the exact written form, its length, and the part an error names
 * when a record or link is refused.
 */
#include "document/SoundLink.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "support/KanaText.h"

namespace {

// Only the text of a new document is replaced: lengthMs does not follow the word's kana. The
// copied null lets ExpectSameRecord compare texts as C strings.
SynthSettings WithText(const std::string& utf8) {
    SynthSettings s = NewDocumentSettings();
    const std::string cp932 = Sjis(utf8);
    std::memcpy(s.text, cp932.c_str(), cp932.size() + 1);
    return s;
}

std::string MakeLink(const SynthSettings& s, const std::string& word, std::uint32_t seed) {
    LinkError error;
    std::optional<std::string> link = FormatLink(s, word, seed, error);
    EXPECT_TRUE(link) << error.message;
    return link.value_or("");
}

// The record and seed a link reads back as, the word converted as a caller converts it.
struct ReadBack {
    SynthSettings record;
    std::uint32_t seed;
};

// The word goes to LinkRecord in CP932, the encoding of the record's text. After a failed parse
// the caller gets a new document's record and seed 0, so its comparisons still have values to work
// on.
ReadBack Read(const std::string& text) {
    LinkError error;
    std::optional<SoundLink> link = ParseLink(text, error);
    EXPECT_TRUE(link) << text << ": " << error.message;
    if (!link)
        return {NewDocumentSettings(), 0};
    return {LinkRecord(*link, Sjis(link->word)), link->seed};
}

void ExpectSameRecord(const SynthSettings& a, const SynthSettings& b, const std::string& shown) {
    EXPECT_EQ(a.lengthScale, b.lengthScale) << shown;
    EXPECT_EQ(a.lengthMs, b.lengthMs) << shown;
    EXPECT_EQ(a.lengthManual, b.lengthManual) << shown;
    EXPECT_EQ(a.intonation, b.intonation) << shown;
    EXPECT_EQ(a.pitch, b.pitch) << shown;
    EXPECT_EQ(a.volume, b.volume) << shown;
    EXPECT_EQ(a.bitsIndex, b.bitsIndex) << shown;
    EXPECT_EQ(a.rateIndex, b.rateIndex) << shown;
    EXPECT_STREQ(a.text, b.text) << shown;
}

// Every character of a link may stand unquoted in a URL fragment and in a POSIX shell word:
// ASCII letters, digits, '.', '-' and percent escapes, and characters from U+00A0 up.
void ExpectSafeCharacters(const std::string& link) {
    // The two digits after a '%' are not skipped; they pass again as plain ASCII. 0xC2 is the
    // UTF-8 lead byte of U+0080 to U+00BF, so C2 85 is a C1 control and fails, while C2 A0 passes.
    for (std::size_t i = 0; i < link.size(); ++i) {
        const auto c = static_cast<unsigned char>(link[i]);
        if (c == '%') {
            ASSERT_LT(i + 2, link.size()) << link;
            EXPECT_TRUE(std::isxdigit(link[i + 1]) && std::isxdigit(link[i + 2])) << link;
        } else if (c == 0xC2) {
            ASSERT_LT(i + 1, link.size()) << link;
            EXPECT_GE(static_cast<unsigned char>(link[i + 1]), 0xA0) << "a C1 control stands raw in " << link;
        } else if (c < 0x80) {
            EXPECT_TRUE(std::isalnum(c) || c == '.' || c == '-') << "'" << link[i] << "' in " << link;
        }
    }
}

// Every byte as %XX, '.' too: a link encoded whole.
std::string EncodeAll(const std::string& text) {
    std::string out;
    char hex[4];
    for (const char ch : text) {
        // Without the cast a byte such as 0xE3 could be widened as a negative char and print more
        // than two digits. The digits are lower case here and upper case in EncodeNonAscii, so the
        // reader meets both.
        std::snprintf(hex, sizeof hex, "%%%02x", static_cast<unsigned char>(ch));
        out += hex;
    }
    return out;
}

// As a browser copies an address: the bytes from 0x80 up as %XX, ASCII as it stands.
std::string EncodeNonAscii(const std::string& text) {
    std::string out;
    char hex[4];
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Words a record may hold: kana as typed, and the signs that a link must escape.
const char* const kWords[] = {
    "ぴゅーん", "ドカッ", "か",       "ｶﾞｯ",   "きゃーっ",           "ぽん.ぽん",    "ぱ#ぱ%20", "a b/c",
    "～〜",     "ABC123", "\x01\x7f", "か-_~", "ぁぃぅぇぉっゃゅょ", "キャキュキョ", "①－",
};

std::int32_t AnyInt(std::mt19937& random) {
    const std::int32_t extremes[] = {INT_MIN, INT_MAX, 0, -1, 50, 100};
    switch (random() % 3) {
        case 0:
            return extremes[random() % std::size(extremes)];
        case 1:
            return static_cast<std::int32_t>(random() % 101);
        default:
            return static_cast<std::int32_t>(random());
    }
}

SynthSettings AnyRecord(std::mt19937& random, const std::string& word) {
    SynthSettings s = WithText(word);
    s.lengthScale = AnyInt(random);
    s.intonation = AnyInt(random);
    s.pitch = AnyInt(random);
    s.volume = AnyInt(random);
    // These three stay within the values FormatLink accepts; the number fields set above may hold
    // any int32.
    s.lengthManual = static_cast<std::int32_t>(random() % 2);
    s.bitsIndex = static_cast<std::int32_t>(random() % 2);
    s.rateIndex = static_cast<std::int32_t>(random() % 3);
    // Half of them with the length the scale gives, which the link leaves out.
    if (random() % 2 == 0) {
        s.lengthMs = AnyInt(random);
    } else {
        // With only the scale set, the link has no length of its own, so LinkRecord works it out
        // from the scale and the text's kana.
        SoundLink derive;
        derive.lengthScale = s.lengthScale;
        s.lengthMs = LinkRecord(derive, s.text).lengthMs;
    }
    return s;
}

TEST(SoundLinkTest, RandomRecordsComeBackWithEveryFieldAndTheSeed) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        for (int n = 0; n < 400; ++n) {
            const std::string word = kWords[random() % std::size(kWords)];
            const SynthSettings record = AnyRecord(random, word);
            // A link leaves out seed 0, and UINT32_MAX takes the most digits. At n = 35 both
            // divisors fit, and UINT32_MAX wins because 7 is tested first.
            const std::uint32_t noise = n % 7 == 0   ? UINT32_MAX
                                        : n % 5 == 0 ? 0
                                                     : static_cast<std::uint32_t>(random());
            const std::string link = MakeLink(record, word, noise);
            ExpectSafeCharacters(link);
            const ReadBack back = Read(link);
            ExpectSameRecord(back.record, record, link);
            EXPECT_EQ(back.seed, noise) << link;
        }
    }
}

TEST(SoundLinkTest, EncodedLinksAndAddressesReadAsTheLinkItself) {
    std::mt19937 random(7);
    for (const char* word : kWords) {
        const SynthSettings record = AnyRecord(random, word);
        const std::uint32_t noise = static_cast<std::uint32_t>(random());
        const std::string link = MakeLink(record, word, noise);
        // A word with an escape of its own, such as %2E in "ぽん.ぽん", becomes %25%32%45 when the
        // whole link is encoded, so the reader must undo two layers. In an address the link
        // follows the '#'; a '#' in the word is escaped and cannot be taken for that mark.
        const std::string forms[] = {
            EncodeAll(link),
            EncodeNonAscii(link),
            "#" + link,
            "https://example.org/pomuron/index.html#" + EncodeNonAscii(link),
            "file:///usr/share/pomuron/web/index.html?lang=ja#" + link,
            "https://example.org/#" + EncodeAll(link),
        };
        for (const std::string& form : forms) {
            EXPECT_TRUE(LooksLikeLink(form)) << form;
            const ReadBack back = Read(form);
            ExpectSameRecord(back.record, record, form);
            EXPECT_EQ(back.seed, noise) << form;
        }
    }
}

// The written form is a promise: the same sound gives the same link in every version.
TEST(SoundLinkTest, WritesOnlyWhatDiffersFromANewDocumentInAFixedOrder) {
    SynthSettings changed = WithText("ドカッ");
    // ドカッ counts as three kana, so scale 80 gives (4 * 80 + 50) * 3 = 1110. The length is thus the
    // derived one, and the expected link has no M.
    changed.lengthScale = 80, changed.lengthMs = (4 * 80 + 50) * 3, changed.volume = 70,
    changed.intonation = 20;
    changed.pitch = 65, changed.rateIndex = 1, changed.bitsIndex = 0;
    SynthSettings manual = WithText("a");
    manual.lengthMs = 1234, manual.lengthManual = 1;
    SynthSettings derivedLength = WithText("ぴゅーん");
    derivedLength.lengthMs = 250 * 3;  // ぴゅ is one kana
    SynthSettings odd = WithText("ぽ.ん");
    // The expected link has no M, so 0 must be the length derived here. A bare '.' would end the
    // word, hence %2E.
    odd.lengthScale = -3, odd.lengthMs = 0, odd.pitch = INT_MIN, odd.rateIndex = 0;
    // Fields come out in the order L, V, I, P, R, B, S, however they were set. R and B do not
    // carry the record's index: rateIndex 1 gives R22 and bitsIndex 0 gives B8. Seed 0 is left
    // out.
    const struct {
        SynthSettings record;
        std::string word;
        std::uint32_t seed;
        const char* link;
    } cases[] = {
        // A new document's lengthMs is 0 until a text brings a kana count, so it is written.
        {WithText("ぴゅーん"), "ぴゅーん", 0, "ぴゅーん.1M0"},
        {derivedLength, "ぴゅーん", 0, "ぴゅーん.1"},
        {changed, "ドカッ", 12345, "ドカッ.1L80V70I20P65R22B8S12345"},
        {manual, "a", UINT32_MAX, "a.1M1234F1S4294967295"},
        {odd, "ぽ.ん", 1, "ぽ%2Eん.1L-3P-2147483648R11S1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeLink(c.record, c.word, c.seed), c.link);
}

// Sizes are bytes after the word. For four settings that is at most 29: ".1" takes 2, each setting
// up to 4, as in L100, and S4294967295 takes 11.
TEST(SoundLinkTest, FourChangedSettingsAndAnySeedFitIn30CharactersAndAnyValidRecordIn64) {
    // The longest value each setting writes within the window's ranges.
    struct Longest {
        std::int32_t SynthSettings::*field;
        std::int32_t value;
    };
    std::vector<Longest> longest;
    for (auto field : {&SynthSettings::lengthScale, &SynthSettings::volume, &SynthSettings::intonation,
                       &SynthSettings::pitch, &SynthSettings::bitsIndex, &SynthSettings::rateIndex}) {
        const int high = field == &SynthSettings::bitsIndex   ? 1
                         : field == &SynthSettings::rateIndex ? 2
                                                              : 100;
        Longest best{field, 0};
        // The strict comparison keeps the lowest of equally long values. A value equal to a new
        // document's is not written, so the greatest need not be the longest.
        std::size_t bestSize = 0;
        for (int v = 0; v <= high; ++v) {
            SynthSettings s = WithText("ぴゅーん");
            s.*field = v;
            SoundLink derive;
            // The length must follow the scale being tried; otherwise an M field would be written
            // and add to the measured size.
            derive.lengthScale = s.lengthScale;
            s.lengthMs = LinkRecord(derive, s.text).lengthMs;
            if (std::size_t size = MakeLink(s, "ぴゅーん", 0).size(); size > bestSize)
                best = {field, v}, bestSize = size;
        }
        longest.push_back(best);
    }
    const std::string word = "ぴゅーん";
    const auto afterWord = [&](const std::string& link) { return link.size() - word.size(); };
    // Every choice of four of the six.
    for (unsigned mask = 0; mask < 64; ++mask) {
        // Four of six settings make 15 of the 64 masks.
        if (__builtin_popcount(mask) != 4)
            continue;
        SynthSettings s = WithText(word);
        for (std::size_t i = 0; i < longest.size(); ++i)
            if (mask & (1u << i))
                s.*longest[i].field = longest[i].value;
        SoundLink derive;
        derive.lengthScale = s.lengthScale;
        s.lengthMs = LinkRecord(derive, s.text).lengthMs;
        const std::string link = MakeLink(s, word, UINT32_MAX);
        EXPECT_LE(afterWord(link), 30u) << link;
    }
    // Every field changed, the length one that no kana count gives, set by hand.
    SynthSettings all = WithText(word);
    for (const Longest& l : longest)
        all.*l.field = l.value;
    // M-2147483648 takes 12 characters and F1 2 more; with ".1", the six settings and the seed the
    // total is at most 48.
    all.lengthMs = INT_MIN;
    all.lengthManual = 1;
    const std::string link = MakeLink(all, word, UINT32_MAX);
    EXPECT_LE(afterWord(link), 64u) << link;
    // The kana word has no ASCII bytes, so only field letters are counted: the length and the seed
    // were both written.
    EXPECT_EQ(std::count(link.begin(), link.end(), 'S') + std::count(link.begin(), link.end(), 'M'), 2)
        << link;
}

TEST(SoundLinkTest, RefusesARecordWithAValueNoLinkCarriesNamingTheField) {
    // The values lie outside 0 to 1 for lengthManual and bitsIndex, and 0 to 2 for rateIndex. The
    // message must hold name and value together, as in "bitsIndex 2".
    const struct {
        std::int32_t SynthSettings::*field;
        std::int32_t value;
        const char* name;
    } cases[] = {
        {&SynthSettings::lengthManual, 2, "lengthManual"}, {&SynthSettings::lengthManual, -1, "lengthManual"},
        {&SynthSettings::bitsIndex, 2, "bitsIndex"},       {&SynthSettings::bitsIndex, INT_MIN, "bitsIndex"},
        {&SynthSettings::rateIndex, 3, "rateIndex"},       {&SynthSettings::rateIndex, -1, "rateIndex"},
    };
    for (const auto& c : cases) {
        SynthSettings s = WithText("か");
        s.*c.field = c.value;
        LinkError error;
        EXPECT_FALSE(FormatLink(s, "か", 0, error));
        EXPECT_EQ(error.part, c.name);
        EXPECT_NE(error.message.find(std::string(c.name) + " " + std::to_string(c.value)), std::string::npos)
            << error.message;
    }
    LinkError error;
    EXPECT_FALSE(FormatLink(NewDocumentSettings(), "", 0, error));
    EXPECT_EQ(error.part, "text");
}

TEST(SoundLinkTest, RefusesAMalformedLinkNamingTheBadPart) {
    // The part is the piece of the text at fault. A field runs from its letter to the next
    // capital, so 1P30-V3 is refused at P30-. The version is read whole: .10 is not version 1
    // followed by 0. A repeated field is refused at its second place, and a number one past its
    // range is refused, not wrapped. %E3%81 is a UTF-8 character cut short.
    const struct {
        const char* text;
        const char* part;
    } cases[] = {
        {"ぴゅーん", "ぴゅーん"},  // no '.'
        {".1P30", "."},            // no word
        {"ぴゅ.", "."},
        {"ぴゅ.xP3", ".x"},
        {"ぴゅ.2P3", ".2"},
        {"ぴゅ.10", ".10"},
        {"ぴゅ.1Q3", "Q3"},
        {"ぴゅ.1p30", "p30"},
        {"ぴゅ.1P30-V3", "P30-"},
        {"ぴゅ.1P", "P"},
        {"ぴゅ.1P+3", "P+3"},
        {"ぴゅ.1P3x", "P3x"},
        {"ぴゅ.1P30V10P31", "P31"},
        {"ぴゅ.1P2147483648", "P2147483648"},
        {"ぴゅ.1L-2147483649", "L-2147483649"},
        {"ぴゅ.1M99999999999999999999", "M99999999999999999999"},
        {"ぴゅ.1F2", "F2"},
        {"ぴゅ.1R48", "R48"},
        {"ぴゅ.1R44100", "R44100"},
        {"ぴゅ.1B24", "B24"},
        {"ぴゅ.1S4294967296", "S4294967296"},
        {"ぴゅ.1S-1", "S-1"},
        {"ぴ%Gゅ.1", "%G"},
        {"ぴゅ%.1", "%"},
        {"ぴゅ.1P30%2", "%2"},
        {"%FF.1", "%FF"},
        {"%E3%81.1", "%E3%81"},
        {"ぴ%00ゅ.1", "%00"},
        {"https://example.org/index.html", "https:"},
        {"https://example.org/#", "#"},
        {"https://example.org/#ぴゅ.1Z", "Z"},
    };
    for (const auto& c : cases) {
        LinkError error;
        EXPECT_FALSE(ParseLink(c.text, error)) << c.text;
        EXPECT_EQ(error.part, c.part) << c.text << ": " << error.message;
        EXPECT_NE(error.message.find(c.part), std::string::npos) << c.text << ": " << error.message;
    }
}

TEST(SoundLinkTest, TellsALinkFromAKanaText) {
    for (const char* text : {"ぴゅーん", "ドカッ", "ｶﾞｯ", "～", "pyu-n", "-"})
        EXPECT_FALSE(LooksLikeLink(text)) << text;
    // A '.', '%', '#' or an address is enough, valid or not: "ぴゅ.2" counts although ParseLink
    // refuses version 2. A hyphen alone, as in "pyu-n", does not.
    for (const char* text : {"ぴゅーん.1", "%E3%81%B4.1", "#x", "file:///tmp/x", "ぴゅ.2"})
        EXPECT_TRUE(LooksLikeLink(text)) << text;
}

}  // namespace
