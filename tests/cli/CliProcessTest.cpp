// The real pomuron-cli as a child process, for what only a process shows: how a signal ends play,
// that a write the system refuses (a full or closed standard output, a file-size limit) is a
// reported failure and never a silent success or a killed process, and how a standard input that
// is a folder, none at all or a terminal is read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "document/DocumentFile.h"
#include "support/ChildProcess.h"
#include "support/KanaText.h"
#include "support/SoundTestSupport.h"

using namespace soundtest;
using namespace std::chrono_literals;

namespace {

const std::string kTool = POMURON_CLI_PATH;
// Forty kana at the longest length per kana: about 18 seconds of sound.
const std::string kLongText =
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらり";

ChildProcess::Options Tool(std::vector<std::string> args,
                           ChildProcess::Output output = ChildProcess::Output::Discarded) {
    ChildProcess::Options options;
    args.insert(args.begin(), kTool);
    options.args = args;
    options.output = output;
    return options;
}

struct StopCase {
    const char* name;
    int signal;
    int code;
};
std::ostream& operator<<(std::ostream& os, const StopCase& c) {
    return os << c.name;
}

class CliPlaySignal : public testing::TestWithParam<StopCase> {};

TEST_P(CliPlaySignal, SilencesTheSoundAndExitsAtOnce) {
    TempFolder dir;
    std::string raw = dir.File("played.raw");
    ChildProcess::Options options = Tool({"play", kLongText, "--length-scale", "100", "--seed", "1"});
    options.environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw};
    ChildProcess play(options);
    // The disk driver writes what the device takes, in real time: samples in the file mean that
    // the sound plays (and that SDL's audio, with whatever it installs, has started).
    ASSERT_TRUE(WaitUntil([&] { return FileSize(raw) >= 16384; }, 20000ms)) << play.Error();
    play.Signal(GetParam().signal);
    std::optional<int> status = play.Wait(3s);
    ASSERT_TRUE(status.has_value()) << "still playing after the signal";
    EXPECT_EQ(DescribeStatus(*status), "exit " + std::to_string(GetParam().code)) << play.Error();
    // 44100 Hz, 16 bits: the whole sound would be about 1.6 MB; the rest was never played.
    EXPECT_LT(FileSize(raw), 800000);
}

INSTANTIATE_TEST_SUITE_P(Signals, CliPlaySignal,
                         testing::Values(StopCase{"Interrupt", SIGINT, 130},
                                         StopCase{"Terminate", SIGTERM, 143}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CliProcess, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
    const std::vector<std::string> commands[] = {
        {"render", "かきくけこ", "--seed", "1", "-o"},
        {"doc", "かきくけこ", "-o"},
    };
    for (const auto& command : commands) {
        TempFolder dir;
        std::string target = dir.File("old.out");
        const std::vector<std::uint8_t> old = {'o', 'l', 'd', '\n'};
        WriteWholeFile(target, old);
        std::vector<std::string> args = command;
        args.push_back(target);
        ChildProcess::Options options = Tool(args);
        options.fileSizeLimit = 16;  // room for the old file, not for a new one (a header alone is longer)
        ChildProcess tool(options);
        std::optional<int> status = tool.Wait(20s);
        ASSERT_TRUE(status.has_value()) << command[0];
        EXPECT_EQ(DescribeStatus(*status), "exit 1") << command[0] << ": " << tool.Error();
        EXPECT_NE(tool.Error().find(std::strerror(EFBIG)), std::string::npos) << tool.Error();
        EXPECT_EQ(tool.Error().find('\n'), tool.Error().size() - 1) << tool.Error();
        EXPECT_EQ(ReadWholeFile(target), old) << command[0];
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"old.out"}) << command[0] << ": a temporary file was left";
    }
}

