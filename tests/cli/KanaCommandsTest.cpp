#include <gtest/gtest.h>

#include <sstream>

#include "CliRun.h"

namespace {

CliRun Cli(const std::vector<std::string>& args) {
    return RunTool(args);
}

TEST(CliDecode, PrintsTheCodesEndingWithTheEndMarker) {
    CliRun r = Cli({"decode", "ぎゅうにゅう"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "162 2 212 2 1024\n");
    EXPECT_EQ(Cli({"decode", "キャ"}).out, "150 1024\n");
}

TEST(CliDecode, ARefusedTextNamesTheCharacterOnOneLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"かヴ", "\"ヴ\""}, {"か!", "\"!\""}, {"か😀", "U+1F600"}, {"か\n", "U+000A"}, {"ゐ", "\"ゐ\""}};
    for (auto [text, named] : cases) {
        CliRun r = Cli({"decode", text});
        EXPECT_EQ(r.code, 1) << text;
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST(CliCurves, PrintsTenThousandPointsAsCsv) {
    CliRun r = Cli({"curves", "かい"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "index,pitch,amplitude,waveform,onset");
    std::getline(lines, line);
    EXPECT_EQ(line, "0,1320,1,11,1");
    int count = 1;
    while (std::getline(lines, line)) {
        ++count;
        if (count == 10000) {
            EXPECT_EQ(line, "9999,1980,1,11,0");
        }
    }
    EXPECT_EQ(count, 10000);
}

TEST(CliCurves, FactorsReachThePitchCurve) {
    CliRun r = Cli({"curves", "い", "--pitch", "100", "--intonation", "0"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\n0,1205.9999999999998,1,1,1\n"), std::string::npos);
}

TEST(CliUsage, ErrorsAndHelp) {
    EXPECT_EQ(Cli({}).code, 2);
    EXPECT_EQ(Cli({"--help"}).code, 0);
    EXPECT_EQ(Cli({"frobnicate"}).code, 2);
    for (const char* command : {"decode", "curves"}) {
        CliRun help = Cli({command, "--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_NE(help.out.find("Usage: pomuron-cli"), std::string::npos);
        EXPECT_EQ(Cli({command, "か", "--bogus"}).code, 2);
        EXPECT_EQ(Cli({command}).code, 2);
    }
    EXPECT_EQ(Cli({"curves", "か", "--pitch"}).code, 2);
    EXPECT_EQ(Cli({"curves", "か", "--pitch", "x"}).code, 2);
    EXPECT_EQ(Cli({"curves", "か", "--pitch", "101"}).code, 2);
    EXPECT_EQ(Cli({"curves", "漢"}).code, 1);
    EXPECT_EQ(Cli({"decode", ""}).code, 1);
}

}  // namespace
