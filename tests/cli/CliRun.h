/*
 * Calls RunCli in the test process and collects its exit code and both output streams as strings.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"

// One in-process run of pomuron-cli.
struct CliRun {
    int code;
    std::string out, err;
};

inline CliRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}
