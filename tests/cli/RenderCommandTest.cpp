/*
 * Checks the render command from its arguments down to the bytes of the WAVE image. Most tests
 * call RunTool, write out.wav into the fixture's temporary folder and read it back. Where a whole
 * sound matters, Record builds the settings, and Expected renders them with the engine directly to
 * give the bytes to compare. Other checks read single header fields by their offset. Tests that
 * compare two renders byte for byte fix the seed on both sides.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/WindowMessages.h"
#include "document/DocumentFile.h"
#include "document/RenderSettings.h"
#include "document/SynthSettings.h"
#include "engine/RenderPipeline.h"
#include "support/CliErrors.h"
#include "support/CliRun.h"
#include "support/KanaText.h"
#include "support/OutputCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class RenderCommand : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return temp.File(name); }
    static std::vector<std::uint8_t> Read(const std::string& path) { return ReadWholeFile(path); }

    // Renders with the given arguments (after "render") into out.wav.
    CliRun Render(std::vector<std::string> args) {
        // The command goes first and the output last, so callers pass only the text and its
        // options. A test that needs another -o calls RunTool itself.
        args.insert(args.begin(), "render");
        args.push_back("-o");
        args.push_back(Path("out.wav"));
        return RunTool(args);
    }

    // Saves the record under a fixed name and returns its path, so repeated calls within one test
    // aim at the same file. A failed write is reported as a test failure, but the path is still
    // returned and the test goes on.
    std::string WriteDocument(const SynthSettings& s) {
        std::string path = Path("doc.pmr");
        Failure failure = WriteDocumentFile(path, s);
        EXPECT_FALSE(failure) << Describe(failure);
        return path;
    }

    TempFolder temp;
    // Initialised from temp, so it must stay declared below it: members are built in the order of
    // their declaration.
    const fs::path folder{temp.Path()};
};

// Joins four bytes, lowest first, as WAVE headers store their numbers: 44 AC 00 00 gives 0xAC44,
// which is 44100. The top byte is made unsigned before its shift, because 128 or more shifted by
// 24 does not fit a signed 32-bit int. All of at to at + 3 must lie inside b.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16)) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// What the window would render for this record: the engine's own answer to compare with.
std::vector<std::uint8_t> Expected(const SynthSettings& s, std::uint32_t seed) {
    // The image is copied into a vector of its own, so the result does not depend on wave, which
    // ends with this function.
    WaveBuffer wave;
    EXPECT_EQ(RenderSound(MakeRenderParams(s, seed), wave).status, RenderStatus::Complete);
    return std::vector<std::uint8_t>(wave.Image(), wave.Image() + wave.ImageSize());
}

SynthSettings Record(const char* utf8, int lengthMs) {
    SynthSettings s = NewDocumentSettings();
    std::string text = Sjis(utf8);
    std::memcpy(s.text, text.c_str(), text.size() + 1);
    s.lengthMs = lengthMs;
    return s;
}

TEST_F(RenderCommand, DefaultsAreTheNewDocumentValues) {
    CliRun r = Render({"かきく", "--seed", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    // 50 per kana scale: 250 ms each, 16-bit 44100 Hz, volume 100, pitch and intonation 50.
    EXPECT_EQ(Read(Path("out.wav")), Expected(Record("かきく", 750), 1));
}

TEST_F(RenderCommand, OptionsGoThroughTheDocumentRules) {
    struct Case {
        std::vector<std::string> options;
        int rateHz, bits, samples;
    };
    // The sample count is the rate times the length, rounded down. Three kana at the default 250
    // ms make 750 ms, so 11025 Hz gives 8268.75 and therefore 8268, and 22050 Hz gives 16537.5 and
    // therefore 16537.
    const Case cases[] = {
        {{}, 44100, 16, 33075},
        {{"--rate", "11025", "--bits", "8"}, 11025, 8, 8268},
        {{"--rate", "22050"}, 22050, 16, 16537},
        {{"--length-scale", "0"}, 44100, 16, 6615},     // 50 ms a kana
        {{"--length-scale", "100"}, 44100, 16, 59535},  // 450 ms a kana
        {{"--length-ms", "500"}, 44100, 16, 21961},     // 498 ms: three whole kana of 166 ms
        {{"--length-ms", "150"}, 44100, 16, 6615},
        {{"--length-ms", "1350"}, 44100, 16, 59535},
        {{"--volume", "0", "--pitch", "0", "--intonation", "100"}, 44100, 16, 33075},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"かきく", "--seed", "9"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun r = Render(args);
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::uint8_t> wav = Read(Path("out.wav"));
        ASSERT_GE(wav.size(), 44u);
        // In the 44-byte header the rate stands at offset 24, the sample width at 34 and the size
        // of the sound data at 40. That size is in bytes, so 33075 samples of 16 bits must read as
        // 66150.
        EXPECT_EQ(Le32(wav, 24), static_cast<std::uint32_t>(c.rateHz));
        EXPECT_EQ(wav[34], c.bits);
        EXPECT_EQ(Le32(wav, 40), static_cast<std::uint32_t>(c.samples * c.bits / 8)) << c.options.size();
    }
    // Volume 0 is silence of full length.
    std::vector<std::uint8_t> silent = Read(Path("out.wav"));
    // The file still holds the last case of the table, so the case with volume 0 must stay last.
    // At 16 bits silence is zero in both bytes of a sample, hence the plain test for 0 from the
    // end of the header on.
    for (std::size_t k = 44; k < silent.size(); ++k)
        ASSERT_EQ(silent[k], 0) << k;
}

TEST_F(RenderCommand, ASeedReproducesTheBytesAndStandardOutputCarriesThem) {
    ASSERT_EQ(Render({"さざしゃ", "--seed", "42"}).code, 0);
    std::vector<std::uint8_t> first = Read(Path("out.wav"));
    ASSERT_EQ(Render({"さざしゃ", "--seed", "42"}).code, 0);
    EXPECT_EQ(Read(Path("out.wav")), first);
    ASSERT_EQ(Render({"さざしゃ", "--seed", "43"}).code, 0);
    EXPECT_NE(Read(Path("out.wav")), first);

    CliRun piped = RunTool({"render", "さざしゃ", "--seed", "42", "-o", "-"});
    ASSERT_EQ(piped.code, 0) << piped.err;
    // The captured text is made of chars, which may be negative. Building a byte vector from it
    // turns each back into the byte value that was written, so it can be compared with the file.
    EXPECT_EQ(std::vector<std::uint8_t>(piped.out.begin(), piped.out.end()), first);
    EXPECT_EQ(piped.err, "");
}

TEST_F(RenderCommand, TheLongestTextTheBoxTakes) {
    // Each か takes two bytes in Shift-JIS, so 40 of them fill the 80 that the message below names,
    // and one more goes over. The limit does not count UTF-8 bytes, of which these 40 kana have
    // 120.
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += "か";
    CliRun r = Render({forty});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Le32(Read(Path("out.wav")), 40), 2u * 441000);  // 40 x 250 ms
    CliRun tooLong = Render({forty + "か"});
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_NE(tooLong.err.find("at most 80"), std::string::npos) << tooLong.err;
}

TEST_F(RenderCommand, ARejectionPartWayRendersWithAWarning) {
    CliRun r = Render({"ーか"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("warning"), std::string::npos) << r.err;
    std::vector<std::uint8_t> wav = Read(Path("out.wav"));
    // At 44100 Hz, 22050 samples are half a second, or 250 ms for each of the two characters. The
    // text keeps its full length although all of it comes out silent.
    ASSERT_EQ(wav.size(), 44u + 2 * 22050);
    for (std::size_t k = 44; k < wav.size(); ++k)
        ASSERT_EQ(wav[k], 0) << k;
    // A mark that follows a kana is ordinary text and gives no warning, even in the middle of a
    // word.
    EXPECT_EQ(Render({"かーか"}).err, "");
}

TEST_F(RenderCommand, FromADocument) {
    SynthSettings s = Record("ぽん", 700);
    s.rateIndex = 1;
    s.bitsIndex = 0;
    s.pitch = 70;
    std::string doc = WriteDocument(s);
    CliRun r = RunTool({"render", "--doc", doc, "--seed", "5", "-o", Path("out.wav")});
    ASSERT_EQ(r.code, 0) << r.err;
    // Opening re-derives the length from the kana count, as the window does: 700 ms stays.
    s.lengthScale = 75;
    // Scale 0 means 50 ms a kana and scale 100 means 450, so one step is 4 ms. Here 700 ms over
    // two kana is 350 each, and (350 - 50) / 4 = 75. The scale is changed after the document was
    // written, so the tool has to work it out itself.
    EXPECT_EQ(Read(Path("out.wav")), Expected(s, 5));

    // Options override the file's values.
    ASSERT_EQ(RunTool({"render", "--doc", doc, "--rate", "44100", "-o", Path("out.wav")}).code, 0);
    // This run has no seed, so only the rate field is compared and not the whole sound.
    EXPECT_EQ(Le32(Read(Path("out.wav")), 24), 44100u);
}

// A document file can hold what no control produces; such a sound is refused with its reason.
TEST_F(RenderCommand, HostileDocumentsAreRefusedWithAReason) {
    struct Case {
        int bitsIndex, lengthMs;
        const char* reason;
    };
    // Each row breaks one field only: the first three the width index, with a usable length, and
    // the last two the length, with a usable index. The reason in the message can then come from
    // that field alone.
    const Case cases[] = {
        {5, 500, "sample width"}, {-1, 500, "sample width"}, {2147483647, 500, "sample width"},
        {1, -100, "negative"},    {1, 700000, "600"},
    };
    for (const Case& c : cases) {
        SynthSettings s = Record("か", c.lengthMs);
        s.bitsIndex = c.bitsIndex;
        // WriteDocument expects the write to succeed even for these values, so the refusal has to
        // come from the tool when it uses the document.
        std::string doc = WriteDocument(s);
        CliRun r = RunTool({"render", "--doc", doc, "-o", Path("out.wav")});
        EXPECT_EQ(r.code, 1) << c.reason;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(Path("out.wav")));
    }
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the tool opens it.
    std::ofstream(Path("foreign.pmr")) << "not a document";
    CliRun foreign = RunTool({"render", "--doc", Path("foreign.pmr"), "-o", Path("out.wav")});
    EXPECT_EQ(foreign.code, 1);
    EXPECT_NE(foreign.err.find(kUnexpectedFileFormat), std::string::npos) << foreign.err;
}

TEST_F(RenderCommand, ErrorsSayWhyOnOneLineAndLeaveNoFile) {
    // The limits of --length-ms follow the number of kana: 50 to 450 ms each gives 150 to 1350 for
    // three, and 149 and 1351 lie just outside. The seed 4294967296 is 2 to the power 32, one more
    // than 32 bits can hold.
    const CliErrorCase cases[] = {
        {{"", "-o", "OUT"}, 1, "empty"},
        {{"かa", "-o", "OUT"}, 1, "\"a\" is not a kana Pomuron can sound"},
        {{"か😀", "-o", "OUT"}, 1, "U+1F600"},
        {{"か", "--volume", "101", "-o", "OUT"}, 2, "--volume must be between 0 and 100"},
        {{"か", "--pitch", "-1", "-o", "OUT"}, 2, "--pitch"},
        {{"か", "--intonation", "1000", "-o", "OUT"}, 2, "--intonation"},
        {{"か", "--length-scale", "101", "-o", "OUT"}, 2, "--length-scale"},
        {{"かきく", "--length-ms", "149", "-o", "OUT"}, 2, "150 and 1350"},
        {{"かきく", "--length-ms", "1351", "-o", "OUT"}, 2, "150 and 1350"},
        {{"か", "--bits", "12", "-o", "OUT"}, 2, "--bits"},
        {{"か", "--rate", "48000", "-o", "OUT"}, 2, "11025, 22050 or 44100"},
        {{"か", "-o", "MISSING/out.wav"}, 1, "No such file or directory"},
        {{"か", "--volume", "loud", "-o", "OUT"}, 2, "whole number"},
        {{"か", "--bogus", "-o", "OUT"}, 2, "--bogus"},
        {{"か"}, 2, "-o"},
        {{"か", "-o"}, 2, "-o"},
        {{"か", "き", "-o", "OUT"}, 2, "one TEXT"},
        {{"-o", "OUT"}, 2, "TEXT"},
        {{"か", "--doc", "x.pmr", "-o", "OUT"}, 2, "not both"},
        {{"か", "--length-scale", "5", "--length-ms", "300", "-o", "OUT"}, 2, "not both"},
        {{"か", "--seed", "-1", "-o", "OUT"}, 2, "--seed"},
        {{"か", "--seed", "4294967296", "-o", "OUT"}, 2, "--seed"},
        {{"--doc", "MISSING.pmr", "-o", "OUT"}, 1, "MISSING.pmr"},
    };
    ExpectOneLineErrors("render", cases, temp.Path(), "out.wav");
}

// The real binary with a pipe for its standard output: a name that leads to the pipe (here a link
// to /dev/stdout, which never puts the system's own name at risk) is written into it, not replaced.
TEST_F(RenderCommand, ANameThatLeadsToStandardOutputWritesIntoThePipe) {
    CliRun direct = RunTool({"render", "ぽん", "--seed", "5", "-o", "-"});
    ASSERT_EQ(direct.code, 0) << direct.err;
    fs::create_symlink("/dev/stdout", folder / "stdout");
    // The single quotes keep the shell from splitting the two paths at spaces.
    std::string command =
        std::string("'") + POMURON_CLI_PATH + "' render ぽん --seed 5 -o '" + Path("stdout") + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string piped;
    char buffer[4096];
    // Reads until the tool closes its end of the pipe. The count n is passed on because the sound
    // contains zero bytes, at which a plain string append would stop. Only then does pclose
    // collect the exit status.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        piped.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(piped, direct.out);
    // Had the tool replaced the name instead of writing through it, an ordinary file would stand
    // here now.
    EXPECT_TRUE(fs::is_symlink(folder / "stdout"));
}

TEST_F(RenderCommand, HelpGoesToStandardOutput) {
    CliRun r = RunTool({"render", "--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("Usage: pomuron-cli render", 0), 0u);
    EXPECT_NE(r.out.find("--length-ms"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST_F(RenderCommand, TraceLinesGoToStandardErrorOnlyWhenAsked) {
    StandardErrorCapture quiet;
    ASSERT_EQ(Render({"かきく"}).code, 0);
    // Stops the first capture before the second begins, so the traced run is seen by its own
    // capture alone.
    EXPECT_EQ(quiet.Stop(), "");

    StandardErrorCapture capture;
    CliRun r = RunTool({"render", "かきく", "--trace", "-o", "-"});
    std::string traced = capture.Stop();
    ASSERT_EQ(r.code, 0);
    // The numbers belong together: 33075 samples of 2 bytes are 66150, and with the 44 bytes of
    // the header the image has 66194. The size of r.out below is the same number, so a trace line
    // that slipped into standard output would show.
    EXPECT_NE(traced.find("rate:44100  depth:2  length:33075\n44 66194\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("StringReader ::"), std::string::npos);
    EXPECT_EQ(r.out.size(), 66194u);  // the sound only
    EXPECT_EQ(r.out.rfind("RIFF", 0), 0u);
}

}  // namespace
