#pragma once

// pomuron-cli run in process, through its (args, out, err) functions. Header-only: a test that
// includes it links the tool's commands.

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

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

// The same with these bytes on its standard input.
inline CliRun RunToolWithInput(const std::string& input, const std::vector<std::string>& args) {
    std::istringstream in(input);
    cli::SetStandardInput(&in);
    CliRun run = RunTool(args);
    cli::SetStandardInput(nullptr);
    return run;
}

// A tool's output split at its newlines, without them.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
