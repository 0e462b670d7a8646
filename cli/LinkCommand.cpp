// pomuron-cli link: a sound's link, the short text that reproduces it.
#include <cstdint>
#include <optional>

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/SoundOptions.h"
#include "document/LinkText.h"

namespace {

constexpr const char* kPrefix = "pomuron-cli link: ";

}  // namespace

int RunLink(const cli::Given& given, std::ostream& out, std::ostream& err) {
    SoundOptions sound(given);
    const std::optional<std::uint32_t> seed = given.Seed();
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
