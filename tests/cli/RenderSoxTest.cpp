#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

// The real pomuron-cli binary writes WAVE files that an independent reader, sox, reads as we
// mean them: rate, width, channels, sample count and every sample.
namespace {

// Standard output of a shell command; code receives its exit status.
std::string Capture(const std::string& command, int& code) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        code = -1;
        return text;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    int status = ::pclose(pipe);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::vector<char> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RenderSox : public testing::Test {
protected:
    void SetUp() override {
        int code = 0;
        Capture("command -v soxi && command -v sox", code);
        if (code != 0)
            GTEST_SKIP() << "sox is not installed (scripts/install-deps test installs it)";
    }
    TempFolder temp;
    const fs::path folder{temp.Path()};
};

TEST_F(RenderSox, SoxReadsEveryRateAndWidth) {
    struct Case {
        int rateHz, bits;
        const char* encoding;
    };
    const Case cases[] = {{11025, 8, "Unsigned"}, {11025, 16, "Signed"},  {22050, 8, "Unsigned"},
                          {22050, 16, "Signed"},  {44100, 8, "Unsigned"}, {44100, 16, "Signed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rateHz << " Hz, " << c.bits << " bits");
        const std::string wav =
            (folder / ("out-" + std::to_string(c.rateHz) + "-" + std::to_string(c.bits) + ".wav"));
        int code = 0;
        Capture(std::string(POMURON_CLI_PATH) + " render かきくけこ --seed 7 --rate " +
                    std::to_string(c.rateHz) + " --bits " + std::to_string(c.bits) + " -o '" + wav + "'",
                code);
        ASSERT_EQ(code, 0);
        // Five kana of 250 ms; 11025 Hz 8-bit gives an odd data size, with no pad byte.
        const int samples = static_cast<int>(c.rateHz * 1.25);
        EXPECT_EQ(Capture("soxi -r '" + wav + "'", code), std::to_string(c.rateHz));
        EXPECT_EQ(Capture("soxi -b '" + wav + "'", code), std::to_string(c.bits));
        EXPECT_EQ(Capture("soxi -c '" + wav + "'", code), "1");
        EXPECT_EQ(Capture("soxi -s '" + wav + "'", code), std::to_string(samples));
        EXPECT_NE(Capture("sox --i -e '" + wav + "'", code).find(c.encoding), std::string::npos);

        // sox's own decoding of the samples, written back raw, is our data chunk byte for byte.
        const std::string raw = wav + ".raw";
        Capture("sox '" + wav + "' -t raw '" + raw + "'", code);
        ASSERT_EQ(code, 0);
        std::vector<char> image = Read(wav);
        std::vector<char> decoded = Read(raw);
        ASSERT_EQ(decoded.size(), static_cast<std::size_t>(samples * c.bits / 8));
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), image.begin() + 44));
    }
}

}  // namespace
