// pomuron-cli link: a sound's link, the short text that reproduces it.
#include <cstdint>
#include <optional>

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/SoundOptions.h"
#include "document/LinkText.h"

namespace {

constexpr const char* kPrefix = "pomuron-cli link: ";

void PrintUsage(std::ostream& out) {
    out << "Usage: pomuron-cli link (TEXT | --doc FILE.pmr) [OPTIONS]\n"
           "Prints the link of the sound: its word, then '.', the version 1 and the settings that differ\n"
           "from a new document's (L length per kana, M length in ms, F length set by hand, V volume,\n"
           "I intonation, P pitch, R rate in kHz, B bits, S seed), such as ぴゅーん.1P30S7.\n"
           "render, doc, play and plot take a link wherever they take TEXT, also percent-encoded or\n"
           "as an address whose fragment (after '#') is the link, and make the same bytes from it.\n"
           "\n"
        << SoundOptions::ArgumentHelp() << "Options:\n"
        << SoundOptions::Help()
        << "  --seed N            seed of the noise, 0 to 4294967295 (default: a link's seed, else 0)\n"
           "  --help              show this help\n";
}

}  // namespace

int RunLink(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SoundOptions sound;
    std::optional<std::uint32_t> seed;
    for (cli::ArgList list(args); !list.Done(); list.Next()) {
        if (list.IsHelp()) {
            PrintUsage(out);
            return 0;
        }
        if (list.IsOption() && list.Current() == "--seed") {
            std::string value;
            Failure failure = list.Value(value);
            if (!failure)
                failure = cli::ParseSeedOption(value, seed);
            if (failure)
                return cli::Report(err, kPrefix, failure);
            continue;
        }
        if (Failure failure = cli::TakeArgument(list, sound))
            return cli::Report(err, kPrefix, failure);
    }
    CliSettings settings;
    if (Failure failure = sound.Build(settings))
        return cli::Report(err, kPrefix, failure);
    // Without a seed the link keeps seed 0, so that the same command always prints the same link.
    std::string link;
    if (Failure failure = LinkOfRecord(settings.Settings(), settings.NoiseSeed(seed, 0), link))
        return cli::Report(err, kPrefix, failure);
    out << link << "\n";
    return 0;
}
