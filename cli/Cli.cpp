#include <map>

#include "PomuronVersion.h"
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"

namespace {

constexpr const char* kUsage =
    "Usage: pomuron-cli COMMAND [OPTIONS]\n"
    "Turns a kana sound word into a synthesized sound effect.\n"
    "\n"
    "Commands:\n"
    "  decode TEXT        print the kana codes of TEXT\n"
    "  curves TEXT        print the pitch, amplitude, waveform and onset curves as CSV\n"
    "  render TEXT -o F   render TEXT into the WAV file F (or a sound set into a folder)\n"
    "  doc TEXT -o F      write a .pmr document with these settings\n"
    "  info FILE          print the settings of a .pmr document\n"
    "  play TEXT          render TEXT and play it\n"
    "  plot TEXT -o F     draw the sound of TEXT into the SVG picture F\n"
    "  random             print sound words made by the word generator\n"
    "  link TEXT          print the link of a sound, which the other commands take as TEXT\n"
    "  vary TEXT          print the links of variations of a sound, --count N of them\n"
    "\n"
    "Options take their value as '--name value' or '--name=value'; '--' ends the options.\n"
    "TEXT '-' reads the text from standard input, '--doc -' the document.\n"
    "\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit codes: 0 success, 1 failure, 2 usage error.\n"
    "Run 'pomuron-cli COMMAND --help' for the options of a command.\n";

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// A command that succeeded has written all it has to say: whether that reached standard output
// (a full disk, /dev/full, a closed descriptor) decides the exit code.
int Delivered(std::ostream& out, const std::string& who, std::ostream& err) {
    out.flush();
    if (out)
        return 0;
    err << who << ": cannot write to standard output\n";
    return 1;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << kUsage;
        return Delivered(out, "pomuron-cli", err);
    }
    if (args[0] == "--version") {
        out << "pomuron-cli " << POMURON_VERSION << "\n";
        return Delivered(out, "pomuron-cli", err);
    }
    static const std::map<std::string, Command> commands = {
        {"decode", RunDecode}, {"curves", RunCurves}, {"render", RunRender}, {"doc", RunDoc},
        {"info", RunInfo},     {"play", RunPlay},     {"plot", RunPlot},     {"random", RunRandom},
        {"link", RunLink},     {"vary", RunVary},
    };
    auto found = commands.find(args[0]);
    if (found == commands.end()) {
        err << "pomuron-cli: unknown command '" << cli::ShowControlCharacters(args[0])
            << "' (see pomuron-cli --help)\n";
        return 2;
    }
    int code = found->second(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    return code == 0 ? Delivered(out, "pomuron-cli " + args[0], err) : code;
}
