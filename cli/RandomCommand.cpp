// pomuron-cli random: sound words from the word generator, one a line.
#include <optional>

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "document/RenderSettings.h"
#include "kana/WordGenerator.h"
#include "platform/Cp932.h"

namespace {

constexpr const char* kPrefix = "pomuron-cli random: ";
constexpr int kMostWords = 1000000;

void PrintUsage(std::ostream& out) {
    out << "Usage: pomuron-cli random [--seed N] [--count K] [--katakana | --hiragana] [--json]\n"
           "Prints sound words made from the patterns of onomatopoeia (ピッ, ドーン, ドキドキ, ギャーン,\n"
           "ピロリロリン), one per line in UTF-8. Each word is accepted by render and makes an audible "
           "sound.\n"
           "\n"
           "Options:\n"
           "  --seed N      0 to 4294967295 (default: the current time in seconds); the same seed gives\n"
           "                the same words\n"
           "  --count K     how many words, 1 to 1000000 (default 1)\n"
           "  --katakana    every word in katakana\n"
           "  --hiragana    every word in hiragana (default: each word in one of the two at random)\n"
           "  --json        one JSON object instead: {\"seed\": the seed used, \"words\": [...]}\n"
           "  --help        show this help\n";
}

}  // namespace

int RunRandom(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::uint32_t> seed;
    long count = 1;
    KanaScript script = KanaScript::Either;
    bool json = false;
    for (cli::ArgList list(args); !list.Done(); list.Next()) {
        const std::string& arg = list.Current();
        if (list.IsHelp()) {
            if (Failure failure = list.RefuseAttachedValue())
                return cli::Report(err, kPrefix, failure);
            PrintUsage(out);
            return 0;
        }
        if (list.IsOption() && (arg == "--seed" || arg == "--count")) {
            std::string value;
            if (Failure failure = list.Value(value))
                return cli::Report(err, kPrefix, failure);
            if (arg == "--seed") {
                if (Failure failure = cli::ParseSeedOption(value, seed))
                    return cli::Report(err, kPrefix, failure);
                continue;
            }
            std::optional<int> parsed;
            Failure failure = cli::ParseIntOption(arg, value, parsed);
            if (!failure)
                failure = cli::InRange(parsed, 1, kMostWords, arg);
            if (failure)
                return cli::Report(err, kPrefix, failure);
            count = *parsed;
            continue;
        }
        if (list.IsOption() && (arg == "--katakana" || arg == "--hiragana")) {
            if (Failure failure = list.RefuseAttachedValue())
                return cli::Report(err, kPrefix, failure);
            KanaScript chosen = arg == "--katakana" ? KanaScript::Katakana : KanaScript::Hiragana;
            if (script != KanaScript::Either && chosen != script) {
                err << kPrefix << "give either --katakana or --hiragana, not both\n";
                return 2;
            }
            script = chosen;
            continue;
        }
        if (list.IsOption() && arg == "--json") {
            if (Failure failure = list.RefuseAttachedValue())
                return cli::Report(err, kPrefix, failure);
            json = true;
            continue;
        }
        err << kPrefix << (list.IsOption() ? "unknown option '" : "unexpected argument '")
            << cli::ShowControlCharacters(arg) << "' (see --help)\n";
        return 2;
    }

    const std::uint32_t used = SeedOrNow(seed);
    WordGenerator generator(used);
    if (json)
        out << "{\"seed\": " << used << ", \"words\": [";
    for (long i = 0; i < count; ++i) {
        // The generator only makes kana, which CP932 always holds.
        std::string word;
        Cp932ToUtf8(generator.Next(script).text, word);
        if (json)
            out << (i ? ",\n  " : "\n  ") << cli::JsonString(word);
        else
            out << word << "\n";
    }
    if (json)
        out << "\n]}\n";
    out.flush();
    if (!out) {
        err << kPrefix << "cannot write the words to standard output\n";
        return 1;
    }
    return 0;
}
