// vary and render --set: the sounds of a game's set from the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/SoundSet.h"
#include "support/CliRun.h"
#include "support/TempFolder.h"

namespace {

// Compared as a set, the folder's entries match in whatever order they are listed, and an extra or
// lacking file still fails the test.
std::set<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names = FolderEntries(folder);
    return {names.begin(), names.end()};
}

// The given link has seed 10, so its variations carry S11, S12 and S13. With --seed 4294967295 the
// first one's seed wraps at 32 bits to 0, and a link with seed 0 is written without an S part. Its
// other values, L60I55P59, are the same for the three source seeds tried here, so they follow the
// variation's number and not the seed.
TEST(VaryCommand, PrintsReproducibleVariationsWithTheSourceSeedPlusTheirNumber) {
    CliRun r = RunTool({"vary", "ぴょん.1S10", "--count", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "ぴょん.1L60I55P59S11\nぴょん.1L43I40P59S12\nぴょん.1L41I54P57S13\n");
    EXPECT_EQ(RunTool({"vary", "ぴょん.1S10", "--count", "3"}).out, r.out);
    // A given seed takes the link's place; without either the source's seed is 0.
    EXPECT_EQ(RunTool({"vary", "ぴょん.1S10", "--count", "1", "--seed", "4294967295"}).out,
              "ぴょん.1L60I55P59\n");
    // No S in the link means source seed 0, and 0 + 1 gives S1.
    EXPECT_EQ(RunTool({"vary", "ぴょん", "--count", "1"}).out, "ぴょん.1L60I55P59S1\n");
    // The first variations of a longer count are those of a shorter one.
    EXPECT_EQ(Lines(RunTool({"vary", "ぴょん.1S10", "--count", "50"}).out).size(), 50u);
    // Index 2 is the third variation, the same link as the last of the three above.
    EXPECT_EQ(Lines(RunTool({"vary", "ぴょん.1S10", "--count", "50"}).out)[2], "ぴょん.1L41I54P57S13");

    // Every variation is a sound the tool renders.
    for (const std::string& link : Lines(RunTool({"vary", "どかーん.1P20R11B8S5", "--count", "20"}).out)) {
        CliRun rendered = RunTool({"render", link, "-o", "-"});
        EXPECT_EQ(rendered.code, 0) << link << ": " << rendered.err;
    }
}

// The number is appended to the given name as "-1", "-2", and each output line must parse as a
// line of a set file, which is why the output goes straight into ReadSoundSet.
TEST(VaryCommand, NamedVariationsOfADocumentAreLinesOfASet) {
    TempFolder dir;
    const std::string doc = dir.File("jump.pmr");
    ASSERT_EQ(RunTool({"doc", "ぴょん", "--pitch", "70", "-o", doc}).code, 0);
    CliRun r = RunTool({"vary", "--doc", doc, "--count", "2", "--name", "跳ぶ"});
    ASSERT_EQ(r.code, 0) << r.err;
    SoundSet set;
    EXPECT_TRUE(ReadSoundSet(r.out, set).empty()) << r.out;
    // An ASSERT, because the lines are indexed below.
    ASSERT_EQ(SoundLines(set).size(), 2u);
    EXPECT_EQ(set.lines[0].name, "跳ぶ-1");
    EXPECT_EQ(set.lines[1].name, "跳ぶ-2");
    // The same variations as of the same sound given as a link.
    EXPECT_EQ(set.lines[0].link + "\n" + set.lines[1].link + "\n",
              RunTool({"vary", "ぴょん.1P70", "--count", "2"}).out);
}

// Arguments that the command does not accept end with code 2, a TEXT that it cannot read as a
// sound with code 1. The count is refused at 0 and at 10001. The two names are refused because
// they would break a set line: a leading # makes it a comment, and a tab ends the name.
TEST(VaryCommand, RefusesWhatCannotMakeVariations) {
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"vary", "ぴょん"}, 2},
        {{"vary", "ぴょん", "--count", "0"}, 2},
        {{"vary", "ぴょん", "--count", "10001"}, 2},
        {{"vary", "ぴょん", "--count", "x"}, 2},
        {{"vary", "--count", "3"}, 2},
        {{"vary", "ぴょん", "--count", "3", "--name", "#jump"}, 2},
        {{"vary", "ぴょん", "--count", "3", "--name", "a\tb"}, 2},
        {{"vary", "ぴょん", "--count", "3", "--frobnicate"}, 2},
        {{"vary", "abc", "--count", "3"}, 1},
        {{"vary", "ぴょん.7", "--count", "3"}, 1},
    };
    for (const auto& [args, code] : cases) {
        CliRun r = RunTool(args);
        EXPECT_EQ(r.code, code) << args.back() << ": " << r.err;
        EXPECT_EQ(r.out, "") << args.back();
        // rfind with position 0 matches only at the start, so the message has to begin with this
        // prefix.
        EXPECT_EQ(r.err.rfind("pomuron-cli vary: ", 0), 0u) << r.err;
    }
}

