#pragma once

#include <ostream>
#include <string>
#include <vector>

// The commands of pomuron-cli. Each takes the arguments after the command word and returns the
// process exit code: 0 success, 1 failure (a one-line message on err), 2 a usage error.
int RunDecode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCurves(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDoc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPlay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPlot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRandom(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunLink(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunVary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The whole tool, as main runs it (args without the program name).
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
