// render and doc with --out-dir: several sounds in one call, each into a file of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "cli/Batch.h"
#include "cli/CliSupport.h"
#include "document/DocumentFile.h"
#include "document/SoundFile.h"
#include "support/CliRun.h"
#include "support/KanaText.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The set drops the order in which the folder is listed, and comparing it whole makes an extra
// file, such as a leftover temporary, fail like a missing one.
std::set<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names = FolderEntries(folder);
    return {names.begin(), names.end()};
}

class CliBatch : public ::testing::Test {
protected:
    void SetUp() override {
        SynthSettings s = NewDocumentSettings();
        std::string text = Sjis("ぽん");
        // The copy takes size() + 1 bytes so that the terminating zero goes along; the text must
        // fit the array together with it.
        std::memcpy(s.text, text.c_str(), text.size() + 1);
        s.lengthMs = 500;
        s.pitch = 80;
        Failure failure = WriteDocumentFile(doc, s);
        ASSERT_FALSE(failure) << Describe(failure);
    }
    // Declared first because doc and out are initialised from it. The fixture makes no folder at
    // out: the tool has to create it unless a test does so itself.
    TempFolder dir;
    std::string doc = dir.File("voice.pmr");
    std::string out = dir.File("out");
};

TEST_F(CliBatch, EachSoundGoesIntoAFileNamedAfterItsTextOrDocument) {
    // The two ways to give a value are mixed, --rate=22050 and --seed 7; the fixed seed lets the
    // single renders below give equal bytes.
    CliRun r =
        RunTool({"render", "かきく", "--doc", doc, "どか", "--rate=22050", "--seed", "7", "--out-dir", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"かきく.wav", "voice.wav", "どか.wav"}));
    // Byte for byte what one render of each gives.
    const std::pair<std::vector<std::string>, const char*> singles[] = {
        {{"render", "かきく"}, "かきく.wav"},
        {{"render", "--doc", doc}, "voice.wav"},
        {{"render", "どか"}, "どか.wav"}};
    for (const auto& [args, file] : singles) {
        std::vector<std::string> one = args;
        one.insert(one.end(), {"--rate", "22050", "--seed", "7", "-o", "-"});
        CliRun single = RunTool(one);
        ASSERT_EQ(single.code, 0) << single.err;
        EXPECT_EQ(ReadWholeText(out + "/" + file), single.out) << file;
    }

    CliRun docs = RunTool({"doc", "かか", "--doc", doc, "--volume", "30", "--out-dir", out});
    ASSERT_EQ(docs.code, 0) << docs.err;
    EXPECT_EQ(ReadWholeText(out + "/かか.pmr"), RunTool({"doc", "かか", "--volume", "30", "-o", "-"}).out);
    EXPECT_EQ(ReadWholeText(out + "/voice.pmr"),
              RunTool({"doc", "--doc", doc, "--volume", "30", "-o", "-"}).out);
}

TEST_F(CliBatch, AFailureIsReportedAndTheRestAreStillMade) {
    // Of four sounds two fail: かa and the document that does not exist. The failure in second
    // place must not stop き after it, and the exit code is 1, where a refused command line gives
    // 2.
    CliRun r = RunTool({"render", "か", "かa", "き", "--doc", dir.File("missing.pmr"), "--out-dir", out});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"か.wav", "き.wav"}));
    std::istringstream lines(r.err);
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);)
        said.push_back(line);
    // One line for each of the two failures and one for the closing summary make three.
    ASSERT_EQ(said.size(), 3u) << r.err;
    EXPECT_NE(r.err.find("pomuron-cli render: かa: the text cannot be made into a sound"), std::string::npos);
    EXPECT_NE(r.err.find("pomuron-cli render: " + dir.File("missing.pmr") + ": cannot open"),
              std::string::npos);
    EXPECT_EQ(said.back(), "pomuron-cli render: 2 of 4 failed: かa, " + dir.File("missing.pmr"));

    // A sound whose length is out of range for its kana count fails alone.
    CliRun length = RunTool({"doc", "か", "かかかか", "--length-ms", "1000", "--out-dir", out});
    // For か alone the 1000 ms fall on one kana, which is refused; for かかかか they are 250 ms a kana,
    // which is accepted.
    EXPECT_EQ(length.code, 1) << length.err;
    EXPECT_TRUE(fs::exists(out + "/かかかか.pmr"));
    EXPECT_FALSE(fs::exists(out + "/か.pmr"));
}

// A file written whole that still cannot take its place (an append-only old file, which no rename
// may replace) fails when the batch puts its files in place: named with the reason, the old file
// as it was, no temporary left, and the others in place.
TEST_F(CliBatch, AFileThatCannotReplaceItsOldOneIsNamedAndTheRestLand) {
    fs::create_directories(out);
    const std::string kept = out + "/き.wav";
    WriteWholeFile(kept, {'o', 'l', 'd'});
    int fd = ::open(kept.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The comma expression adds the append-only flag to those just read and writes them back; it
    // runs only if the reading succeeded. Where the file system or the user's rights do not allow
    // this, the test is skipped.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
        ::close(fd);
        GTEST_SKIP() << "cannot make a file append-only here: " << std::strerror(errno);
    }
    CliRun r = RunTool({"render", "か", "き", "く", "--out-dir", out});
    // The flag is taken off before any check, because an append-only file cannot be deleted and
    // would keep the temporary folder from being removed.
    flags &= ~FS_APPEND_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);

    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("pomuron-cli render: き: cannot write " + kept + ": " + std::strerror(EPERM)),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("pomuron-cli render: 1 of 3 failed: き\n"), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeText(kept), "old");
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"か.wav", "き.wav", "く.wav"}));
}

