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

}  // namespace

// An empty string from SoundNameProblem means that the name is acceptable.
Failure CheckSetName(const cli::Argument& argument, const cli::Given&) {
    if (std::string problem = SoundNameProblem(argument.value); !problem.empty())
        return cli::Usage("--name '" + argument.value + "': " + problem);
    return {};
}

int RunVary(const cli::Given& given, std::ostream& out, std::ostream& err) {
    SoundOptions sound(given);
    const std::optional<std::uint32_t> seed = given.Seed();
    const std::optional<int> count = given.Number("--count");
    const std::optional<std::string> name = given.Text("--name");
    if (!count)
        return cli::Report(err, kPrefix, cli::Usage("expected --count N (see --help)"));
    CliSettings settings;
    if (Failure failure = sound.Build(settings))
        return cli::Report(err, kPrefix, failure);
    // Must follow Build, which is what sets linkSeed for a link. Without --seed or a link's seed
    // it falls back to 0 and not to the clock.
    const std::uint32_t sourceSeed = settings.NoiseSeed(seed, 0);
    // Each variation starts from the same settings, not from the one before, so link 3 does not
    // depend on the count. With --name a and --count 2 the lines begin "a-1" and "a-2", each
    // followed by a tab.
    for (int i = 1; i <= *count; ++i) {
        const auto number = static_cast<std::uint32_t>(i);
        std::string link;
        // A failure here ends the command, but the links already written to out stay there.
        if (Failure failure = LinkOfRecord(SetVariation(settings.Settings(), number),
                                           SetVariationSeed(sourceSeed, number), link))
            return cli::Report(err, kPrefix, failure);
        if (name)
            out << *name << "-" << i << "\t";
        out << link << "\n";
    }
    return 0;
}
