/*
 * Turns one kana text into the decoder's codes or into four sampled curves, printed as JSON or as
 * plain text. Both commands insist on a single operand and hand it to DecodeArgument, which reads
 * it, converts it to CP932 and decodes it, reporting its own failures. They return 2 for a wrong
 * operand count, 1 for a text that fails and 0 otherwise. Nothing is written to out before
 * decoding has succeeded, so a failed command leaves standard output empty.
 */
#include <cstdio>
#include <optional>
#include <utility>

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "engine/RenderPipeline.h"
#include "kana/KanaDecoder.h"
#include "platform/Cp932.h"

namespace {

// Decodes TEXT ("-": a line of standard input), or explains on err why not.
std::unique_ptr<KanaSequence> DecodeArgument(const std::string& argument, bool romaji, const char* prefix,
                                             std::string& cp932, std::ostream& err) {
    std::string utf8 = argument;
    if (argument == "-") {
        if (Failure failure = cli::ReadTextFromStandardInput(utf8)) {
            cli::Report(err, prefix, failure);
            return nullptr;
        }
    }
    // The converted text goes back to the caller through cp932, since the JSON output shows the
    // kana that was decoded rather than the argument as typed.
    if (Failure failure = cli::TextToCp932(utf8, romaji, cp932)) {
        cli::Report(err, prefix, failure);
        return nullptr;
    }
    auto sequence = KanaDecoder().Decode(cp932.c_str());
    if (!sequence)
        cli::Report(err, prefix, cli::NotAKanaText(cp932));
    return sequence;
}

}  // namespace

int RunDecode(const cli::Given& given, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> texts = given.Operands();
    const bool romaji = given.Has("--romaji"), json = given.Has("--json");
    if (texts.size() != 1) {
        err << "pomuron-cli decode: expected exactly one TEXT (see --help)\n";
        return 2;
    }
    std::string cp932;
    auto sequence = DecodeArgument(texts[0], romaji, "pomuron-cli decode: ", cp932, err);
    if (!sequence)
        return 1;
    if (json)
        out << "{\"kana\": " << cli::JsonString(Cp932ToUtf8Lossy(cp932)) << ", \"codes\": [";
    // One loop serves both forms and runs over the sequence's whole capacity. Codes 3 and 7 come
    // out as "3, 7" in JSON and as "3 7" in plain text, with no separator before the first.
    for (int i = 0; i < sequence->Capacity(); ++i)
        out << (i ? json ? ", " : " " : "") << sequence->At(i);
    out << (json ? "]}\n" : "\n");
    return 0;
}

int RunCurves(const cli::Given& given, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> texts = given.Operands();
    const bool romaji = given.Has("--romaji"), json = given.Has("--json");
    const int intonation = given.Number("--intonation").value_or(50),
              pitch = given.Number("--pitch").value_or(50);
    if (texts.size() != 1) {
        err << "pomuron-cli curves: expected exactly one TEXT (see --help)\n";
        return 2;
    }
    // --length-scale is taken but left aside: the curves span normalised time, whatever the length.
    std::string cp932;
    auto sequence = DecodeArgument(texts[0], romaji, "pomuron-cli curves: ", cp932, err);
    if (!sequence)
        return 1;

    SoundCurves curves;
    // The options count in fiftieths, so the default 50 becomes 1.0, 25 becomes 0.5 and 100
    // becomes 2.0. Dividing by 50 as an integer would lose the fractions.
    DrawCurves(*sequence, pitch / 50.0, intonation / 50.0, curves);

    if (json) {
        out << "{\"kana\": " << cli::JsonString(Cp932ToUtf8Lossy(cp932)) << ", \"intonation\": " << intonation
            << ", \"pitch\": " << pitch << ",\n \"curves\": {";
        const std::pair<const char*, const TimeCurve*> columns[] = {{"pitch", &curves.pitch},
                                                                    {"amplitude", &curves.amplitude},
                                                                    {"waveform", &curves.waveform},
                                                                    {"onset", &curves.onset}};
        // The first curve follows a bare line break and the later ones a comma, so no comma trails
        // the last.
        const char* between = "\n  ";
        for (const auto& [name, curve] : columns) {
            out << between << "\"" << name << "\": [";
            for (int i = 0; i < curve->Count(); ++i)
                out << (i ? "," : "") << cli::JsonNumber(curve->Point(i));
            out << "]";
            between = ",\n  ";
        }
        out << "}}\n";
        return 0;
    }
    out << "index,pitch,amplitude,waveform,onset\n";
    // With 17 significant digits a double reads back exactly. Such a number takes at most 24
    // characters, so four of them, an 11-character index, the commas, the line break and the
    // terminator need 113 of the 160.
    char line[160];
    // The pitch curve's count sets the number of rows, and the other three are read at the same
    // indexes, so all four need the same length.
    for (int i = 0; i < curves.pitch.Count(); ++i) {
        std::snprintf(line, sizeof line, "%d,%.17g,%.17g,%.17g,%.17g\n", i, curves.pitch.Point(i),
                      curves.amplitude.Point(i), curves.waveform.Point(i), curves.onset.Point(i));
        out << line;
    }
    return 0;
}
