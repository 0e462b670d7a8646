// The example documents: each is what its line in examples/examples.txt makes, and each sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/CliRun.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// One line of the list: the document's path relative to the examples folder, and the arguments
// that make it, ready for RunTool.
struct Example {
    std::string file;
    std::vector<std::string> docArgs;  // pomuron-cli doc TEXT OPTIONS
};

// Splits each line at white space, with no quoting, so a text or value cannot contain a space. The
// first word is the file and the rest follow "doc"; blank lines and those starting with '#' are
// skipped.
std::vector<Example> ListedExamples() {
    std::vector<Example> examples;
    std::ifstream list(fs::path(POMURON_EXAMPLES_DIR) / "examples.txt");
    EXPECT_TRUE(list) << "examples/examples.txt";
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        Example e;
        if (!(words >> e.file) || e.file[0] == '#')
            continue;
        e.docArgs = {"doc"};
        for (std::string word; words >> word;)
            e.docArgs.push_back(word);
        examples.push_back(e);
    }
    return examples;
}

// Returns the largest absolute sample after the 44-byte header, or 0 if there is none. Samples are
// little-endian: bytes 0x40 0x1F give 0x1F40, 8000. The unsigned casts keep a low byte above 0x7F
// from spoiling the high one.
int Peak16(const std::string& wav) {
    int peak = 0;
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
        int v = static_cast<std::int16_t>(static_cast<unsigned char>(wav[at]) |
                                          (static_cast<unsigned char>(wav[at + 1]) << 8));
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

TEST(Examples, EachFileIsWhatItsLineMakes) {
    std::vector<Example> examples = ListedExamples();
    EXPECT_GE(examples.size(), 30u);
    std::set<std::string> listed, groups;
    // Taken by copy, because the output option is appended to its arguments below.
    for (Example e : examples) {
        listed.insert(e.file);
        groups.insert(fs::path(e.file).parent_path().string());
        e.docArgs.insert(e.docArgs.end(), {"-o", "-"});
        CliRun r = RunTool(e.docArgs);
        ASSERT_EQ(r.code, 0) << e.file << ": " << r.err;
        EXPECT_EQ(ReadWholeText((fs::path(POMURON_EXAMPLES_DIR) / e.file).string()), r.out)
            << e.file << " differs from its line: run scripts/make-examples";
    }
    EXPECT_EQ(groups,
              (std::set<std::string>{"animals", "electronic", "impacts", "machines", "nature", "ui"}));
    // The loop above finds listed files that differ; this one finds documents on disk that no line
    // makes.
    for (const auto& entry : fs::recursive_directory_iterator(POMURON_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".pmr") {
            EXPECT_TRUE(listed.count(fs::relative(entry.path(), POMURON_EXAMPLES_DIR).string()))
                << entry.path() << " is not in examples.txt";
        }
    }
}

TEST(Examples, EveryExampleSounds) {
    for (const Example& e : ListedExamples()) {
        std::string path = (fs::path(POMURON_EXAMPLES_DIR) / e.file).string();
        // Forces 16 bits whatever the document says, because Peak16 reads two bytes per sample.
        CliRun r = RunTool({"render", "--doc", path, "--bits", "16", "--seed", "1", "-o", "-"});
        ASSERT_EQ(r.code, 0) << e.file << ": " << r.err;
        EXPECT_EQ(r.err, "") << e.file;  // read to its end, no silent rest
        // About a quarter of full scale, so a nearly silent example fails too.
        EXPECT_GT(Peak16(r.out), 8000) << e.file;
    }
}

}  // namespace
