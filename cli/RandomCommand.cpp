// pomuron-cli random: sound words from the word generator, one a line.
#include <optional>
#include <string_view>

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "document/RenderSettings.h"
#include "kana/WordGenerator.h"
#include "platform/Cp932.h"

namespace {

constexpr const char* kPrefix = "pomuron-cli random: ";

}  // namespace

// Looks for the other script among the options read before this one, so whichever comes second is
// refused. With "--katakana --hiragana" the error arises at --hiragana; repeating the same option
// passes.
Failure CheckOneScript(const cli::Argument& argument, const cli::Given& before) {
    const char* other = argument.option->name == std::string_view("--katakana") ? "--hiragana" : "--katakana";
    return before.Has(other) ? cli::Usage("give either --katakana or --hiragana, not both") : Failure{};
}

int RunRandom(const cli::Given& given, std::ostream& out, std::ostream& err) {
    const std::optional<std::uint32_t> seed = given.Seed();
    const long count = given.Number("--count").value_or(1);
    const KanaScript script = given.Has("--katakana")   ? KanaScript::Katakana
                              : given.Has("--hiragana") ? KanaScript::Hiragana
                                                        : KanaScript::Either;
    const bool json = given.Has("--json");

    // The seed is settled once and shown in the JSON output, so a run without --seed can be
    // repeated by giving that number back.
    const std::uint32_t used = SeedOrNow(seed);
    WordGenerator generator(used);
    if (json)
        out << "{\"seed\": " << used << ", \"words\": [";
    // A count of 0 skips the loop and still leaves valid JSON with an empty list.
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
    // Buffered output may fail only when it is flushed, so the stream is tested after that.
    out.flush();
    if (!out) {
        err << kPrefix << "cannot write the words to standard output\n";
        return 1;
    }
    return 0;
}
