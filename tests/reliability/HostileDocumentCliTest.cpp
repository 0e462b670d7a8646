// The table of hostile documents through pomuron-cli info and render --doc, in process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <sstream>

#include "base/WindowMessages.h"
#include "document/DocumentFile.h"
#include "platform/Cp932.h"
#include "reliability/HostileDocuments.h"
#include "support/CliRun.h"
#include "support/TempFolder.h"

using hostile::Expect;
using hostile::HostileDocument;

namespace {

// The nine fields as the file holds them, then the width, the rate and the length of the sound
// that the row is expected to make.
std::string InfoOf(const SynthSettings& s, Expect expect) {
    std::ostringstream out;
    out << "lengthScale: " << s.lengthScale << "\nlengthMs: " << s.lengthMs
        << "\nlengthManual: " << s.lengthManual << "\nintonation: " << s.intonation << "\npitch: " << s.pitch
        << "\nvolume: " << s.volume << "\nbitsIndex: " << s.bitsIndex << "\nrateIndex: " << s.rateIndex
        << "\ntext: " << Cp932ToUtf8Lossy(s.text) << "\n";
    out << "sampleWidth: "
        << (s.bitsIndex == 0   ? "8 bits"
            : s.bitsIndex == 1 ? "16 bits"
                               : "unknown")
        << "\n";
    out << "sampleRate: "
        << (s.rateIndex == 0   ? "11025 Hz"
            : s.rateIndex == 1 ? "22050 Hz"
            : s.rateIndex == 2 ? "44100 Hz"
                               : "unknown")
        << "\n";
    out << "soundLength: "
        << (expect == Expect::Sound ? std::to_string(hostile::AsOpened(s).lengthMs) + " ms" : "none") << "\n";
    return out.str();
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16)) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace

// Every row is refused with the format message, or loads as it is and then either renders a
// well-formed sound or says in one line why it cannot; never a crash, a hang or a huge allocation
// (the sanitizer build runs this test too).
TEST(HostileDocumentsInTheTool, AreRefusedOrLoadAsTheyAreAndRenderOrSayWhyNot) {
    TempFolder dir;
    const std::string doc = dir.File("hostile.pmr");
    const std::string wav = dir.File("hostile.wav");
    hostile::OutcomeTable table("Hostile documents through pomuron-cli (info, then render --doc --seed 7)");

    for (const HostileDocument& row : hostile::HostileDocuments()) {
        SCOPED_TRACE(row.field + ": " + row.value);
        ASSERT_TRUE(hostile::WriteDocumentBytes(doc, row.bytes));
        std::filesystem::remove(wav);
        CliRun info = RunTool({"info", doc});
        CliRun render = RunTool({"render", "--doc", doc, "--seed", "7", "-o", wav});
        std::string outcome;

        if (row.expect == Expect::Refused) {
            EXPECT_EQ(info.code, 1);
            EXPECT_EQ(info.err, "pomuron-cli info: " + doc + ": not a Pomuron document (" +
                                    kUnexpectedFileFormat + ")\n");
            EXPECT_EQ(render.code, 1);
            EXPECT_NE(render.err.find(kUnexpectedFileFormat), std::string::npos) << render.err;
            EXPECT_FALSE(std::filesystem::exists(wav));
            outcome = std::string("refused: ") + kUnexpectedFileFormat;
            table.Add(row, outcome);
            continue;
        }

        // Loaded as the file holds it.
        EXPECT_EQ(info.code, 0) << info.err;
        EXPECT_EQ(info.out, InfoOf(row.record, row.expect));

        if (row.expect == Expect::Sound) {
            ASSERT_EQ(render.code, 0) << render.err;
            std::vector<std::uint8_t> image = ReadWholeFile(wav);
            ASSERT_GE(image.size(), 44u);
            const SynthSettings opened = hostile::AsOpened(row.record);
            const int rateHz = opened.rateIndex == 1 ? 22050 : opened.rateIndex == 2 ? 44100 : 11025;
            const int bytes = opened.bitsIndex + 1;
            const auto samples = static_cast<std::size_t>(rateHz * (opened.lengthMs * 0.001));
            EXPECT_EQ(std::memcmp(image.data(), "RIFF", 4), 0);
            EXPECT_EQ(Le32(image, 24), static_cast<std::uint32_t>(rateHz));
            EXPECT_EQ(image[34], bytes * 8);
            EXPECT_EQ(image.size(), 44 + samples * static_cast<std::size_t>(bytes));
            EXPECT_EQ(Le32(image, 40), image.size() - 44);
            outcome = "loads as it is; renders " + std::to_string(samples) + " samples at " +
                      std::to_string(rateHz) + " Hz, " + std::to_string(bytes * 8) + "-bit";
        } else {
            EXPECT_EQ(render.code, 1);
            EXPECT_EQ(render.err.rfind("pomuron-cli render: ", 0), 0u) << render.err;
            EXPECT_EQ(render.err.find('\n'), render.err.size() - 1) << "one line: " << render.err;
            EXPECT_FALSE(std::filesystem::exists(wav));
            outcome = "loads as it is; exit 1, \"" +
                      FirstLine(render.err).substr(std::strlen("pomuron-cli render: ")) + "\"";
        }
        table.Add(row, outcome);
    }

    long peakKiB = hostile::PeakResidentKiB();
    std::printf("%s\nPeak resident memory of the whole run: %ld KiB\n", table.Format().c_str(), peakKiB);
    std::fflush(stdout);
    // The largest sound a document may ask for is ten minutes (53 MB); the rows ask for far less.
    EXPECT_LT(peakKiB, 128 * 1024);
}

// A named pipe given as a document (or dropped on the window, which reads it the same way) is
// refused at once: waiting for a writer that never comes would hang the program.
TEST(HostileDocumentsInTheTool, APipeIsRefusedAtOnce) {
    TempFolder dir;
    const std::string pipe = dir.File("pipe.pmr");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", pipe}, {"render", "--doc", pipe, "-o", dir.File("out.wav")}}) {
        auto run = std::async(std::launch::async, [&] { return RunTool(args); });
        if (run.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Let the stuck open return, so that the test can end and report.
            int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            run.wait();
            ADD_FAILURE() << args[0] << " waited for a writer on the pipe";
            continue;
        }
        CliRun result = run.get();
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
    }
}
