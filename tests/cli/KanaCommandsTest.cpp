/*
 * Runs the command-line tool with given arguments and checks its exit code, standard output and
 * standard error. Code 0 is success, 1 a refused text or an output that fails, and 2 a wrong use
 * of the command. Most tests go through Cli or RunTool, which collect both streams; the test of a
 * failing output calls RunCli with streams of its own, because it needs a buffer that runs out of
 * room. The last tests check that control characters reach the terminal as visible codes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliSupport.h"
#include "support/CliRun.h"
#include "support/TempFolder.h"

namespace {

CliRun Cli(const std::vector<std::string>& args) {
    return RunTool(args);
}

TEST(CliDecode, PrintsTheCodesEndingWithTheEndMarker) {
    CliRun r = Cli({"decode", "ぎゅうにゅう"});
    EXPECT_EQ(r.code, 0);
    // Six characters give four codes and the end marker 1024: a kana with its small ゅ is one code,
    // and the 2 that appears twice is う. Katakana is accepted in the same way, as the next check
    // shows.
    EXPECT_EQ(r.out, "162 2 212 2 1024\n");
    EXPECT_EQ(Cli({"decode", "キャ"}).out, "150 1024\n");
}

TEST(CliDecode, ARefusedTextNamesTheCharacterOnOneLine) {
    // Each text with the form in which the message must name the refused character. Kana and ASCII
    // signs stand in quotes, while an emoji and a newline are given as code points.
    const std::pair<const char*, const char*> cases[] = {
        {"かヴ", "\"ヴ\""}, {"か!", "\"!\""}, {"か😀", "U+1F600"}, {"か\n", "U+000A"}, {"ゐ", "\"ゐ\""}};
    for (auto [text, named] : cases) {
        CliRun r = Cli({"decode", text});
        EXPECT_EQ(r.code, 1) << text;
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
        // The first newline is also the last byte, so the message is exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST(CliCurves, PrintsTenThousandPointsAsCsv) {
    CliRun r = Cli({"curves", "かい"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "index,pitch,amplitude,waveform,onset");
    std::getline(lines, line);
    EXPECT_EQ(line, "0,1320,1,11,1");
    // Starts at 1 because the row of index 0 has been read above. The count thus runs one ahead of
    // the index, and row 9999 is met when it reaches 10000.
    int count = 1;
    while (std::getline(lines, line)) {
        ++count;
        if (count == 10000) {
            EXPECT_EQ(line, "9999,1980,1,11,0");
        }
    }
    EXPECT_EQ(count, 10000);
}

TEST(CliCurves, FactorsReachThePitchCurve) {
    CliRun r = Cli({"curves", "い", "--pitch", "100", "--intonation", "0"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The leading newline ties the match to the start of a row, so that a row whose index merely
    // ends in 0 cannot satisfy it.
    EXPECT_NE(r.out.find("\n0,1205.9999999999998,1,1,1\n"), std::string::npos);
}

TEST(CliUsage, ErrorsAndHelp) {
    EXPECT_EQ(Cli({}).code, 2);
    EXPECT_EQ(Cli({"--help"}).code, 0);
    EXPECT_EQ(Cli({"frobnicate"}).code, 2);
    for (const char* command : {"decode", "curves"}) {
        CliRun help = Cli({command, "--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_NE(help.out.find("Usage: pomuron-cli"), std::string::npos);
        EXPECT_EQ(Cli({command, "か", "--bogus"}).code, 2);
        EXPECT_EQ(Cli({command}).code, 2);
    }
    EXPECT_EQ(Cli({"curves", "か", "--pitch"}).code, 2);
    EXPECT_EQ(Cli({"curves", "か", "--pitch", "x"}).code, 2);
    // One past the top of the range; the test above uses 100 as a good value.
    EXPECT_EQ(Cli({"curves", "か", "--pitch", "101"}).code, 2);
    EXPECT_EQ(Cli({"curves", "漢"}).code, 1);
    // An empty text was given and is refused as a text, with code 1. Leaving the argument out, as
    // in the loop above, is a usage error with code 2.
    EXPECT_EQ(Cli({"decode", ""}).code, 1);
}

// Takes the first room bytes, then fails as a full disk does.
class FullAfter : public std::streambuf {
public:
    explicit FullAfter(std::size_t bytes) : room(bytes) {}

protected:
    // The class sets no put area, so every character written arrives here. Returning eof makes the
    // stream set its bad bit, which is how the writer can learn of the failure. A call with eof
    // itself brings no character, so it succeeds and uses no room.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (room == 0)
            return traits_type::eof();
        --room;
        return c;
    }

private:
    std::size_t room;
};

TEST(CliOutput, AStandardOutputThatFailsIsAFailureOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::size_t room;
        const char* who;
    };
    // Room 0 fails at the first byte; the larger rooms fail after part of the output has gone out.
    // The name in front of the message is the command's, or the bare program name for the options
    // that belong to no command.
    const Case cases[] = {
        {{"decode", "かか"}, 0, "pomuron-cli decode"},
        {{"curves", "かか"}, 0, "pomuron-cli curves"},
        {{"curves", "かか"}, 100000, "pomuron-cli curves"},  // part-way through the points
        {{"--help"}, 0, "pomuron-cli"},
        {{"--help"}, 200, "pomuron-cli"},
        {{"--version"}, 0, "pomuron-cli"},
        {{"decode", "--help"}, 0, "pomuron-cli decode"},
        {{"info", "--help"}, 0, "pomuron-cli info"},
        {{"play", "--help"}, 0, "pomuron-cli play"},
    };
    for (const Case& c : cases) {
        FullAfter full(c.room);
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(RunCli(c.args, out, err), 1) << c.who << " with room for " << c.room;
        // The whole of standard error is compared, so a second message, or one for each failed
        // write, would fail here.
        EXPECT_EQ(err.str(), std::string(c.who) + ": cannot write to standard output\n");
    }
    // A usage error keeps its own code and its one line.
    FullAfter full(0);
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(RunCli({"decode"}, out, err), 2);
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
}

TEST(CliOutput, ControlCharactersAreShownAsCodes) {
    // A C1 control is shown by its code point, so the two bytes C2 85 become one \x85. Bytes that
    // are not UTF-8 are shown one by one with their own values.
    const std::pair<const char*, const char*> cases[] = {
        {"ぴゅーん", "ぴゅーん"},
        {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {"a\tb\r\n", "a\\x09b\\x0D\\x0A"},
        {"\x7f\x1f ~", "\\x7F\\x1F ~"},
        {"\xc2\x85\xc2\x9b[2J", "\\x85\\x9B[2J"},  // C1, as UTF-8
        {"\xc2\xa0\xc3\x80", "\xc2\xa0\xc3\x80"},  // no-break space and À are text
        {"a\x9b"
         "2J\xe3\x81",
         "a\\x9B2J\\xE3\\x81"},  // bytes that are not UTF-8: a raw CSI, a cut-off kana
    };
    for (auto [text, shown] : cases)
        EXPECT_EQ(cli::ShowControlCharacters(text), shown) << text;
}

// Whatever the user gave and a message repeats (a text, a file's name, an option, a value) reaches
// the terminal with its control characters as codes: no escape sequence, no bell.
TEST(CliOutput, MessagesShowTheControlCharactersOfWhatTheyRepeat) {
    TempFolder dir;
    // The literal is split because a hex escape runs on over every hex digit that follows:
    // unsplit, the 2 would become part of \x9b.
    const std::string hostile =
        "a\x1b]0;owned\x07\x9b"
        "2J";
    // The folder in the middle of this path does not exist, so neither reading nor writing the
    // file can succeed and the message has to name it.
    const std::string missing = dir.File(hostile + "/x.pmr");
    const std::vector<std::string> cases[] = {
        {"render", hostile, "か", "--out-dir", dir.File("out")},
        {"doc", hostile, "--doc", missing, "--out-dir", dir.File("out")},
        {"render", "--doc", missing, "-o", dir.File("x.wav")},
        {"doc", "か", "-o", missing},
        {"decode", "--" + hostile},
        {"curves", "--" + hostile, "か"},
        {"info", "--" + hostile},
        {"info", missing},
        {"render", "か", "--pitch", hostile, "-o", "-"},
        {"plot", "か", "--size", hostile, "-o", "-"},
        {"random", hostile},
        {hostile},
    };
    for (const auto& args : cases) {
        CliRun r = RunTool(args);
        EXPECT_NE(r.code, 0) << args[0];
        ASSERT_FALSE(r.err.empty()) << args[0];
        std::istringstream lines(r.err);
        // A line that the conversion leaves unchanged holds no control characters. The newlines
        // between lines are taken off by getline first.
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(cli::ShowControlCharacters(line), line) << args[0];
        // Dropping the characters would pass the check above, so the visible codes themselves must
        // be there too.
        EXPECT_NE(r.err.find("\\x1B]0;owned\\x07\\x9B2J"), std::string::npos) << r.err;
    }
}

}  // namespace