TEST(CliProcess, AStandardOutputThatCannotBeWrittenIsAFailure) {
    TempFolder dir;
    std::string document = dir.File("sound.pmr");
    SynthSettings s = NewDocumentSettings();
    std::string text = Sjis("かか");
    std::memcpy(s.text, text.c_str(), text.size() + 1);
    Failure failure = WriteDocumentFile(document, s);
    ASSERT_FALSE(failure) << Describe(failure);

    struct Case {
        std::vector<std::string> args;
        const char* who;
    };
    const Case cases[] = {
        {{"decode", "かか"}, "pomuron-cli decode"},   {{"curves", "かか"}, "pomuron-cli curves"},
        {{"info", document}, "pomuron-cli info"},     {{"--help"}, "pomuron-cli"},
        {{"render", "--help"}, "pomuron-cli render"},
    };
    for (ChildProcess::Output output : {ChildProcess::Output::Full, ChildProcess::Output::Closed}) {
        for (const Case& c : cases) {
            ChildProcess tool(Tool(c.args, output));
            std::optional<int> status = tool.Wait(20s);
            ASSERT_TRUE(status.has_value()) << c.who;
            std::string shown =
                std::string(c.who) + (output == ChildProcess::Output::Full ? " > /dev/full" : " >&-");
            EXPECT_EQ(DescribeStatus(*status), "exit 1") << shown;
            EXPECT_EQ(tool.Error(), std::string(c.who) + ": cannot write to standard output\n") << shown;
        }
    }
}

TEST(CliProcess, AStandardInputThatCannotBeReadIsSaidToBe) {
    TempFolder dir;
    const std::vector<std::string> commands[] = {
        {"decode", "-"},
        {"info", "-"},
        {"render", "-", "-o", dir.File("text.wav")},
        {"render", "--doc", "-", "-o", dir.File("doc.wav")},
    };
    const int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    struct Input {
        ChildProcess::Input input;
        int code;
    } inputs[] = {{ChildProcess::Input::Descriptor, EISDIR}, {ChildProcess::Input::Closed, EBADF}};
    for (const Input& in : inputs) {
        for (const auto& command : commands) {
            ChildProcess::Options options = Tool(command);
            options.input = in.input;
            options.inputFd = folder;
            ChildProcess tool(options);
            std::optional<int> status = tool.Wait(20s);
            ASSERT_TRUE(status.has_value()) << command[0];
            EXPECT_EQ(DescribeStatus(*status), "exit 1") << command[0] << " " << command[1];
            EXPECT_EQ(tool.Error(), "pomuron-cli " + command[0] +
                                        ": cannot read standard input: " + std::strerror(in.code) + "\n");
        }
    }
    ::close(folder);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>());
}

// Typed at a terminal, the text is read once its line ends: nobody has to press Ctrl+D.
TEST(CliProcess, ATextTypedAtATerminalEndsWithItsLine) {
    TempFolder dir;
    const std::vector<std::string> commands[] = {
        {"decode", "-"},
        {"render", "-", "--seed", "1", "-o", dir.File("typed.wav")},
    };
    for (const auto& command : commands) {
        int terminal = -1;
        int typist = -1;
        ASSERT_EQ(::openpty(&typist, &terminal, nullptr, nullptr, nullptr), 0);
        ChildProcess::Options options = Tool(command);
        options.input = ChildProcess::Input::Descriptor;
        options.inputFd = terminal;
        ChildProcess tool(options);
        const std::string line = "かか\n";
        ASSERT_EQ(::write(typist, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        // The typist's end stays open: the program sees no end of its input.
        std::optional<int> status = tool.Wait(10s);
        ::close(typist);
        ::close(terminal);
        ASSERT_TRUE(status.has_value()) << command[0] << " still waits after the line";
        EXPECT_EQ(DescribeStatus(*status), "exit 0") << command[0] << ": " << tool.Error();
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"typed.wav"});
}

// As other tools: a reader that has gone ends the writer by SIGPIPE, with nothing to say.
TEST(CliProcess, AStandardOutputWhoseReaderHasGoneEndsTheToolBySigpipe) {
    const std::vector<std::string> commands[] = {
        {"render", "かきくけこ", "--seed", "1", "-o", "-"},
        {"plot", "かきくけこ", "--seed", "1", "-o", "-"},
    };
    for (const auto& command : commands) {
        ChildProcess tool(Tool(command, ChildProcess::Output::BrokenPipe));
        std::optional<int> status = tool.Wait(20s);
        ASSERT_TRUE(status.has_value()) << command[0];
        EXPECT_EQ(DescribeStatus(*status), DescribeStatus(SIGPIPE)) << command[0];
        EXPECT_EQ(tool.Error(), "") << command[0];
    }
}

}  // namespace