// More files than one commit of temporaries holds: every file is made, each once, none left over.
TEST_F(CliBatch, ABatchLargerThanOneCommitMakesEveryFile) {
    // All 4100 texts are the same, so names made from the text would collide; {index} keeps them
    // apart, counting from 1 without leading zeros: 1.pmr to 4100.pmr.
    std::vector<std::string> args = {"doc"};
    args.insert(args.end(), 4100, "か");
    args.insert(args.end(), {"--name-template", "{index}", "--out-dir", out});
    CliRun r = RunTool(args);
    ASSERT_EQ(r.code, 0) << r.err;
    std::set<std::string> expected;
    for (int k = 1; k <= 4100; ++k)
        expected.insert(std::to_string(k) + ".pmr");
    EXPECT_EQ(FilesIn(out), expected);
    EXPECT_EQ(ReadWholeText(out + "/4100.pmr"), ReadWholeText(out + "/1.pmr"));
}

TEST_F(CliBatch, NamesFollowTheTemplateAndNeverCollide) {
    CliRun r = RunTool({"doc", "かか", "きき", "--name-template", "{index}-{name}", "--out-dir", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"1-かか.pmr", "2-きき.pmr"}));
    // A template that already ends in .wav gets no second extension: sound{index}.wav gives
    // sound1.wav.
    ASSERT_EQ(RunTool({"render", "か", "--name-template=sound{index}.wav", "--out-dir", out}).code, 0);
    EXPECT_TRUE(fs::exists(out + "/sound1.wav"));

    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case refused[] = {
        {{"render", "か", "か", "--out-dir", out}, "would both be written to か.wav"},
        {{"render", "か", "き", "--name-template", "same", "--out-dir", out}, "{index}"},
        {{"render", "か", "--name-template", "{text}", "--out-dir", out}, "unknown field '{text}'"},
        {{"render", "か", "--name-template", "a/{name}", "--out-dir", out}, "'/'"},
        {{"render", "か", "--name-template", "{name}"}, "--out-dir"},
        {{"render", "か", "-o", "x.wav", "--out-dir", out}, "not both"},
        {{"doc", "か", "き", "-o", "-"}, "--out-dir takes several"},
        {{"render", "-", "--doc", "-", "--out-dir", out}, "only once"},
        {{"render", "か", "--pitch", "700", "--out-dir", out}, "between 0 and 100"},
    };
    // The runs above created the folder. With it gone, each refused call can be shown to leave
    // nothing behind, not even an empty folder.
    fs::remove_all(out);
    for (const Case& c : refused) {
        CliRun no = RunTool(c.args);
        EXPECT_EQ(no.code, 2) << no.err;
        EXPECT_NE(no.err.find(c.says), std::string::npos) << no.err;
        // The first newline is also the last character, so the message is a single line. An empty
        // message would pass too, as both sides become npos, but the check before this one rules
        // that out.
        EXPECT_EQ(no.err.find('\n'), no.err.size() - 1) << no.err;
        EXPECT_FALSE(fs::exists(out)) << no.err;
    }
    // A plain file now stands where the folder should be. The command line itself is valid, so the
    // code is 1 and not 2.
    WriteWholeFile(out, {'x'});
    CliRun blocked = RunTool({"render", "か", "--out-dir", out});
    EXPECT_EQ(blocked.code, 1);
    EXPECT_NE(blocked.err.find("cannot create " + out + ": "), std::string::npos) << blocked.err;
}

TEST(CliBatchNames, UnsafeCharactersAreReplaced) {
    // Each replaced character gives one underscore, so the five of "<|>" become five. Of the two
    // dots in .. only the leading one is replaced, which gives _. and no longer means the parent
    // folder; kana and the long vowel mark stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"ぴゅーん", "ぴゅーん"}, {"a/b\\c", "a_b_c"},       {"x:y*z?", "x_y_z_"}, {"\"<|>\"", "_____"},
        {".hidden", "_hidden"},   {"tab\there", "tab_here"}, {"..", "_."},         {"ーか", "ーか"},
    };
    for (auto [text, name] : cases)
        EXPECT_EQ(SafeFileName(text), name) << text;
}

TEST_F(CliBatch, ADocumentFromStandardInputIsNamedAfterItsText) {
    CliRun r = RunToolWithInput(ReadWholeText(doc), {"render", "--doc", "-", "か", "--out-dir", out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"ぽん.wav", "か.wav"}));
}

// The real binary on a terminal shows a progress line; into a file it does not.
TEST_F(CliBatch, ProgressOnlyOnATerminal) {
    std::string cli = POMURON_CLI_PATH;
    // script runs the command on a pseudo-terminal, -e passes on its exit code and /dev/null takes
    // the typescript. The outer shell strips the double quotes and the inner one the single
    // quotes, so the paths must hold neither kind.
    std::string command = "script -qec \"'" + cli + "' render か き く --out-dir '" + out + "'\" /dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string seen;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        seen.append(buffer, n);
    int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    EXPECT_NE(seen.find("pomuron-cli render: 3 of 3 done"), std::string::npos) << seen;
    EXPECT_EQ(FilesIn(out).size(), 3u);

    std::string err = dir.File("err.txt");
    std::string quiet = "'" + cli + "' render か き --out-dir '" + out + "' 2>'" + err + "'";
    EXPECT_EQ(std::system(quiet.c_str()), 0);
    EXPECT_EQ(ReadWholeText(err), "");
}

}  // namespace