class RenderSet : public ::testing::Test {
protected:
    // Takes the bytes as they are, so that a test can choose its line ends and leave out the last
    // one.
    void Write(const std::string& bytes) {
        WriteWholeFile(set, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    TempFolder dir;
    // Both paths are built from dir, which therefore has to be declared before them. The fixture
    // creates neither the set file nor the output folder.
    std::string set = dir.File("game.pmrset");
    std::string out = dir.File("out");
};

// The set mixes a comment, an empty line, a line ending in CR LF and a last line without a line
// end. The slash in "coin/big" becomes an underscore, since a file name cannot hold it.
TEST_F(RenderSet, EachSoundGoesIntoAFileNamedAfterItAsItsLinkRenders) {
    Write(
        "# level 1\njump\tぴょん.1P70S1\n\ncoin/big\tちゃりーん.1R22B8S4294967295\r\nステップ\tたっ.1L40S2");
    CliRun r = RunTool({"render", "--set", set, "--out-dir", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"jump.wav", "coin_big.wav", "ステップ.wav"}));
    const std::pair<const char*, const char*> singles[] = {{"ぴょん.1P70S1", "jump.wav"},
                                                           {"ちゃりーん.1R22B8S4294967295", "coin_big.wav"},
                                                           {"たっ.1L40S2", "ステップ.wav"}};
    for (const auto& [link, file] : singles) {
        CliRun single = RunTool({"render", link, "-o", "-"});
        ASSERT_EQ(single.code, 0) << single.err;
        EXPECT_EQ(ReadWholeText(out + "/" + file), single.out) << file;
    }
    // Options apply to every sound, as to any link; a --seed takes the links' place.
    CliRun louder = RunTool({"render", "--set", set, "--out-dir", out, "--volume", "30", "--seed", "9"});
    ASSERT_EQ(louder.code, 0) << louder.err;
    // The single link has no S1, yet the bytes match, because --seed 9 replaces the seed on both
    // sides.
    EXPECT_EQ(ReadWholeText(out + "/jump.wav"),
              RunTool({"render", "ぴょん.1P70", "--volume", "30", "--seed", "9", "-o", "-"}).out);
}

TEST_F(RenderSet, MalformedLinesAreReportedByNumberAndTheRestIsWritten) {
    Write("a\tぽん.1\nno tab\n# fine\nb\tぽん.9\nc\tぴっ.1\n");
    CliRun r = RunTool({"render", "--set", set, "--out-dir", out});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("game.pmrset:2: no tab"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("game.pmrset:4: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2 malformed lines"), std::string::npos) << r.err;
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"a.wav", "c.wav"}));
}

TEST_F(RenderSet, AFailingSoundIsNamedAndTheOthersAreWritten) {
    // A link whose word Shift-JIS cannot hold reads as a link but makes no sound.
    Write("ok\tぽん.1\nemoji\t%F0%9F%98%80.1\n");
    // The second word is the percent-encoded UTF-8 of an emoji. The set is read without complaint,
    // and the failure comes only when that sound is rendered.
    CliRun r = RunTool({"render", "--set", set, "--out-dir", out});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("pomuron-cli render: emoji: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1 of 2 failed: emoji"), std::string::npos) << r.err;
    EXPECT_EQ(FilesIn(out), std::set<std::string>{"ok.wav"});
}

TEST_F(RenderSet, RefusesBeforeWritingAnything) {
    struct Case {
        const char* label;
        const char* bytes;  // nullptr: no set file
        std::vector<std::string> extra;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"two sounds, one file", "a/b\tぽん.1\na_b\tぴっ.1\n", {}, 2, "would both be written to a_b.wav"},
        {"no sound", "# only a comment\n\n", {}, 1, "holds no sound"},
        {"no file", nullptr, {}, 1, "cannot open"},
        {"no folder", "a\tぽん.1\n", {"-o", "x.wav"}, 2, "--out-dir"},
        {"a TEXT too", "a\tぽん.1\n", {"ぴっ"}, 2, "not both"},
    };
    for (const Case& c : cases) {
        // Each case starts without a folder and a set file, so nothing left by the one before can
        // satisfy or spoil its checks.
        std::filesystem::remove_all(out);
        std::filesystem::remove(set);
        if (c.bytes)
            Write(c.bytes);
        std::vector<std::string> args = {"render", "--set", set};
        // The case that brings its own -o goes without --out-dir, which is what its message has to
        // ask for.
        if (c.extra.empty() || c.extra[0] != "-o")
            args.insert(args.end(), {"--out-dir", out});
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        CliRun r = RunTool(args);
        EXPECT_EQ(r.code, c.code) << c.label << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.label << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(out + "/a.wav")) << c.label;
    }
}

}  // namespace
