#include <csignal>
#include <iostream>

#include "base/Trace.h"
#include "cli/CliCommands.h"
#include "platform/Cp932.h"

int main(int argc, char** argv) {
    // Under a file-size limit a write fails with EFBIG, which the commands report, instead of
    // the process being killed with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    trace::SetTextConverter([](std::string_view cp932) { return Cp932ToUtf8Lossy(cp932); });
    int code = RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    std::cout.flush();
    return code;
}
