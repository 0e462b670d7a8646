#pragma once

// Tables of a command's errors, run in process. Header-only like CliRun.h: a test that includes it
// links the tool's commands.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "support/CliRun.h"

// One row: the arguments after the command's name ("OUT" stands for the output path, a name that
// starts with MISSING for that name in the test's folder, where it does not exist), the exit code,
// and a part of the message.
struct CliErrorCase {
    std::vector<std::string> args;
    int code;
    const char* says;
};

// Runs "pomuron-cli COMMAND" for each case, OUT being folder/outName, and expects its exit code,
// one line on standard error that starts with "pomuron-cli COMMAND: " and holds says, nothing on
// standard output, and the folder still empty (no output, no temporary file left behind).
inline void ExpectOneLineErrors(const std::string& command, std::span<const CliErrorCase> cases,
                                const std::string& folder, const std::string& outName) {
    for (const CliErrorCase& c : cases) {
        std::vector<std::string> args = {command};
        std::string shown;
        for (const std::string& a : c.args) {
            args.push_back(a == "OUT"                   ? folder + "/" + outName
                           : a.rfind("MISSING", 0) == 0 ? folder + "/" + a
                                                        : a);
            shown += " " + a;
        }
        CliRun r = RunTool(args);
        EXPECT_EQ(r.code, c.code) << shown << ": " << r.err;
        EXPECT_EQ(r.err.rfind("pomuron-cli " + command + ": ", 0), 0u) << shown << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << shown;
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << shown;
    }
}
