// The window as a whole process (pomuron_window_child, offscreen, sound on SDL's disk driver):
// SIGINT and SIGTERM end it also after a sound has played, a standard output whose reader has
// gone does not kill it, under a file-size limit a save or an export fails with its message,
// keeping the old file and leaving no temporary one, and a signal in the middle of an export leaves
// no temporary file either.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "document/DocumentFile.h"
#include "support/ChildProcess.h"
#include "support/FolderWatch.h"
#include "support/KanaText.h"
#include "support/TempFolder.h"

using namespace std::chrono_literals;

namespace {

class WindowProcess : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"home", "config", "files"})
            std::filesystem::create_directory(dir.File(folder));
        ::mkdir(dir.File("runtime").c_str(), 0700);
        SynthSettings s = NewDocumentSettings();
        std::string text = Sjis("かきくけこ");
        std::memcpy(s.text, text.c_str(), text.size() + 1);
        s.lengthMs = 1250;  // as the window derives it for five kana
        Failure failure = WriteDocumentFile(document, s);
        ASSERT_FALSE(failure) << Describe(failure);
    }

    ChildProcess::Options Window(const std::string& action, const std::string& wave = {}) {
        ChildProcess::Options options;
        options.args = {POMURON_WINDOW_CHILD, action, document};
        if (!wave.empty())
            options.args.push_back(wave);
        options.environment = {"QT_QPA_PLATFORM=offscreen",
                               "SDL_AUDIODRIVER=disk",
                               "SDL_DISKAUDIOFILE=" + dir.File("played.raw"),
                               "HOME=" + dir.File("home"),
                               "XDG_CONFIG_HOME=" + dir.File("config"),
                               "XDG_RUNTIME_DIR=" + dir.File("runtime")};
        return options;
    }

    // The names in the folder of the user's files.
    std::vector<std::string> Files() const { return FolderEntries(dir.File("files")); }

    TempFolder dir;
    std::string document = dir.File("files/sound.pmr");
};

class WindowSignal : public WindowProcess, public testing::WithParamInterface<int> {};

TEST_P(WindowSignal, EndsTheWindowAfterASoundHasPlayed) {
    ChildProcess window(Window("play"));
    ASSERT_TRUE(window.WaitForError("playing\n", 30s)) << window.Error();
    window.Signal(GetParam());
    std::optional<int> status = window.Wait(5s);
    ASSERT_TRUE(status.has_value()) << "the window still runs after signal " << GetParam();
    // Killed by it, as the default action does: the wait status of that is the signal's number.
    EXPECT_EQ(DescribeStatus(*status), DescribeStatus(GetParam())) << window.Error();
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignal, testing::Values(SIGINT, SIGTERM), [](const auto& p) {
    return std::string(p.param == SIGINT ? "Interrupt" : "Terminate");
});

TEST_F(WindowProcess, GoesOnWhenItsStandardOutputHasNoReader) {
    ChildProcess::Options options = Window("render");
    options.output = ChildProcess::Output::BrokenPipe;
    ChildProcess window(options);
    std::optional<int> status = window.Wait(60s);
    ASSERT_TRUE(status.has_value()) << window.Error();
    EXPECT_EQ(DescribeStatus(*status), "exit 0") << window.Error();
    EXPECT_NE(window.Error().find("done\n"), std::string::npos) << window.Error();
}

// Under a limit that the old files fit and the new ones do not.
TEST_F(WindowProcess, AFileSizeLimitFailsASaveOrAnExportWithItsMessage) {
    std::string wave = dir.File("files/sound.wav");
    const std::vector<std::uint8_t> oldWave = {'o', 'l', 'd', '\n'};
    WriteWholeFile(wave, oldWave);
    const std::vector<std::uint8_t> oldDocument = ReadWholeFile(document);
    ASSERT_GT(oldDocument.size(), 40u);

    struct Case {
        const char* action;
        const char* says;
    } cases[] = {{"save", "sound.pmr"}, {"export", "Waveファイルを作成できません"}};
    for (const Case& c : cases) {
        ChildProcess::Options options = Window(c.action, wave);
        options.fileSizeLimit = 40;
        ChildProcess window(options);
        std::optional<int> status = window.Wait(60s);
        ASSERT_TRUE(status.has_value()) << c.action << ": " << window.Error();
        EXPECT_EQ(DescribeStatus(*status), "exit 0") << c.action << ": " << window.Error();
        const std::string& said = window.Error();
        auto message = said.find("message: ");
        ASSERT_NE(message, std::string::npos) << c.action << ": no message: " << said;
        EXPECT_EQ(said.find("message: ", message + 1), std::string::npos) << said;
        std::string line = said.substr(message, said.find('\n', message) - message);
        EXPECT_NE(line.find(c.says), std::string::npos) << c.action << ": " << line;
        EXPECT_EQ(ReadWholeFile(document), oldDocument) << c.action;
        EXPECT_EQ(ReadWholeFile(wave), oldWave) << c.action;
        EXPECT_EQ(Files(), (std::vector<std::string>{"sound.pmr", "sound.wav"})) << c.action;
    }
}

// The longest sound a document can ask for (600 s, a 53 MB WAVE file) takes long enough to write
// for a signal to land while its temporary file exists.
TEST_P(WindowSignal, LeavesNoTemporaryWhenItEndsAnExport) {
    SynthSettings s = NewDocumentSettings();
    std::string text = Sjis("どっかーん");
    std::memcpy(s.text, text.c_str(), text.size() + 1);
    s.lengthMs = 600000;
    s.lengthManual = 1;
    ASSERT_FALSE(WriteDocumentFile(document, s));
    std::string wave = dir.File("files/sound.wav");
    const std::vector<std::uint8_t> oldWave = {'o', 'l', 'd', '\n'};
    // A signal that comes after the rename shows nothing: try again.
    bool landed = false;
    for (int attempt = 0; attempt < 5 && !landed; ++attempt) {
        WriteWholeFile(wave, oldWave);
        FolderWatch watch(dir.File("files"));
        ChildProcess window(Window("export", wave));
        ASSERT_TRUE(watch.WaitForCreated(".pomuron-", 60s)) << window.Error();
        window.Signal(GetParam());
        std::optional<int> status = window.Wait(30s);
        ASSERT_TRUE(status.has_value()) << "the window still runs after signal " << GetParam();
        EXPECT_EQ(Files(), (std::vector<std::string>{"sound.pmr", "sound.wav"}));
        if (DescribeStatus(*status) == "exit 0")
            continue;
        EXPECT_EQ(DescribeStatus(*status), DescribeStatus(GetParam())) << window.Error();
        landed = ReadWholeFile(wave) == oldWave;
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(landed) << "every signal came after the export had been written";
}

}  // namespace
