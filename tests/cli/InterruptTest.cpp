// The real pomuron-cli stopped by Ctrl+C or kill while it writes a sound: no temporary file stays
// behind, the file it would have replaced is as it was, and the process ends by the signal itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>

#include "document/DocumentFile.h"
#include "support/ChildProcess.h"
#include "support/FolderWatch.h"
#include "support/KanaText.h"
#include "support/TempFolder.h"

using namespace std::chrono_literals;

namespace {

const std::string kTool = POMURON_CLI_PATH;
// What the sound's file held before: it must still hold it, or the whole new sound.
const std::vector<std::uint8_t> kOldBytes = {'o', 'l', 'd', '\n'};

// The longest sound a document can ask for, 600 s at 44.1 kHz in 16 bits: a 53 MB file, whose
// writing and flushing takes long enough for a signal to land in the middle of it.
void WriteLongDocument(const std::string& path) {
    SynthSettings s = NewDocumentSettings();
    std::string text = Sjis("どっかーん");
    std::memcpy(s.text, text.c_str(), text.size() + 1);
    s.lengthMs = 600000;
    s.lengthManual = 1;
    Failure failure = WriteDocumentFile(path, s);
    ASSERT_FALSE(failure) << Describe(failure);
}

std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> found;
    for (const std::string& name : FolderEntries(folder))
        if (name.rfind(".pomuron-", 0) == 0)
            found.push_back(name);
    return found;
}

// A RIFF file whose first chunk's size says how long the file is.
bool IsWholeWave(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return false;
    std::uint32_t size = 0;
    for (std::size_t i = 4; i-- > 0;)
        size = size << 8 | bytes[4 + i];
    return size + 8u == bytes.size();
}

struct InterruptCase {
    const char* name;
    int signal;
    bool batch;  // --out-dir with several documents, else -o one file
};
std::ostream& operator<<(std::ostream& os, const InterruptCase& c) {
    return os << c.name;
}

class CliInterrupt : public testing::TestWithParam<InterruptCase> {};

TEST_P(CliInterrupt, LeavesNoTemporaryAndKeepsTheOldFile) {
    const InterruptCase& c = GetParam();
    TempFolder dir;
    std::filesystem::create_directory(dir.File("out"));
    const std::string out = dir.File("out");
    ChildProcess::Options options;
    options.args = {kTool, "render", "--seed", "1"};
    std::vector<std::string> targets;
    for (int k = 1; k <= (c.batch ? 6 : 1); ++k) {
        std::string document = dir.File("long" + std::to_string(k) + ".pmr");
        WriteLongDocument(document);
        options.args.insert(options.args.end(), {"--doc", document});
        targets.push_back(out + "/long" + std::to_string(k) + ".wav");
    }
    if (c.batch)
        options.args.insert(options.args.end(), {"--out-dir", out});
    else
        options.args.insert(options.args.end(), {"-o", targets[0]});

    // A signal that comes after the last rename is too late to show anything: try again.
    bool landed = false;
    for (int attempt = 0; attempt < 5 && !landed; ++attempt) {
        for (const std::string& target : targets)
            WriteWholeFile(target, kOldBytes);
        FolderWatch watch(out);
        ChildProcess tool(options);
        ASSERT_TRUE(watch.WaitForCreated(".pomuron-", 60s)) << "no temporary file was made";
        tool.Signal(c.signal);
        std::optional<int> status = tool.Wait(30s);
        ASSERT_TRUE(status.has_value()) << "still running after the signal";
        if (DescribeStatus(*status) == "exit 0")
            continue;
        EXPECT_EQ(DescribeStatus(*status), DescribeStatus(c.signal)) << tool.Error();
        EXPECT_EQ(Temporaries(out), std::vector<std::string>()) << "left behind";
        for (const std::string& target : targets) {
            std::vector<std::uint8_t> bytes = ReadWholeFile(target);
            if (bytes == kOldBytes) {
                landed = true;
            } else {
                EXPECT_TRUE(IsWholeWave(bytes)) << target << " is neither the old file nor a whole sound";
            }
        }
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(landed) << "every signal came after the sounds had been written";
}

INSTANTIATE_TEST_SUITE_P(Signals, CliInterrupt,
                         testing::Values(InterruptCase{"OneFileInterrupted", SIGINT, false},
                                         InterruptCase{"OneFileTerminated", SIGTERM, false},
                                         InterruptCase{"BatchInterrupted", SIGINT, true},
                                         InterruptCase{"BatchTerminated", SIGTERM, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
