// pomuron-cli random, and --romaji on the commands that take a TEXT.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "document/DocumentFile.h"
#include "support/CliRun.h"
#include "support/KanaText.h"
#include "support/TempFolder.h"

namespace {

TEST(CliRandom, ASeedRepeatsItsWordsAndEveryWordRenders) {
    CliRun first = RunTool({"random", "--seed", "1", "--count", "200"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.err, "");
    std::vector<std::string> words = Lines(first.out);
    ASSERT_EQ(words.size(), 200u);
    // The same options in another order and joined with "=" must mean the same run.
    EXPECT_EQ(RunTool({"random", "--count=200", "--seed=1"}).out, first.out);
    EXPECT_NE(RunTool({"random", "--seed", "2", "--count", "200"}).out, first.out);
    // The first words of a longer run are the words of a shorter one.
    EXPECT_EQ(Lines(RunTool({"random", "--seed", "1", "--count", "3"}).out),
              std::vector<std::string>(words.begin(), words.begin() + 3));
    // Takes indexes 0, 10 and so on up to 190, so 20 of the 200 words are rendered. The rate of
    // 11025 and the length scale of 0 keep each sound small.
    for (std::size_t i = 0; i < words.size(); i += 10) {
        CliRun r =
            RunTool({"render", words[i], "--seed", "1", "--rate", "11025", "--length-scale", "0", "-o", "-"});
        EXPECT_EQ(r.code, 0) << words[i] << ": " << r.err;
        EXPECT_EQ(r.err, "") << words[i];  // no warning of a text read part-way
    }
    EXPECT_EQ(Lines(RunTool({"random", "--seed", "7"}).out).size(), 1u);  // one word by default
}

TEST(CliRandom, KatakanaAndHiraganaChooseTheScript) {
    CliRun kata = RunTool({"random", "--seed", "3", "--count", "50", "--katakana"});
    CliRun hira = RunTool({"random", "--seed", "3", "--count", "50", "--hiragana"});
    ASSERT_EQ(kata.code, 0);
    ASSERT_EQ(hira.code, 0);
    std::vector<std::string> k = Lines(kata.out), h = Lines(hira.out);
    ASSERT_EQ(k.size(), 50u);
    for (std::size_t i = 0; i < k.size(); ++i) {
        // DecodeCodes gives the same codes for both scripts, so a difference here means that the
        // script option changed the choice of words and not only their spelling.
        EXPECT_EQ(DecodeCodes(k[i]), DecodeCodes(h[i]));  // the same words, written two ways
        std::string sk = Sjis(k[i]), sh = Sjis(h[i]);
        // Kana take two bytes each in Shift-JIS, so steps of two visit the lead bytes alone. Lead
        // byte 0x82 begins hiragana and 0x83 katakana, while the long-vowel mark begins with 0x81
        // and passes in both. The loop runs to the length of sk but also indexes sh, so the two
        // spellings must have the same byte length.
        for (std::size_t b = 0; b < sk.size(); b += 2) {
            EXPECT_NE(static_cast<unsigned char>(sk[b]), 0x82) << k[i];
            EXPECT_NE(static_cast<unsigned char>(sh[b]), 0x83) << h[i];
        }
    }
}

TEST(CliRandom, UsageErrors) {
    // Every one a usage error, a value out of its range too.
    const std::vector<std::string> cases[] = {
        {"random", "--seed"},         {"random", "--seed", "x"},  {"random", "--seed", "-1"},
        {"random", "--count", "x"},   {"random", "--count", "0"}, {"random", "--count=1000001"},
        {"random", "--bogus"},        {"random", "かか"},         {"random", "--katakana", "--hiragana"},
        {"random", "--katakana=yes"},
    };
    for (const auto& args : cases) {
        CliRun r = RunTool(args);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("pomuron-cli random: ", 0), 0u) << r.err;
        // The first newline must also be the last character, which makes the message exactly one
        // line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    CliRun help = RunTool({"random", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("Usage: pomuron-cli random", 0), 0u);
}

TEST(CliRomaji, EveryTextCommandConvertsFirst) {
    EXPECT_EQ(RunTool({"decode", "--romaji", "dokka-n"}).out, RunTool({"decode", "どっかーん"}).out);
    // Here --romaji stands after the text, while decode above has it before: its place among the
    // arguments does not matter.
    EXPECT_EQ(RunTool({"curves", "pyu-n", "--romaji", "--pitch", "70"}).out,
              RunTool({"curves", "ぴゅーん", "--pitch", "70"}).out);
    for (std::string seeded : {"render", "doc", "plot"}) {
        std::vector<std::string> options = {"--pitch", "30", "-o", "-"};
        // Render and plot get a fixed seed so that their two runs can match byte for byte. The doc
        // command is run without one.
        if (seeded != "doc")
            options.insert(options.end(), {"--seed", "4"});
        std::vector<std::string> romaji = {seeded, "--romaji", "GASHA-N"}, kana = {seeded, "ガシャーン"};
        romaji.insert(romaji.end(), options.begin(), options.end());
        kana.insert(kana.end(), options.begin(), options.end());
        CliRun fromRomaji = RunTool(romaji);
        ASSERT_EQ(fromRomaji.code, 0) << fromRomaji.err;
        EXPECT_EQ(fromRomaji.out, RunTool(kana).out) << seeded;
    }
    // Upper case gives katakana, and katakana is a different text from hiragana in a document.
    EXPECT_NE(RunTool({"doc", "--romaji", "pon", "-o", "-"}).out,
              RunTool({"doc", "--romaji", "PON", "-o", "-"}).out);
}

TEST(CliRomaji, InputThatCannotBeKanaIsAnErrorNamingThePlace) {
    TempFolder dir;
    const std::string out = dir.File("out");
    // Positions count characters from 1: in "kava" the v is the third. The k of "pik" begins a
    // syllable that never gets its vowel, hence "from character 3". The ど of the play case counts
    // as one character although it is three bytes long.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"decode", "--romaji", "kava"}, "'v' (character 3)"},
        {{"decode", "--romaji", "dokkaqn"}, "'q' (character 6)"},
        {{"curves", "--romaji", "ka!"}, "'!' (character 3)"},
        {{"render", "--romaji", "pik", "-o", out}, "'k' (from character 3)"},
        {{"doc", "--romaji", "do ka", "-o", out}, "' ' (character 3)"},
        {{"play", "--romaji", "どka"}, "'ど' (character 1)"},
        {{"plot", "--romaji", "kav", "-o", out}, "'v' (character 3)"},
    };
    for (const auto& [args, says] : cases) {
        CliRun r = RunTool(args);
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("romaji"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // Every case with -o shares this one path, so a single check after the loop covers them all.
    EXPECT_FALSE(std::filesystem::exists(out));
    // A document leaves no TEXT to convert, so the two options together are a usage error. The
    // path names no existing file either, and the code must still be 2, not the 1 of an unreadable
    // input.
    EXPECT_EQ(RunTool({"render", "--romaji", "--doc", out, "-o", out}).code, 2);
    EXPECT_NE(RunTool({"render", "--help"}).out.find("--romaji"), std::string::npos);
    EXPECT_NE(RunTool({"decode", "--help"}).out.find("--romaji"), std::string::npos);
}

// Bytes that are not UTF-8 are named as such, with or without --romaji: none is skipped or taken
// for a character of its own.
TEST(CliRomaji, BytesThatAreNotUtf8AreRefusedAsSuch) {
    // Offsets count bytes from 0, unlike the character positions above: "pi" fills offsets 0 and
    // 1, so the bad sequence starts at 2. The byte named is the first of its sequence even when a
    // later one spoils it, as in ED A0 80, where A0 may not follow ED.
    const std::pair<const char*, const char*> texts[] = {
        {"\x80pi", "the byte 0x80 at offset 0"},
        {"pi\xe3\x81", "the byte 0xE3 at offset 2"},          // cut off
        {"pi\xc0\xb0", "the byte 0xC0 at offset 2"},          // an overlong "0"
        {"pi\xed\xa0\x80", "the byte 0xED at offset 2"},      // a surrogate
        {"pi\xf4\x90\x80\x80", "the byte 0xF4 at offset 2"},  // past U+10FFFF
    };
    for (auto [text, says] : texts) {
        // The text is appended last, so in two of these commands it directly follows --romaji,
        // which must not take it as a value of its own.
        for (const std::vector<std::string>& command : {std::vector<std::string>{"decode", "--romaji"},
                                                        {"decode"},
                                                        {"render", "-o", "-", "--romaji"}}) {
            std::vector<std::string> args = command;
            args.push_back(text);
            CliRun r = RunTool(args);
            EXPECT_EQ(r.code, 1) << says << " " << args.size();
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(std::string(says) + " is not valid UTF-8"), std::string::npos) << r.err;
        }
    }
    // Four-byte characters are UTF-8: refused only as no kana.
    CliRun emoji = RunTool({"decode", "\xf0\x9f\x98\x80"});
    // Checks only what the message must not blame, since the sequence is well formed and the
    // encoding is not the reason for the refusal.
    EXPECT_EQ(emoji.err.find("UTF-8"), std::string::npos) << emoji.err;
}

}  // namespace
