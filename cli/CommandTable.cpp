/*
 * Holds the constant rows behind the help texts and the reading of arguments, and builds those
 * texts. Option rows are gathered into groups and groups into a command's option list; a row of
 * kCommands ties that list to its usage pieces, help column and run function. FindCommand picks a
 * row, ReadArguments looks options up in it, and CommandHelp joins its texts, with AddHelpLine
 * laying out the lines for it and for ToolUsage. The arrays are constants that live for the whole
 * run, so pointers and spans into them stay valid.
 */
#include "cli/CommandTable.h"

#include <cstring>

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "document/SynthSettings.h"

namespace cli {

namespace {

// What the commands that make a sound say of TEXT, and the options that describe the sound
// (SoundOptions reads them).
constexpr const char* kSoundHead =
    "Arguments:\n"
    "  TEXT                the sound word in hiragana or katakana (at most 80 bytes in Shift-JIS),\n"
    "                      or a sound's link, such as ぴゅーん.1P30S7, which also gives the seed\n"
    "                      (see pomuron-cli link --help); - reads it from standard input\n"
    "\n"
    "Options:\n";

// With kAnyNumber, reading only proves that a value is an int: "--pitch 101" and "--bits 12" both
// get through ReadArguments, and the limits named in the help are not enforced by these rows. The
// two length options agree at their ends: by 4 x N + 50, scale 0 is 50 ms per kana, 50 is 250 ms
// and 100 is 450 ms.
constexpr Option kSoundOptions[] = {
    {"--romaji", nullptr, {}, "TEXT is romaji (dokka-n), made into kana first; upper case gives katakana"},
    {"--doc", "FILE.pmr", {}, "take the text and the settings from a document instead"},
    {"--length-scale", "N", kAnyNumber, "length per kana, 4 x N + 50 ms (0 to 100, default 50)"},
    {"--length-ms", "N", kAnyNumber,
     "total length, 50 to 450 ms per kana; rounded down to whole kana lengths"},
    {"--intonation", "N", kAnyNumber, "how far the vowels move the pitch (0 to 100, default 50)"},
    {"--pitch", "N", kAnyNumber, "overall pitch (0 to 100, default 50)"},
    {"--volume", "N", kAnyNumber, "loudness in percent (0 to 100, default 100)"},
    {"--bits", "8|16", kAnyNumber, "sample width (default 16)"},
    {"--rate", "11025|22050|44100", kAnyNumber, "sample rate in Hz (default 44100)"},
};

// The options of the commands that write several files at once (BatchOptions reads them).
constexpr Option kBatchOptions[] = {
    {"--out-dir",
     "DIR",
     {},
     "several TEXTs and --doc files at once, each into a file of its own in DIR\n"
     "(made when missing), named after the document or the text"},
    {"--name-template",
     "T",
     {},
     "the names of those files: {name} (the document's name or the text),\n"
     "{index} (its position from 1); default {name}"},
};

// Copied into the groups of decode and curves. The commands that make a sound use the --romaji row
// of kSoundOptions instead, so a change of wording here does not reach them.
constexpr Option kRomaji{"--romaji", nullptr, {}, "TEXT is romaji (dokka-n), made into kana first"};
constexpr Option kTrace{"--trace", nullptr, {}, "write the trace lines of the render to standard error"};
// Supplies the help line only: ReadArguments answers --help before it searches the rows. That is
// why decode and curves, which do not list it, still accept --help.
constexpr Option kHelp{"--help", nullptr, {}, "show this help"};

// The rows read best as written: clang-format would put each field of a long one on a line of
// its own.
// clang-format off

constexpr const char* kDecodeUsage[] = {
    "Usage: pomuron-cli decode TEXT [--romaji] [--json]\n"
    "Prints the kana codes of TEXT (UTF-8 hiragana or katakana) on one line, ending with 1024.\n"};
constexpr Option kDecodeOwn[] = {
    kRomaji,
    {"--json", nullptr, {}, "one JSON object instead: {\"kana\": the text as kana, \"codes\": [...]}"},
};
// A single group still needs this outer array, because Command::options is a span of groups.
constexpr std::span<const Option> kDecodeOptions[] = {kDecodeOwn};

// The curves command takes the settings record's own range for its values.
constexpr Range kParameterRange{kParameterMin, kParameterMax};

// The text ends with its own "Options" heading, since CommandHelp puts the option lines straight
// after the last piece.
constexpr const char* kCurvesUsage[] = {
    "Usage: pomuron-cli curves TEXT [--length-scale N] [--intonation N] [--pitch N] [--romaji] [--json]\n"
    "Prints the curves drawn for TEXT as CSV: index,pitch,amplitude,waveform,onset\n"
    "(10000 points over the sound's normalized time; amplitude before normalization).\n"
    "Options (each N from 0 to 100, default 50):\n"};
// Unlike the same names in kSoundOptions, these values are held to their range while the arguments
// are read, so one above kParameterMax is already a usage failure in ReadArguments.
constexpr Option kCurvesOwn[] = {
    {"--length-scale", "N", kParameterRange, "length per kana (the curves are over normalized time)"},
    {"--intonation", "N", kParameterRange, "how far the vowels move the pitch"},
    {"--pitch", "N", kParameterRange, "overall pitch"},
    kRomaji,
    {"--json", nullptr, {},
     "one JSON object instead: \"kana\", \"intonation\", \"pitch\" and \"curves\",\n"
     "which holds the four curves as arrays of 10000 numbers each"},
};
constexpr std::span<const Option> kCurvesOptions[] = {kCurvesOwn};

// The first piece ends with a blank line because kSoundHead follows it directly and opens with the
// "Arguments:" heading. kSoundHead in turn ends with "Options:", ready for the option lines.
constexpr const char* kRenderUsage[] = {
    "Usage: pomuron-cli render (TEXT | --doc FILE.pmr) [OPTIONS] -o OUT.wav\n"
    "       pomuron-cli render (TEXT | --doc FILE.pmr)... [OPTIONS] --out-dir DIR\n"
    "       pomuron-cli render --set FILE.pmrset [OPTIONS] --out-dir DIR\n"
    "Renders the sound word TEXT (UTF-8 hiragana or katakana) into a RIFF/WAVE file, or a FLAC\n"
    "(.flac) or Ogg Vorbis (.ogg) file by the name's extension; with --out-dir, each TEXT and\n"
    "document into a file of its own, on all cores.\n"
    "\n",
    kSoundHead};
// --seed has no Range because a Range holds ints: with a 32-bit int the largest is 2147483647,
// below the 4294967295 allowed here. CheckSeed parses the value as an unsigned 32-bit number
// instead.
constexpr Option kRenderOutput[] = {
    {"--seed", "N", {},
     "seed of the noise, 0 to 4294967295 (default: the current time in seconds);\n"
     "the same seed and settings give the same bytes",
     CheckSeed},
    kTrace,
    {"-o", "OUT.wav", {}, "the file to write; - writes the WAV bytes to standard output"},
};
// --loudness has no Range either, so ReadArguments does not hold it to whole numbers; which values
// pass is up to CheckLoudness.
constexpr Option kRenderSet[] = {
    {"--set", "FILE.pmrset", {},
     "every sound of a sound set, each into a file named after it in the\n"
     "--out-dir folder; a malformed line is reported with its number",
     CheckOneSet},
    {"--format", "wav|flac|ogg", {}, "the format of the --out-dir files (default wav)", CheckFormat},
    {"--loudness", "LUFS", {},
     "level every sound to this loudness, -70 to 0 (EBU R128; for sounds\n"
     "under 400 ms over the whole sound), lowering the gain where the\n"
     "peaks would clip",
     CheckLoudness},
    kHelp,
};
// The order of the groups is the order of the help, so the group that ends in kHelp comes last.
// Find searches in the same order and stops at the first match: an option named in two groups
// would be shown twice, but its second row would never be used.
constexpr std::span<const Option> kRenderOptions[] = {kSoundOptions, kRenderOutput, kBatchOptions, kRenderSet};

constexpr const char* kDocUsage[] = {
    "Usage: pomuron-cli doc (TEXT | --doc FILE.pmr) [OPTIONS] -o OUT.pmr\n"
    "       pomuron-cli doc (TEXT | --doc FILE.pmr)... [OPTIONS] --out-dir DIR\n"
    "Writes a Pomuron document (.pmr) with the text and the settings given, as the window\n"
    "would save them: the length follows the kana count as it does there.\n"
    "\n",
    kSoundHead};
// doc has no --seed row, so calling Given::Seed for it would end the program in Known.
constexpr Option kDocOutput[] = {
    {"-o", "OUT.pmr", {}, "the file to write; - writes the document's bytes to standard output"},
};
// A group of its own, so that --help can follow kBatchOptions, which render shares and continues
// with further options.
constexpr Option kHelpOnly[] = {kHelp};
constexpr std::span<const Option> kDocOptions[] = {kSoundOptions, kDocOutput, kBatchOptions, kHelpOnly};

constexpr const char* kInfoUsage[] = {
    "Usage: pomuron-cli info FILE.pmr [--json]\n"
    "Prints the nine fields of a Pomuron document, one 'name: value' line each:\n"
    "lengthScale, lengthMs, lengthManual, intonation, pitch, volume, bitsIndex, rateIndex,\n"
    "and text (in UTF-8; bytes that do not decode and control characters as \\xNN); then what\n"
    "they make: sampleWidth (8 or 16 bits), sampleRate (in Hz), both 'unknown' for an index\n"
    "outside its list, and soundLength, the sound's length in milliseconds as the window opens\n"
    "the document ('none' when it makes no sound).\n"};
constexpr Option kInfoOwn[] = {
    {"--json", nullptr, {}, "one JSON object instead, with the same names; the values it lacks are null"},
    kHelp,
};
constexpr std::span<const Option> kInfoOptions[] = {kInfoOwn};

constexpr const char* kPlayUsage[] = {
    "Usage: pomuron-cli play (TEXT | --doc FILE.pmr) [OPTIONS]\n"
    "Renders the sound and plays it; returns when it has ended. Exits 1 when no sound\n"
    "device can be opened. Ctrl+C or SIGTERM silences it at once and exits 130 or 143.\n"
    "\n",
    kSoundHead};
constexpr Option kPlayOwn[] = {
    {"--seed", "N", {}, "seed of the noise, 0 to 4294967295 (default: the current time in seconds)",
     CheckSeed},
    kHelp,
};
// Without a "-o" row, "play TEXT -o F" is refused as an unknown option.
constexpr std::span<const Option> kPlayOptions[] = {kSoundOptions, kPlayOwn};

constexpr const char* kPlotUsage[] = {
    "Usage: pomuron-cli plot (TEXT | --doc FILE.pmr) [OPTIONS] -o OUT.svg\n"
    "Draws the sound of TEXT as an SVG picture: the waveform, the amplitude and pitch curves\n"
    "that made it, the kana where each begins, and the time in seconds.\n"
    "\n",
    kSoundHead};
// --size takes two numbers in one word, such as 800x300, which a Range cannot describe, so the
// whole text goes to CheckPlotSize.
constexpr Option kPlotOwn[] = {
    {"--seed", "N", {}, "seed of the noise, 0 to 4294967295 (default: the current time in seconds)",
     CheckSeed},
    {"--size", "WxH", {}, "the picture's size in pixels (default 800x300)", CheckPlotSize},
    kTrace,
    {"-o", "OUT.svg", {}, "the file to write; - writes the SVG to standard output"},
    kHelp,
};
constexpr std::span<const Option> kPlotOptions[] = {kSoundOptions, kPlotOwn};

constexpr const char* kRandomUsage[] = {
    "Usage: pomuron-cli random [--seed N] [--count K] [--katakana | --hiragana] [--json]\n"
    "Prints sound words made from the patterns of onomatopoeia (ピッ, ドーン, ドキドキ, ギャーン,\n"
    "ピロリロリン), one per line in UTF-8. Each word is accepted by render and makes an audible sound.\n"
    "\n"
    "Options:\n"};
// --katakana and --hiragana are flags, so their value is empty when CheckOneScript runs; it can go
// only by the option itself and the arguments before it.
constexpr Option kRandomOwn[] = {
    {"--seed", "N", {},
     "0 to 4294967295 (default: the current time in seconds); the same seed gives\n"
     "the same words",
     CheckSeed},
    {"--count", "K", Range{1, 1000000}, "how many words, 1 to 1000000 (default 1)"},
    {"--katakana", nullptr, {}, "every word in katakana", CheckOneScript},
    {"--hiragana", nullptr, {}, "every word in hiragana (default: each word in one of the two at random)",
     CheckOneScript},
    {"--json", nullptr, {}, "one JSON object instead: {\"seed\": the seed used, \"words\": [...]}"},
    kHelp,
};
constexpr std::span<const Option> kRandomOptions[] = {kRandomOwn};

// In the example ぴゅーん.1P30S7, the 1 after the dot is the version, P30 sets the pitch to 30 and S7
// the seed to 7. Settings left at a new document's values do not appear.
constexpr const char* kLinkUsage[] = {
    "Usage: pomuron-cli link (TEXT | --doc FILE.pmr) [OPTIONS]\n"
    "Prints the link of the sound: its word, then '.', the version 1 and the settings that differ\n"
    "from a new document's (L length per kana, M length in ms, F length set by hand, V volume,\n"
    "I intonation, P pitch, R rate in kHz, B bits, S seed), such as ぴゅーん.1P30S7.\n"
    "render, doc, play and plot take a link wherever they take TEXT, also percent-encoded or\n"
    "as an address whose fragment (after '#') is the link, and make the same bytes from it.\n"
    "\n",
    kSoundHead};
// The default differs from the --seed rows of render, play, plot and random, which name the
// current time: here it is fixed, so the help text must not be shared with them.
constexpr Option kLinkOwn[] = {
    {"--seed", "N", {}, "seed of the noise, 0 to 4294967295 (default: a link's seed, else 0)", CheckSeed},
    kHelp,
};
constexpr std::span<const Option> kLinkOptions[] = {kSoundOptions, kLinkOwn};

// For a sound with seed 7, variation 3 is drawn from seed 3 and gets noise seed 7 + 3 = 10.
constexpr const char* kVaryUsage[] = {
    "Usage: pomuron-cli vary (TEXT | --doc FILE.pmr) [OPTIONS] --count N\n"
    "Prints the links of N variations of the sound, one per line: variation i is the sound with\n"
    "ゆらす (length, intonation and pitch moved a little, maybe one kana changed) drawn from seed i,\n"
    "and the noise seed of the sound plus i. The same sound and seed give the same links.\n"
    "\n",
    kSoundHead};
// A row cannot mark an option as required: "vary TEXT" without --count passes ReadArguments, which
// checks only the options that were given.
constexpr Option kVaryOwn[] = {
    {"--seed", "N", {},
     "seed of the sound's noise, 0 to 4294967295 (default: a link's seed,\n"
     "else 0)",
     CheckSeed},
    {"--count", "N", Range{1, 10000}, "how many variations, 1 to 10000"},
    {"--name", "NAME", {}, "print lines of a sound set (.pmrset) instead: NAME-1, a tab, the link",
     CheckSetName},
    kHelp,
};
constexpr std::span<const Option> kVaryOptions[] = {kSoundOptions, kVaryOwn};

// The table: name, synopsis and summary (the tool's usage), --help and its column, options,
// whether it takes operands, whether an unknown option's message sees --help, and what runs it.
constexpr Command kCommands[] = {
    {"decode", "TEXT",      "print the kana codes of TEXT",
     kDecodeUsage, 21, kDecodeOptions, true,  false, RunDecode},
    {"curves", "TEXT",      "print the pitch, amplitude, waveform and onset curves as CSV",
     kCurvesUsage, 21, kCurvesOptions, true,  false, RunCurves},
    {"render", "TEXT -o F", "render TEXT into the WAV file F (or a sound set into a folder)",
     kRenderUsage, 22, kRenderOptions, true,  true,  RunRender},
    {"doc",    "TEXT -o F", "write a .pmr document with these settings",
     kDocUsage,    22, kDocOptions,    true,  true,  RunDoc},
    {"info",   "FILE",      "print the settings of a .pmr document",
     kInfoUsage,   12, kInfoOptions,   true,  true,  RunInfo},
    {"play",   "TEXT",      "render TEXT and play it",
     kPlayUsage,   22, kPlayOptions,   true,  true,  RunPlay},
    {"plot",   "TEXT -o F", "draw the sound of TEXT into the SVG picture F",
     kPlotUsage,   22, kPlotOptions,   true,  true,  RunPlot},
    {"random", "",          "print sound words made by the word generator",
     kRandomUsage, 16, kRandomOptions, false, true,  RunRandom},
    {"link",   "TEXT",      "print the link of a sound, which the other commands take as TEXT",
     kLinkUsage,   22, kLinkOptions,   true,  true,  RunLink},
    {"vary",   "TEXT",      "print the links of variations of a sound, --count N of them",
     kVaryUsage,   22, kVaryOptions,   true,  true,  RunVary},
};

// clang-format on

// The options of the tool itself, before a command.
constexpr Option kToolOptions[] = {
    {"--help", nullptr, {}, "show this help"},
    {"--version", nullptr, {}, "show the version"},
};

// Appends one line of a usage text to text: name and value (an option and what it takes, a
// command and its operands) after two blanks, then help from column on, on a line of its own when
// the two would not leave it two blanks; a '\n' in help goes on in the same column.
void AddHelpLine(std::string& text, std::string_view name, const char* value, const char* help, int column) {
    // text already holds the earlier lines, so the width of this one is measured from here.
    const std::size_t start = text.size();
    text.append("  ").append(name);
    // An empty value adds no blank after the name, as for a flag or for random, which has no
    // synopsis.
    if (*value)
        text.append(" ").append(value);
    const auto indent = static_cast<std::size_t>(column);
    // With column 22, "  --pitch N" is 11 characters wide and gets 11 blanks. "  --rate
    // 11025|22050|44100" is 26 wide, and 26 + 2 exceeds 22, so its help starts on a new line after
    // 22 blanks. A width of exactly 20 still fits, with two blanks left.
    if (text.size() - start + 2 > indent)
        text.append("\n").append(indent, ' ');
    else
        text.append(indent - (text.size() - start), ' ');
    // Each turn copies one line of the help and indents the next. The loop ends when no '\n' is
    // left, and the remaining piece is added below; a help text ending in '\n' would therefore
    // leave a line of blanks.
    for (const char* end; (end = std::strchr(help, '\n')); help = end + 1)
        text.append(help, end).append("\n").append(indent, ' ');
    text.append(help).append("\n");
}

// A flag's value is nullptr, which AddHelpLine would dereference, so it is passed on as an empty
// string.
void AddOptionLines(std::string& text, std::span<const Option> options, int column) {
    for (const Option& option : options)
        AddHelpLine(text, option.name, option.value ? option.value : "", option.help, column);
}

}  // namespace

// The rows are filled by position, and takesOperands and unknownSeesHelp are neighbouring bools:
// swapping them in a row still compiles but changes which arguments the command accepts.
std::span<const Command> Commands() {
    return kCommands;
}

// The name must match in full and in case; nullptr means there is no such command, so the result
// needs a test before use.
const Command* FindCommand(std::string_view name) {
    for (const Command& command : Commands())
        if (name == command.name)
            return &command;
    return nullptr;
}

std::string ToolUsage() {
    std::string usage;
    // Only spares reallocations while the text grows; a longer text is still built correctly.
    usage.reserve(2048);
    usage +=
        "Usage: pomuron-cli COMMAND [OPTIONS]\n"
        "Turns a kana sound word into a synthesized sound effect.\n"
        "\n"
        "Commands:\n";
    // The widest entry, "  render TEXT -o F", takes 18 characters and leaves three blanks before
    // column 21. One wider than 19 would push its summary onto the next line.
    for (const Command& command : Commands())
        AddHelpLine(usage, command.name, command.synopsis, command.summary, 21);
    usage +=
        "\n"
        "Options take their value as '--name value' or '--name=value'; '--' ends the options.\n"
        "TEXT '-' reads the text from standard input, '--doc -' the document.\n"
        "\n";
    AddOptionLines(usage, kToolOptions, 21);
    return usage +
           "\n"
           "Exit codes: 0 success, 1 failure, 2 usage error.\n"
           "Run 'pomuron-cli COMMAND --help' for the options of a command.\n";
}

std::string CommandHelp(const Command& command) {
    std::string help;
    help.reserve(4096);
    // Nothing is put between the pieces, so each must bring its own line ends.
    for (const char* piece : command.usage)
        help += piece;
    // kSoundHead is aligned by hand to column 22, so a row that uses it must also have 22 as its
    // column, or the TEXT lines and the option lines would no longer line up.
    for (std::span<const Option> group : command.options)
        AddOptionLines(help, group, command.column);
    return help;
}

}  // namespace cli
