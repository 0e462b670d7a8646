// pomuron-cli vary: variations of a sound, as 「ゆらしてセットに追加」 makes them, one link per line.
#include <cstdint>
#include <optional>

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/SoundOptions.h"
#include "document/LinkText.h"
#include "document/SoundIdeas.h"
#include "document/SoundSet.h"

namespace {

constexpr const char* kPrefix = "pomuron-cli vary: ";
constexpr int kMostVariations = 10000;

void PrintUsage(std::ostream& out) {
    out << "Usage: pomuron-cli vary (TEXT | --doc FILE.pmr) [OPTIONS] --count N\n"
           "Prints the links of N variations of the sound, one per line: variation i is the sound with\n"
           "ゆらす (length, intonation and pitch moved a little, maybe one kana changed) drawn from seed i,\n"
           "and the noise seed of the sound plus i. The same sound and seed give the same links.\n"
           "\n"
        << SoundOptions::ArgumentHelp() << "Options:\n"
        << SoundOptions::Help()
        << "  --seed N            seed of the sound's noise, 0 to 4294967295 (default: a link's seed,\n"
           "                      else 0)\n"
           "  --count N           how many variations, 1 to 10000\n"
           "  --name NAME         print lines of a sound set (.pmrset) instead: NAME-1, a tab, the link\n"
           "  --help              show this help\n";
}

}  // namespace

int RunVary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SoundOptions sound;
    std::optional<std::uint32_t> seed;
    std::optional<int> count;
    std::optional<std::string> name;
    for (cli::ArgList list(args); !list.Done(); list.Next()) {
        const std::string& arg = list.Current();
        if (list.IsHelp()) {
            if (Failure failure = list.RefuseAttachedValue())
                return cli::Report(err, kPrefix, failure);
            PrintUsage(out);
            return 0;
        }
        if (list.IsOption() && (arg == "--seed" || arg == "--count" || arg == "--name")) {
            std::string value;
            Failure failure = list.Value(value);
            if (!failure && arg == "--seed")
                failure = cli::ParseSeedOption(value, seed);
            if (!failure && arg == "--count") {
                failure = cli::ParseIntOption(arg, value, count);
                if (!failure)
                    failure = cli::InRange(count, 1, kMostVariations, arg);
            }
            if (!failure && arg == "--name") {
                if (std::string problem = SoundNameProblem(value); !problem.empty())
                    failure = cli::Usage("--name '" + value + "': " + problem);
                name = value;
            }
            if (failure)
                return cli::Report(err, kPrefix, failure);
            continue;
        }
        if (Failure failure = cli::TakeArgument(list, sound))
            return cli::Report(err, kPrefix, failure);
    }
    if (!count)
        return cli::Report(err, kPrefix, cli::Usage("expected --count N (see --help)"));
    CliSettings settings;
    if (Failure failure = sound.Build(settings))
        return cli::Report(err, kPrefix, failure);
    const std::uint32_t sourceSeed = settings.NoiseSeed(seed, 0);
    for (int i = 1; i <= *count; ++i) {
        const auto number = static_cast<std::uint32_t>(i);
        std::string link;
        if (Failure failure = LinkOfRecord(SetVariation(settings.Settings(), number),
                                           SetVariationSeed(sourceSeed, number), link))
            return cli::Report(err, kPrefix, failure);
        if (name)
            out << *name << "-" << i << "\t";
        out << link << "\n";
    }
    return 0;
}
