/*
 * Checks that a link, which carries a text with its settings and seed in one word, stands for the
 * same sound as the options or the document it was made from. The tests run the tool and compare
 * output bytes, so any setting lost on the way shows as a difference. One table pairs links with
 * options; later tests take documents to links and back, feed links to a shell, and give records
 * and links that must be refused. Rendered sounds are compared with the seed fixed on both sides,
 * because the noise depends on it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "document/DocumentFile.h"
#include "document/LinkText.h"
#include "support/CliErrors.h"
#include "support/CliRun.h"
#include "support/KanaText.h"
#include "support/SoundTestSupport.h"
#include "support/TempFolder.h"

using namespace soundtest;

namespace {

// Takes head by value, so the caller's list is left as it was.
std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// What a command writes to standard output with "-o -" after the given arguments.
std::string Output(const std::string& command, const std::vector<std::string>& args) {
    CliRun r = RunTool(Joined(Joined({command}, args), {"-o", "-"}));
    EXPECT_EQ(r.code, 0) << command << " " << (args.empty() ? "" : args[0]) << ": " << r.err;
    return r.out;
}

// A .pmr holds no seed, and doc takes none.
std::vector<std::string> WithoutSeed(std::vector<std::string> args) {
    // Removes the option together with its value and goes on from the iterator that erase returns,
    // since the old one is no longer valid. Every --seed must have a value after it, or at + 2
    // would pass the end. The S part inside a link is not touched.
    for (auto at = args.begin(); at != args.end();)
        at = *at == "--seed" ? args.erase(at, at + 2) : at + 1;
    return args;
}

// A link and the same sound as TEXT and options. canonical: the link is what `link` prints for
// those options.
struct LinkCase {
    // The link comes first; any options after it override what it says.
    std::vector<std::string> link;
    std::vector<std::string> options;
    bool canonical;
};

// The canonical rows show how link writes settings. Seed 0 is left out, and so are settings that
// the options do not mention. A rate is shortened, 22050 to R22. A length in milliseconds becomes
// an L value: for three kana, 150 ms is L0 and 500 ms is L29. S4294967295 is the largest seed that
// 32 bits hold.
const LinkCase kCases[] = {
    {{"ぴゅーん.1"}, {"ぴゅーん", "--seed", "0"}, true},
    {{"ドカッ.1L80V70I20P65R22B8S12345"},
     {"ドカッ", "--length-scale", "80", "--volume", "70", "--intonation", "20", "--pitch", "65", "--rate",
      "22050", "--bits", "8", "--seed", "12345"},
     true},
    {{"ざざざ.1L0I100R11S4294967295"},
     {"ざざざ", "--length-ms", "150", "--intonation", "100", "--rate", "11025", "--seed", "4294967295"},
     true},
    {{"だだだ.1L29S3"}, {"だだだ", "--length-ms", "500", "--seed", "3"}, true},
    {{"ガッ.1V0S1"}, {"ガッ", "--volume", "0", "--seed", "1"}, true},
    // The forms a browser gives, and options that change a link as they change a document.
    {{"file:///usr/share/pomuron/web/index.html#%E3%83%9D%E3%83%B3.1P80S3"},
     {"ポン", "--pitch", "80", "--seed", "3"},
     false},
    {{"%E3%81%97%E3%82%85%E3%81%A3%2E1P10S9"}, {"しゅっ", "--pitch", "10", "--seed", "9"}, false},
    {{"だだ.1P30S5", "--volume", "40", "--length-scale", "10"},
     {"だだ", "--pitch", "30", "--volume", "40", "--length-scale", "10", "--seed", "5"},
     false},
    {{"だだ.1S5", "--seed", "6"}, {"だだ", "--seed", "6"}, false},
};

TEST(LinkCommand, ALinkMakesTheBytesOfTheSameSettingsGivenAsOptions) {
    for (const LinkCase& c : kCases) {
        const std::string shown = c.link[0];
        // Both sides are whole files, headers included, so rate and width are compared along with
        // the samples.
        EXPECT_EQ(Output("render", c.link), Output("render", c.options)) << shown;
        EXPECT_EQ(Output("doc", WithoutSeed(c.link)), Output("doc", WithoutSeed(c.options))) << shown;
        EXPECT_EQ(Output("plot", c.link), Output("plot", c.options)) << shown;
        // The other rows hold percent codes, an address or overriding options, which link would
        // not print back in that form.
        if (c.canonical) {
            CliRun printed = RunTool(Joined({"link"}, c.options));
            EXPECT_EQ(printed.code, 0) << printed.err;
            EXPECT_EQ(printed.out, c.link[0] + "\n");
        }
    }
    // The seed reaches the noise: another seed in the link is another sound.
    EXPECT_NE(Output("render", {"だだ.1S5"}), Output("render", {"だだ.1S6"}));
}

TEST(LinkCommand, ALinkComesOnStandardInputAsATextDoes) {
    // A "-" in the place of the text reads it from standard input. The newline at the end must not
    // count as part of the link.
    CliRun r = RunToolWithInput("ドカッ.1P20S8\n", {"render", "-", "-o", "-"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Output("render", {"ドカッ", "--pitch", "20", "--seed", "8"}));
}

TEST(LinkCommand, PlayPlaysTheSoundOfALink) {
    TempFolder dir;
    const std::string raw = dir.File("played.raw");
    // Sends what play puts out to a file, so that the samples can be looked for in it afterwards.
    UseDiskFile(raw);
    CliRun r = RunTool({"play", "かきく.1L0R22S5"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string image =
        Output("render", {"かきく", "--length-scale", "0", "--rate", "22050", "--seed", "5"});
    // A WAV file with a plain PCM header has its samples from byte 44 on. The check must stop the
    // test, because the pointer and the length below both assume more than 44 bytes.
    ASSERT_GT(image.size(), 44u);
    // The samples must be found once as one unbroken run, so a sound that is cut, repeated or
    // altered fails. Other bytes around them are allowed.
    EXPECT_EQ(CountOccurrences(ReadWholeFile(raw), reinterpret_cast<const std::uint8_t*>(image.data()) + 44,
                               image.size() - 44),
              1);
}

// A document, hand-made or not, goes through its link to the same document and sound.
TEST(LinkCommand, ADocumentsLinkOpensAsTheDocumentDoes) {
    TempFolder dir;
    const std::string path = dir.File("made.pmr");
    // Besides ordinary settings the records hold values outside any usual range, such as a length
    // of -5 and both ends of the 32-bit integers. The link has to carry them unchanged, since a
    // link that clamped them would make another document.
    const struct {
        const char* text;
        std::int32_t lengthScale, lengthMs, lengthManual, intonation, pitch, volume, bitsIndex, rateIndex;
    } records[] = {
        {"ドカッ", 50, 750, 0, 50, 50, 100, 1, 2},
        {"ざざ", 7, 777, 1, 0, 100, 3, 0, 0},       // a length that the kana count gives again
        {"ぴゅーん", 50, 0, 0, 50, 50, 100, 1, 2},  // a new document's length, not yet derived
        {"ぽぽ", 12, -5, 1, 120, -7, 250, 1, 1},    // values no control gives
        {"しゃっ", INT_MAX, 100, 0, INT_MIN, 0, 1, 0, 2},
    };
    for (const auto& r : records) {
        SynthSettings s = NewDocumentSettings();
        const std::string text = Sjis(r.text);
        std::memcpy(s.text, text.c_str(), text.size() + 1);
        s.lengthScale = r.lengthScale, s.lengthMs = r.lengthMs, s.lengthManual = r.lengthManual;
        s.intonation = r.intonation, s.pitch = r.pitch, s.volume = r.volume;
        s.bitsIndex = r.bitsIndex, s.rateIndex = r.rateIndex;
        ASSERT_FALSE(WriteDocumentFile(path, s));
        CliRun made = RunTool({"link", "--doc", path, "--seed", "11"});
        ASSERT_EQ(made.code, 0) << r.text << ": " << made.err;
        ASSERT_FALSE(made.out.empty());
        // Takes off the newline that link prints, leaving the bare link as one argument.
        const std::string link = made.out.substr(0, made.out.size() - 1);
        // Compares whole documents, so every stored field takes part. The link also holds seed 11,
        // which has no place in a document and so makes no difference.
        EXPECT_EQ(Output("doc", {link}), Output("doc", {"--doc", path})) << link;
        CliRun fromLink = RunTool({"render", link, "-o", "-"});
        CliRun fromDoc = RunTool({"render", "--doc", path, "--seed", "11", "-o", "-"});
        // The exit codes are compared with each other and not with 0, because some records may not
        // render. The link must then fail just as the document does.
        EXPECT_EQ(fromLink.code, fromDoc.code) << link << ": " << fromLink.err;
        EXPECT_EQ(fromLink.out, fromDoc.out) << link;
        // And the link of the link is the link.
        EXPECT_EQ(RunTool({"link", link}).out, made.out);
    }
}

TEST(LinkCommand, RefusesADocumentWithAValueNoLinkCarriesNamingTheField) {
    TempFolder dir;
    const std::string path = dir.File("odd.pmr");
    const struct {
        // A pointer to member lets one loop set a different field for each case while the rest of
        // the record keeps its good values.
        std::int32_t SynthSettings::*field;
        std::int32_t value;
        const char* says;
    } cases[] = {
        {&SynthSettings::bitsIndex, 5, "bitsIndex 5"},
        {&SynthSettings::rateIndex, -1, "rateIndex -1"},
        {&SynthSettings::lengthManual, 3, "lengthManual 3"},
    };
    for (const auto& c : cases) {
        SynthSettings s = NewDocumentSettings();
        const std::string text = Sjis("かか");
        std::memcpy(s.text, text.c_str(), text.size() + 1);
        s.*c.field = c.value;
        ASSERT_FALSE(WriteDocumentFile(path, s));
        CliRun r = RunTool({"link", "--doc", path});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        // rfind with position 0 can match at the start alone, so this asks that the message begin
        // with the command's name.
        EXPECT_EQ(r.err.rfind("pomuron-cli link: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // A sign with two Shift-JIS codes (∵ as NEC's 87 9A) would come back as the other one.
    SynthSettings s = NewDocumentSettings();
    // Five bytes: か as 82 A9, the sign as 87 9A, and the terminating zero. The raw codes are
    // needed here, since a conversion from UTF-8 would itself choose one of the two codes for the
    // sign.
    std::memcpy(s.text, "\x82\xa9\x87\x9a", 5);
    std::string link;
    // Called directly, so that the kind of failure can be checked as well as its words.
    Failure failure = LinkOfRecord(s, 0, link);
    EXPECT_EQ(failure.what, Failure::What::Text);
    EXPECT_EQ(failure.detail.rfind("text: ", 0), 0u) << failure.detail;
    EXPECT_NE(failure.detail.find("∵"), std::string::npos) << failure.detail;
}

// A real shell takes every link as one word, unquoted, and gives it back unchanged.
TEST(LinkCommand, ALinkNeedsNoQuotesInAShell) {
    // Between them these hold what a shell would split, expand or quote, and signs with a meaning
    // in the link itself, such as the dot, the percent sign and the '#'.
    const char* const texts[] = {"ぴゅーん", "ドカッ", "a b",         "$HOME`id`",
                                 "*?[a]~!",  "'\"\\",  "(x){y};&|<>", "#.%=:@,+^"};
    for (const char* text : texts) {
        SynthSettings s = NewDocumentSettings();
        const std::string cp932 = Sjis(text);
        std::memcpy(s.text, cp932.c_str(), cp932.size() + 1);
        // A negative value puts a sign into the link's settings, and the two other fields differ
        // from the defaults so that they are likely to be written too.
        s.pitch = -3, s.lengthManual = 1, s.bitsIndex = 0;
        std::string link;
        ASSERT_FALSE(LinkOfRecord(s, 4294967295u, link)) << text;
        // The link stands unquoted in the command. Had the shell split it, printf would use its
        // format once for each word and print several lines; had it expanded something, the text
        // would differ.
        FILE* shell = ::popen(("printf '%s\\n' " + link).c_str(), "r");
        ASSERT_NE(shell, nullptr);
        std::string echoed;
        char buffer[256];
        // fgets gives at most 255 bytes at a time, so a longer link comes in pieces that are
        // joined here.
        while (std::fgets(buffer, sizeof buffer, shell))
            echoed += buffer;
        EXPECT_EQ(::pclose(shell), 0) << link;
        EXPECT_EQ(echoed, link + "\n") << text;
    }
}

TEST(LinkCommand, AMalformedLinkIsRefusedNamingTheBadPartAndNothingIsWritten) {
    TempFolder dir;
    std::string kana42;
    // Each か takes two bytes in CP932, so 42 of them make the 84 bytes that the message must name.
    for (int i = 0; i < 42; ++i)
        kana42 += "か";
    // Each case gives the arguments, the exit code and a part of the message. The part at fault is
    // quoted with its letter and all that belongs to it: 'P101x', not just the x.
    const CliErrorCase cases[] = {
        {{"ぴゅ.1Q3", "-o", "OUT"}, 1, "'Q3'"},
        {{"ぴゅ.1P101x", "-o", "OUT"}, 1, "'P101x'"},
        {{"ぴゅ.3", "-o", "OUT"}, 1, "'.3'"},
        {{"ぴゅ.1R48", "-o", "OUT"}, 1, "11, 22 or 44"},
        {{"https://example.org/pomuron/", "-o", "OUT"}, 1, "the link follows a '#'"},
        {{"😀.1", "-o", "OUT"}, 1, "U+1F600"},
        {{kana42 + ".1", "-o", "OUT"}, 1, "84 bytes"},
        {{"ab.1", "-o", "OUT"}, 1, "\"a\" is not a kana"},
        {{"ぴゅ%0A.1", "-o", "OUT"}, 1, "U+000A"},
    };
    // The same table serves render and doc, so both commands must refuse a bad link with the same
    // code and the same named part.
    ExpectOneLineErrors("render", cases, dir.Path(), "out.wav");
    ExpectOneLineErrors("doc", cases, dir.Path(), "out.pmr");
    // A fault inside the link is code 1, like any refused text. A bad option beside a good link is
    // a usage error with code 2, and so is giving no text at all.
    const CliErrorCase linkCases[] = {
        {{"ぴゅ.1B12"}, 1, "'B12'"},
        {{"ぴゅ.1P30", "--seed", "-1"}, 2, "--seed"},
        {{"ぴゅ.1P30", "--pitch", "101"}, 2, "--pitch"},
        {{}, 2, "expected a TEXT"},
    };
    ExpectOneLineErrors("link", linkCases, dir.Path(), "unused");
}

}  // namespace
