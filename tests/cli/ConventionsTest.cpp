// The argument conventions every command follows: --name=value, "--", "-" for standard input,
// out-of-range values as usage errors, and --version.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "PomuronVersion.h"
#include "base/WindowMessages.h"
#include "cli/CliSupport.h"
#include "document/DocumentFile.h"
#include "support/CliRun.h"
#include "support/KanaText.h"
#include "support/TempFolder.h"

namespace {

// Builds a document in memory and returns its bytes as a string, the type RunToolWithInput takes
// and CliRun's output can be compared with. The settings start from NewDocumentSettings, so only
// text, length and pitch are set here, and two calls that differ only in pitch give documents that
// differ only there.
std::string Document(const char* utf8, int pitch) {
    SynthSettings s = NewDocumentSettings();
    std::string text = Sjis(utf8);
    // The extra byte copies the terminating zero. Nothing here checks the length, so the converted
    // text and its zero must fit in s.text.
    std::memcpy(s.text, text.c_str(), text.size() + 1);
    // 250 ms for each kana. The callers pass the two kana ぽん, so the document holds 500 ms; a text
    // with another number of kana would need another factor.
    s.lengthMs = 250 * 2;
    s.pitch = pitch;
    std::vector<std::uint8_t> bytes = StoreDocument(s);
    // Copying by iterators keeps zero bytes inside the record, where building the string from a
    // char pointer would stop at the first.
    return std::string(bytes.begin(), bytes.end());
}

TEST(CliConventions, AnOptionsValueMayFollowAnEqualsSign) {
    TempFolder dir;
    std::string doc = dir.File("in.pmr");
    std::string bytes = Document("ぽん", 70);
    WriteWholeFile(doc, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // Row k here and row k of joined are the same command, so both tables must keep the same order
    // and values. The rows that make or draw a sound fix --seed so that two runs can be compared
    // byte for byte; doc and curves have none, and doc refuses that option.
    const std::vector<std::string> spaced[] = {
        {"render", "かきく", "--pitch", "20", "--rate", "22050", "--seed", "3", "-o", "-"},
        {"render", "--doc", doc, "--length-ms", "300", "--seed", "3", "-o", "-"},
        {"doc", "かきく", "--volume", "40", "--bits", "8", "-o", "-"},
        {"curves", "かい", "--intonation", "80"},
        {"plot", "かきく", "--pitch", "20", "--size", "300x100", "--seed", "3", "-o", "-"},
    };
    // Only the long options are joined. The short -o keeps its separate value in both tables.
    const std::vector<std::string> joined[] = {
        {"render", "かきく", "--pitch=20", "--rate=22050", "--seed=3", "-o", "-"},
        {"render", "--doc=" + doc, "--length-ms=300", "--seed=3", "-o", "-"},
        {"doc", "かきく", "--volume=40", "--bits=8", "-o", "-"},
        {"curves", "かい", "--intonation=80"},
        {"plot", "かきく", "--pitch=20", "--size=300x100", "--seed=3", "-o", "-"},
    };
    for (std::size_t k = 0; k < std::size(spaced); ++k) {
        CliRun a = RunTool(spaced[k]);
        CliRun b = RunTool(joined[k]);
        // The spaced form is the yardstick, so the test stops if it fails; comparing the joined
        // form with a failed run would prove nothing.
        ASSERT_EQ(a.code, 0) << a.err;
        EXPECT_EQ(b.code, 0) << b.err;
        EXPECT_EQ(a.out, b.out) << k;
        // Two empty outputs would also be equal, so the yardstick must have written something.
        EXPECT_FALSE(a.out.empty());
    }
    // A value may itself hold '=' or be empty; a flag refuses one.
    EXPECT_EQ(RunTool({"render", "か", "--pitch=", "-o", "-"}).code, 2);
    // The error must say that the flag takes no value. Exit code 2 alone would also fit an unknown
    // option.
    CliRun flag = RunTool({"render", "か", "--trace=yes", "-o", "-"});
    EXPECT_EQ(flag.code, 2);
    EXPECT_NE(flag.err.find("--trace takes no value"), std::string::npos) << flag.err;
    // --help is a flag like any other.
    for (const char* command :
         {"decode", "curves", "render", "doc", "info", "play", "plot", "random", "link", "vary"}) {
        // Even a refused --help must print no usage text, so standard output stays empty and the
        // only line is the error.
        CliRun help = RunTool({command, "--help=1"});
        EXPECT_EQ(help.code, 2) << command;
        EXPECT_EQ(help.out, "") << command;
        EXPECT_EQ(help.err, "pomuron-cli " + std::string(command) + ": --help takes no value\n");
    }
}

// Every command reads its arguments through one table; the messages name the command, the option
// and what it takes, as they always have (decode and curves without "(see --help)").
TEST(CliConventions, UsageErrorsNameTheCommandTheOptionAndWhatItTakes) {
    // Each row pairs the arguments with the whole of standard error, not a part of it, so a second
    // message or a changed word fails. Numeric limits are tried just outside the range, such as
    // 101 for a maximum of 100 and 0 for a minimum of 1. The row with an escape character shows
    // that an option's name is printed with control characters as codes.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"decode", "--bogus"}, "pomuron-cli decode: unknown option '--bogus'\n"},
        {{"curves", "か", "-x"}, "pomuron-cli curves: unknown option '-x'\n"},
        {{"info", "--bogus=1"}, "pomuron-cli info: unknown option '--bogus' (see --help)\n"},
        {{"render", "か", "--\x1b[2J"}, "pomuron-cli render: unknown option '--\\x1B[2J' (see --help)\n"},
        {{"doc", "か", "--seed", "1", "-o", "-"}, "pomuron-cli doc: unknown option '--seed' (see --help)\n"},
        {{"random", "x"}, "pomuron-cli random: unexpected argument 'x' (see --help)\n"},
        {{"doc", "か", "-o"}, "pomuron-cli doc: -o needs a value\n"},
        {{"vary", "か", "--count"}, "pomuron-cli vary: --count needs a value\n"},
        {{"decode", "か", "--json=1"}, "pomuron-cli decode: --json takes no value\n"},
        {{"random", "--katakana=yes"}, "pomuron-cli random: --katakana takes no value\n"},
        {{"play", "か", "--pitch", "x"}, "pomuron-cli play: --pitch needs a whole number, not 'x'\n"},
        {{"curves", "か", "--intonation=101"},
         "pomuron-cli curves: --intonation must be between 0 and 100, not 101\n"},
        {{"random", "--count", "0"}, "pomuron-cli random: --count must be between 1 and 1000000, not 0\n"},
        {{"vary", "か", "--count", "10001"},
         "pomuron-cli vary: --count must be between 1 and 10000, not 10001\n"},
        {{"link", "か", "--seed", "-1"},
         "pomuron-cli link: --seed needs a whole number from 0 to 4294967295, not '-1'\n"},
        {{"plot", "か", "--size", "10x10", "-o", "-"},
         "pomuron-cli plot: --size needs WIDTHxHEIGHT in pixels, each from 64 to 10000, such as 800x300, "
         "not '10x10'\n"},
        {{"render", "か", "--loudness", "1"},
         "pomuron-cli render: --loudness must be a number from -70 to 0 (LUFS), not '1'\n"},
        {{"render", "--format", "mp3"}, "pomuron-cli render: --format must be wav, flac or ogg, not 'mp3'\n"},
        {{"render", "--set", "a", "--set", "b"}, "pomuron-cli render: give one --set FILE.pmrset\n"},
        {{"random", "--hiragana", "--katakana"},
         "pomuron-cli random: give either --katakana or --hiragana, not both\n"},
        {{"vary", "か", "--count", "3", "--name", "#x"},
         "pomuron-cli vary: --name '#x': a name may not begin with '#', which begins a comment\n"},
        // A value is checked as it is read, before a later --help or unknown option...
        {{"random", "--count", "0", "--help"},
         "pomuron-cli random: --count must be between 1 and 1000000, not 0\n"},
        {{"plot", "か", "--size", "1x1", "--bogus"},
         "pomuron-cli plot: --size needs WIDTHxHEIGHT in pixels, each from 64 to 10000, such as 800x300, "
         "not '1x1'\n"},
        // ...but the sound's ranges only with the sound, after the command's own checks.
        {{"render", "か", "--pitch", "700"},
         "pomuron-cli render: expected -o OUT.wav or --out-dir DIR (see --help)\n"},
    };
    // The failure text uses args[0] and args[1], so every row needs at least two arguments.
    for (const auto& [args, said] : cases) {
        CliRun r = RunTool(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << args[1];
        EXPECT_EQ(r.err, said);
        EXPECT_EQ(r.out, "");
    }
    // The same pitch of 700 does no harm here, because --help is answered before the sound's
    // ranges are checked. By contrast, --count 0 in the table is refused although --help follows
    // it, since that value is checked while it is read.
    CliRun help = RunTool({"render", "か", "--pitch", "700", "--help"});
    EXPECT_EQ(help.code, 0) << help.err;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(help.out.rfind("Usage: pomuron-cli render ", 0), 0u);
}

// Covers both sides of the marker: options before it still count, and what follows is an operand
// even if it begins with a dash.
TEST(CliConventions, DoubleDashEndsTheOptions) {
    CliRun plain = RunTool({"decode", "--", "ぽん"});
    EXPECT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.out, "144 302 1024\n");
    // After "--" even --help is a TEXT, refused as one.
    CliRun help = RunTool({"decode", "--", "--help"});
    // The code is 1 and not 2: the command line itself is well formed, and it is the text that
    // cannot become a sound. The message names the first character that fails, the dash.
    EXPECT_EQ(help.code, 1);
    EXPECT_NE(help.err.find("\"-\" is not a kana Pomuron can sound"), std::string::npos) << help.err;
    EXPECT_EQ(RunTool({"render", "--seed", "1", "-o", "-", "--", "か"}).code, 0);
    EXPECT_EQ(RunTool({"render", "--", "か", "-o", "-"}).code, 2);  // -o is an operand there
}

TEST(CliConventions, DashReadsTheTextOrTheDocumentFromStandardInput) {
    // The typed text gives the reference sound. Seed 4 is repeated in the piped runs, so any
    // difference in the output must come from how the text was read.
    CliRun typed = RunTool({"render", "かきく", "--seed", "4", "-o", "-"});
    ASSERT_EQ(typed.code, 0) << typed.err;
    // One line ending, LF or CRLF, is dropped from the input, and a missing one is accepted. If
    // the CR stayed in the text, the last input would not give the same sound.
    for (const char* input : {"かきく\n", "かきく", "かきく\r\n"}) {
        CliRun piped = RunToolWithInput(input, {"render", "-", "--seed", "4", "-o", "-"});
        EXPECT_EQ(piped.code, 0) << piped.err;
        EXPECT_EQ(piped.out, typed.out) << input;
    }
    EXPECT_EQ(RunToolWithInput("ぽん\n", {"decode", "-"}).out, "144 302 1024\n");
    EXPECT_EQ(RunToolWithInput("かい\n", {"curves", "-"}).out, RunTool({"curves", "かい"}).out);

    std::string doc = Document("ぽん", 70);
    CliRun info = RunToolWithInput(doc, {"info", "-"});
    EXPECT_EQ(info.code, 0) << info.err;
    EXPECT_NE(info.out.find("pitch: 70\n"), std::string::npos) << info.out;
    // The option overrides the pitch of 70 stored in the piped document and leaves the rest alone,
    // so the result must equal a document built with pitch 10 from the start.
    CliRun fromDoc = RunToolWithInput(doc, {"doc", "--doc", "-", "--pitch", "10", "-o", "-"});
    ASSERT_EQ(fromDoc.code, 0) << fromDoc.err;
    EXPECT_EQ(fromDoc.out, Document("ぽん", 10));

    struct Case {
        const char* input;
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    // Bad content on standard input ends with code 1, unlike a bad command line, which ends with
    // 2. A second line is refused and not ignored, for a sound and for decode alike.
    const Case refused[] = {
        {"か\nき\n", {"render", "-", "-o", "-"}, 1, "one line"},
        {"", {"render", "-", "-o", "-"}, 1, "empty"},
        {"not a document", {"render", "--doc", "-", "-o", "-"}, 1, kUnexpectedFileFormat},
        {"not a document", {"info", "-"}, 1, kUnexpectedFileFormat},
        {"か\nき\n", {"decode", "-"}, 1, "one line"},
    };
    for (const Case& c : refused) {
        CliRun r = RunToolWithInput(c.input, c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The first line break must be the last character, so the error is exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CliConventions, AValueOutOfRangeIsAUsageErrorThatNamesTheRange) {
    // Only the part of the message that states the range is given. The length limits depend on the
    // text: a kana lasts from 50 to 450 ms, so the two kana かか allow 100 to 900 and 90 is too
    // short.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"render", "か", "--pitch", "700", "-o", "-"}, "--pitch must be between 0 and 100, not 700"},
        {{"render", "か", "--rate", "48000", "-o", "-"}, "--rate must be 11025, 22050 or 44100, not 48000"},
        {{"play", "か", "--volume=-5"}, "--volume must be between 0 and 100"},
        {{"doc", "か", "--bits", "24", "-o", "-"}, "--bits must be 8 or 16"},
        {{"doc", "かか", "--length-ms", "90", "-o", "-"}, "between 100 and 900, not 90 for 2 kana"},
        {{"curves", "か", "--pitch", "700"}, "--pitch must be between 0 and 100, not 700"},
    };
    for (const auto& [args, says] : cases) {
        CliRun r = RunTool(args);
        EXPECT_EQ(r.code, 2) << r.err;
        // The range error must begin with the command's own name, taken from the row, whichever
        // command reads the option.
        EXPECT_EQ(r.err.rfind("pomuron-cli " + args[0] + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// Where the window has a fixed Japanese message for the same failure, the tool's English is
// followed by it in parentheses.
TEST(CliConventions, TheWindowsMessageFollowsTheEnglish) {
    TempFolder dir;
    std::string foreign = dir.File("foreign.pmr");
    WriteWholeFile(foreign, {'n', 'o', 't'});
    // This document is well formed but asks for a sample width that does not exist. It therefore
    // passes the format check and fails only when rendered, which gives a different message from
    // the foreign file above.
    SynthSettings hostile = NewDocumentSettings();
    std::string text = Sjis("か");
    std::memcpy(hostile.text, text.c_str(), text.size() + 1);
    hostile.lengthMs = 250;
    hostile.bitsIndex = 5;
    std::vector<std::uint8_t> bytes = StoreDocument(hostile);
    std::string refused = dir.File("refused.pmr");
    WriteWholeFile(refused, bytes);
    // The expected texts are strings and not literals because the temporary folder's path is part
    // of them. Where the window's message names the file, the path must appear twice, once in each
    // language. The folder none is never created, so writing into it fails with the system's own
    // reason.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"info", foreign},
         "pomuron-cli info: " + foreign + ": not a Pomuron document (予期しないﾌｧｲﾙ形式です。)\n"},
        {{"render", "かa", "-o", "-"},
         "pomuron-cli render: the text cannot be made into a sound: \"a\" is not a kana Pomuron can sound "
         "(擬音を作成できない文字列です)\n"},
        {{"decode", "か!"},
         "pomuron-cli decode: the text cannot be made into a sound: \"!\" is not a kana Pomuron can sound "
         "(擬音を作成できない文字列です)\n"},
        {{"render", "--doc", refused, "-o", "-"},
         "pomuron-cli render: cannot render this sound: unsupported sample width of 0 bytes (only 8 or 16 "
         "bits) "
         "(この設定では擬音を作成できません)\n"},
        {{"render", "か", "-o", dir.File("none/x.wav")},
         "pomuron-cli render: cannot create " + dir.File("none/x.wav") +
             ": No such file or directory (Waveファイルを作成できません)\n"},
        {{"doc", "か", "-o", dir.File("none/x.pmr")},
         "pomuron-cli doc: cannot create " + dir.File("none/x.pmr") + ": No such file or directory (ﾌｧｲﾙ " +
             dir.File("none/x.pmr") + " を保存できません。)\n"},
        {{"info", dir.File("missing.pmr")},
         "pomuron-cli info: cannot open " + dir.File("missing.pmr") + ": No such file or directory (ﾌｧｲﾙ " +
             dir.File("missing.pmr") + " を開けません。)\n"},
        {{"render", "--doc", dir.File("missing.pmr"), "-o", "-"},
         "pomuron-cli render: cannot open " + dir.File("missing.pmr") + ": No such file or directory (ﾌｧｲﾙ " +
             dir.File("missing.pmr") + " を開けません。)\n"},
    };
    for (const auto& [args, said] : cases) {
        CliRun r = RunTool(args);
        // Each of these is a failure of a file or its content, so the code is 1 throughout.
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, said);
    }
}

TEST(CliConventions, VersionIsTheProjectsVersion) {
    CliRun r = RunTool({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, std::string("pomuron-cli ") + POMURON_VERSION + "\n");
    // The comparison above would hold for whatever text the macro has, so this also requires it to
    // look like a dotted version.
    EXPECT_NE(std::string(POMURON_VERSION).find('.'), std::string::npos);

    // The real binary, with the text on a pipe.
    std::string command = "echo ぽん | '" + std::string(POMURON_CLI_PATH) + "' decode -";
    // The shell reports the status of the last command in a pipeline, so what pclose returns is
    // the tool's result and not that of echo.
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    // pclose waits for the shell to end and returns a wait status, not a plain exit code, which is
    // why the last check takes it apart with the wait macros.
    int status = ::pclose(pipe);
    EXPECT_STREQ(line, "144 302 1024\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
