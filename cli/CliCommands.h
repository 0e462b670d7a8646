#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "cli/CommandTable.h"

// The commands of pomuron-cli, each run on its arguments as the command table has read them, and
// returning the process exit code: 0 success, 1 failure (a one-line message on err), 2 a usage
// error.
int RunDecode(const cli::Given& given, std::ostream& out, std::ostream& err);
int RunCurves(const cli::Given& given, std::ostream& out, std::ostream& err);
int RunRender(const cli::Given& given, std::ostream& out, std::ostream& err);
int RunDoc(const cli::Given& given, std::ostream& out, std::ostream& err);
int RunInfo(const cli::Given& given, std::ostream& out, std::ostream& err);
int RunPlay(const cli::Given& given, std::ostream& out, std::ostream& err);
int RunPlot(const cli::Given& given, std::ostream& out, std::ostream& err);
int RunRandom(const cli::Given& given, std::ostream& out, std::ostream& err);
int RunLink(const cli::Given& given, std::ostream& out, std::ostream& err);
int RunVary(const cli::Given& given, std::ostream& out, std::ostream& err);

// The checks of one command's option values, which the table runs as each value is read: a usage
// failure that says what the option takes.
Failure CheckOneSet(const cli::Argument& argument, const cli::Given& before);     // render --set
Failure CheckFormat(const cli::Argument& argument, const cli::Given& before);     // render --format
Failure CheckLoudness(const cli::Argument& argument, const cli::Given& before);   // render --loudness
Failure CheckPlotSize(const cli::Argument& argument, const cli::Given& before);   // plot --size
Failure CheckOneScript(const cli::Argument& argument, const cli::Given& before);  // random --katakana
Failure CheckSetName(const cli::Argument& argument, const cli::Given& before);    // vary --name

// The whole tool, as main runs it (args without the program name).
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
