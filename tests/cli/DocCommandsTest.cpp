/*
 * Checks the info, doc and play commands by their exit codes, output and error text. The fixture
 * gives each test its own temporary folder, where documents are either written directly and read
 * back by info, or written by doc and compared with the bytes StoreDocument gives. What play sends
 * to the audio output is compared with the samples render writes for the same options. Refused
 * command lines must end with 2, and bad texts, files or devices with 1. The last test runs the
 * built program through a shell, with an audio server that cannot be reached.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/WindowMessages.h"
#include "document/DocumentFile.h"
#include "support/CliRun.h"
#include "support/KanaText.h"
#include "support/SoundTestSupport.h"

using namespace soundtest;

namespace {

// Counts matches that do not overlap, since the search resumes after the whole match: "aa" occurs
// twice in "aaaa". The needle must not be empty, or the search would never move on.
std::size_t Occurrences(const std::string& hay, const std::string& needle) {
    std::size_t n = 0;
    for (auto at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size()))
        ++n;
    return n;
}

class CliDocTest : public ::testing::Test {
protected:
    TempFolder dir;
    // Members are initialised in the order they are declared, so dir must stay above path. This
    // only names a file; a test or a command has to create it.
    std::string path = dir.File("sound.pmr");
};

TEST_F(CliDocTest, InfoPrintsTheNineFieldsInTheRecordsOrder) {
    SynthSettings s = NewDocumentSettings();
    std::string text = Sjis("かか");
    std::memcpy(s.text, text.c_str(), text.size() + 1);
    // Every field gets a different value, so two fields swapped in the record or in the output
    // would show. The negative volume shows that the sign survives.
    s.lengthScale = 1, s.lengthMs = 2, s.lengthManual = 3, s.intonation = 4, s.pitch = 5, s.volume = -6;
    s.bitsIndex = 7, s.rateIndex = 8;
    Failure failure = WriteDocumentFile(path, s);
    ASSERT_FALSE(failure) << Describe(failure);
    CliRun r = RunTool({"info", path});
    EXPECT_EQ(r.code, 0) << r.err;
    // Indexes 7 and 8 stand for no known width or rate, so the derived lines say unknown and none.
    // info still succeeds, because it describes the record and does not render it.
    EXPECT_EQ(r.out,
              "lengthScale: 1\nlengthMs: 2\nlengthManual: 3\nintonation: 4\npitch: 5\nvolume: -6\n"
              "bitsIndex: 7\nrateIndex: 8\ntext: かか\n"
              "sampleWidth: unknown\nsampleRate: unknown\nsoundLength: none\n");
    EXPECT_EQ(r.err, "");
}

// A hostile document's text cannot reach the terminal as control sequences.
TEST_F(CliDocTest, InfoShowsTheTextsControlCharactersAsCodes) {
    // The first string is the raw text put into the document and the second is what info must
    // print. Kana come out readable, while each control or undecodable byte becomes a backslash,
    // an x and two capital hex digits.
    const std::pair<std::string, std::string> cases[] = {
        {Sjis("か") + "\x1b]0;owned\x07" + Sjis("き"), "か\\x1B]0;owned\\x07き"},
        {"\x1b[2J\x1b[H", "\\x1B[2J\\x1B[H"},
        {"\r\n\t\x7f", "\\x0D\\x0A\\x09\\x7F"},
        {"\x80\xa0", "\\x80\\xA0"},  // bytes that are not CP932 at all
    };
    for (const auto& [text, shown] : cases) {
        SynthSettings s = NewDocumentSettings();
        std::memcpy(s.text, text.c_str(), text.size() + 1);
        Failure failure = WriteDocumentFile(path, s);
        ASSERT_FALSE(failure) << Describe(failure);
        CliRun r = RunTool({"info", path});
        EXPECT_EQ(r.code, 0) << r.err;
        // The leading line break ties the label to the start of a line.
        auto line = r.out.find("\ntext: ");
        ASSERT_NE(line, std::string::npos) << r.out;
        // The piece starts after that line break and runs through the next one, so the comparison
        // covers the complete line. A raw line feed from the text would end it early and fail the
        // test.
        EXPECT_EQ(r.out.substr(line + 1, r.out.find('\n', line + 1) - line), "text: " + shown + "\n");
    }
}

TEST_F(CliDocTest, InfoRefusesForeignAndUnreadableFiles) {
    WriteWholeFile(path, {'p', 'm', 1, 0, 0, 0, 0});
    CliRun foreign = RunTool({"info", path});
    EXPECT_EQ(foreign.code, 1);
    EXPECT_EQ(foreign.out, "");
    EXPECT_NE(foreign.err.find(kUnexpectedFileFormat), std::string::npos) << foreign.err;

    CliRun missing = RunTool({"info", dir.File("missing.pmr")});
    EXPECT_EQ(missing.code, 1);
    // The reason is compared with the C library's own wording, so the test doesn't depend on how
    // the system phrases it.
    EXPECT_NE(missing.err.find(std::strerror(ENOENT)), std::string::npos) << missing.err;

    // No file, two files and an unknown option are all usage errors: info takes exactly one
    // document.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"info"}, {"info", path, path}, {"info", "--bogus", path}}) {
        CliRun r = RunTool(args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    CliRun help = RunTool({"info", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: pomuron-cli info"), std::string::npos);
}

TEST_F(CliDocTest, DocWritesWhatTheWindowWouldSave) {
    CliRun plain = RunTool({"doc", "かか", "-o", path});
    ASSERT_EQ(plain.code, 0) << plain.err;
    // The expected record is built from the defaults without the doc command, so the byte
    // comparison also covers the fields no option touches.
    SynthSettings expected = NewDocumentSettings();
    std::string text = Sjis("かか");
    std::memcpy(expected.text, text.c_str(), text.size() + 1);
    expected.lengthMs = 500;  // two kana of 4 x 50 + 50 ms
    EXPECT_EQ(ReadWholeFile(path), StoreDocument(expected));

    CliRun shaped = RunTool({"doc", "かきく", "--length-ms", "500", "--pitch", "20", "--intonation", "10",
                             "--volume", "30", "--bits", "8", "--rate", "22050", "-o", path});
    ASSERT_EQ(shaped.code, 0) << shaped.err;
    // The length is stored as a scale with 4 ms steps for each kana, so 500 ms cannot be met
    // exactly for three kana. Scale 29 gives 4 x 29 + 50 = 166 ms each, 498 in all; scale 30 would
    // give 510. The 8 bits and 22050 Hz are likewise stored as indexes 0 and 1.
    EXPECT_EQ(RunTool({"info", path}).out,
              "lengthScale: 29\nlengthMs: 498\nlengthManual: 0\nintonation: 10\npitch: 20\nvolume: 30\n"
              "bitsIndex: 0\nrateIndex: 1\ntext: かきく\n"
              "sampleWidth: 8 bits\nsampleRate: 22050 Hz\nsoundLength: 498 ms\n");

    CliRun stdoutDoc = RunTool({"doc", "かか", "-o", "-"});
    EXPECT_EQ(stdoutDoc.code, 0);
    auto bytes = StoreDocument(expected);
    EXPECT_EQ(stdoutDoc.out, std::string(bytes.begin(), bytes.end()));
}

TEST_F(CliDocTest, DocRefusesWhatItCannotWrite) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    std::string nowhere = dir.File("no/such/folder.pmr");
    // Code 2 marks a command line that is wrong in itself, including a volume of 101; code 1 marks
    // a text or a target file that fails.
    const Case cases[] = {
        {{"doc", "かか"}, 2},
        {{"doc", "かか", "--bogus", "-o", path}, 2},
        {{"doc", "かか", "-o"}, 2},
        {{"doc", "-o", path}, 2},
        {{"doc", "abc", "-o", path}, 1},
        {{"doc", "かか", "--volume", "101", "-o", path}, 2},
        {{"doc", "かか", "-o", nowhere}, 1},
    };
    for (const Case& c : cases) {
        CliRun r = RunTool(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // The folder started empty and no row may write, so even a refused command must leave no file,
    // and doc must not create missing folders.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(dir.File("no")));
    EXPECT_EQ(RunTool({"doc", "--help"}).code, 0);
}

TEST_F(CliDocTest, PlayPlaysTheRenderedSoundAndReturnsWhenItHasEnded) {
    std::string raw = dir.File("played.raw");
    UseDiskFile(raw);
    // Both commands get these same options. The fixed seed makes the two sounds equal byte for
    // byte, which the search at the end relies on.
    const std::vector<std::string> options = {"--length-scale", "0", "--rate", "22050", "--seed", "5"};
    std::vector<std::string> play = {"play", "かきく"};
    play.insert(play.end(), options.begin(), options.end());

    auto start = std::chrono::steady_clock::now();
    CliRun r = RunTool(play);
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(r.code, 0) << r.err;
    // Length scale 0 gives the shortest kana, 4 x 0 + 50 = 50 ms. A command that returned before
    // the sound had ended would take less than the 150 ms.
    EXPECT_GE(took, std::chrono::milliseconds(150));  // three kana of 50 ms

    std::string wav = dir.File("reference.wav");
    std::vector<std::string> render = {"render", "かきく", "-o", wav};
    render.insert(render.end(), options.begin(), options.end());
    ASSERT_EQ(RunTool(render).code, 0);
    auto image = ReadWholeFile(wav);
    // The first 44 bytes are the WAV header, which is not played. There must be samples after it,
    // or there would be nothing to search for.
    ASSERT_GT(image.size(), 44u);
    // The samples must appear in the played data as one unbroken run, and once only, so a gap, a
    // cut or a repeat fails.
    EXPECT_EQ(CountOccurrences(ReadWholeFile(raw), image.data() + 44, image.size() - 44), 1);
}

TEST_F(CliDocTest, PlayRefusesWhatItCannotPlay) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"play"}, 2},
        {{"play", "かか", "--bogus"}, 2},
        {{"play", "かか", "--seed", "x"}, 2},
        {{"play", "かか", "-o", path}, 2},
        {{"play", "abc"}, 1},
        {{"play", "--doc", dir.File("missing.pmr")}, 1},
    };
    for (const Case& c : cases) {
        CliRun r = RunTool(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_EQ(RunTool({"play", "--help"}).code, 0);
}

// The real binary, without a sound server: it renders, says once why nothing was heard, and fails.
TEST_F(CliDocTest, PlayWithoutADeviceSaysSoOnceAndFails) {
    std::string errFile = dir.File("err.txt");
    // The named server socket does not exist, so opening the device fails even on a machine with
    // working sound. Errors go to a file because std::system returns only the status.
    std::string command = "SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:/nonexistent/pomuron/native '" +
                          std::string(POMURON_CLI_PATH) + "' play かか --seed 1 >/dev/null 2>'" + errFile +
                          "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string err = ReadWholeText(errFile);
    EXPECT_EQ(Occurrences(err, "サウンドデバイスを開けません"), 1u) << err;
}

}  // namespace
