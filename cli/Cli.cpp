/*
 * Takes the tool's arguments to an exit code. The help and version words are answered directly;
 * otherwise the first word selects a command from the table, the rest are read against its
 * declared arguments, and the command runs on the result. A success counts only once its output
 * has been flushed to out.
 */
#include "PomuronVersion.h"
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/CommandTable.h"

namespace {

// A command that succeeded has written all it has to say: whether that reached standard output
// (a full disk, /dev/full, a closed descriptor) decides the exit code.
int Delivered(std::ostream& out, const std::string& who, std::ostream& err) {
    // Buffered bytes may not have been written yet; only after the flush does the stream's state
    // tell whether they could be.
    out.flush();
    if (out)
        return 0;
    err << who << ": cannot write to standard output\n";
    return 1;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << cli::ToolUsage();
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << cli::ToolUsage();
        return Delivered(out, "pomuron-cli", err);
    }
    if (args[0] == "--version") {
        out << "pomuron-cli " << POMURON_VERSION << "\n";
        return Delivered(out, "pomuron-cli", err);
    }
    const cli::Command* command = cli::FindCommand(args[0]);
    if (!command) {
        err << "pomuron-cli: unknown command '" << cli::ShowControlCharacters(args[0])
            << "' (see pomuron-cli --help)\n";
        return 2;
    }
    const std::string who = "pomuron-cli " + args[0];
    cli::Given given(*command);
    bool help = false;
    if (Failure failure =
            cli::ReadArguments(*command, std::vector<std::string>(args.begin() + 1, args.end()), given, help))
        return cli::Report(err, (who + ": ").c_str(), failure);
    int code = 0;
    if (help)
        out << cli::CommandHelp(*command);
    else
        code = command->run(given, out, err);
    // A failing command keeps its own code, and its output is not checked.
    return code == 0 ? Delivered(out, who, err) : code;
}
