/*
 * Runs the plot command through RunTool and checks its exit code, the text on both output streams
 * and the SVG it makes. The fixture gives each test a temporary folder of its own, so a picture
 * left by one test cannot satisfy another's check. In the error table, code 1 goes with a text or
 * a file that cannot be used and code 2 with a wrong command line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CliErrors.h"
#include "support/CliRun.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class PlotCommand : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return temp.File(name); }
    TempFolder temp;
};

TEST_F(PlotCommand, WritesTheSamePictureToAFileAndToStandardOutput) {
    CliRun file = RunTool({"plot", "ぴゅーん", "--seed", "3", "-o", Path("p.svg")});
    ASSERT_EQ(file.code, 0) << file.err;
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(file.err, "");
    const std::string svg = ReadWholeText(Path("p.svg"));
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 800 300\""), std::string::npos);

    // Repeats the first run's text and seed, so the picture on standard output can be compared
    // byte for byte with the one read from the file.
    CliRun piped = RunTool({"plot", "ぴゅーん", "--seed", "3", "-o", "-"});
    ASSERT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(piped.out, svg);

    CliRun sized = RunTool({"plot", "ぴゅーん", "--seed", "3", "--size=1200x400", "-o", "-"});
    ASSERT_EQ(sized.code, 0) << sized.err;
    EXPECT_NE(sized.out.find("width=\"1200\" height=\"400\" viewBox=\"0 0 1200 400\""), std::string::npos);
}

TEST_F(PlotCommand, ErrorsSayWhyOnOneLineAndLeaveNoFile) {
    // The widths and heights 63 and 10001 lie one step outside the allowed 64 to 10000, one at
    // each end. The capital X in 800X300 shows that the separator must be a small x.
    const CliErrorCase cases[] = {
        {{"かa", "-o", "OUT"}, 1, "\"a\" is not a kana Pomuron can sound"},
        {{"", "-o", "OUT"}, 1, "empty"},
        {{"か", "--volume", "101", "-o", "OUT"}, 2, "--volume"},
        {{"か", "--size", "63x300", "-o", "OUT"}, 2, "each from 64 to 10000"},
        {{"か", "--size", "800x10001", "-o", "OUT"}, 2, "each from 64 to 10000"},
        {{"か", "-o", "MISSING/out.svg"}, 1, "No such file or directory"},
        {{"--doc", "MISSING.pmr", "-o", "OUT"}, 1, "MISSING.pmr"},
        {{"か", "--size", "800", "-o", "OUT"}, 2, "WIDTHxHEIGHT"},
        {{"か", "--size", "800x", "-o", "OUT"}, 2, "WIDTHxHEIGHT"},
        {{"か", "--size", "x300", "-o", "OUT"}, 2, "WIDTHxHEIGHT"},
        {{"か", "--size", "800X300", "-o", "OUT"}, 2, "WIDTHxHEIGHT"},
        {{"か", "--size"}, 2, "--size needs a value"},
        {{"か", "--bogus", "-o", "OUT"}, 2, "--bogus"},
        {{"か", "--trace=yes", "-o", "OUT"}, 2, "--trace"},
        {{"か"}, 2, "-o OUT.svg"},
        {{"-o", "OUT"}, 2, "TEXT"},
        {{"か", "--seed", "x", "-o", "OUT"}, 2, "--seed"},
    };
    ExpectOneLineErrors("plot", cases, temp.Path(), "out.svg");
}

TEST_F(PlotCommand, HelpAndARejectionPartWay) {
    CliRun help = RunTool({"plot", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--size WxH"), std::string::npos);
    EXPECT_NE(RunTool({"--help"}).out.find("plot TEXT"), std::string::npos);

    // The long-vowel mark has no kana before it. Unlike the "かa" of the error table, this still
    // ends with code 0 and a picture, and only standard error tells of the problem.
    CliRun partial = RunTool({"plot", "ーか", "-o", Path("p.svg")});
    EXPECT_EQ(partial.code, 0);
    EXPECT_NE(partial.err.find("warning"), std::string::npos);
    EXPECT_TRUE(fs::exists(Path("p.svg")));
}

}  // namespace
