#include <cstdio>
#include <optional>
#include <utility>

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "document/SynthSettings.h"
#include "engine/RenderPipeline.h"
#include "kana/KanaDecoder.h"
#include "platform/Cp932.h"

namespace {

constexpr const char* kDecodeUsage =
    "Usage: pomuron-cli decode TEXT [--romaji] [--json]\n"
    "Prints the kana codes of TEXT (UTF-8 hiragana or katakana) on one line, ending with 1024.\n"
    "  --romaji           TEXT is romaji (dokka-n), made into kana first\n"
    "  --json             one JSON object instead: {\"kana\": the text as kana, \"codes\": [...]}\n";

constexpr const char* kCurvesUsage =
    "Usage: pomuron-cli curves TEXT [--length-scale N] [--intonation N] [--pitch N] [--romaji] [--json]\n"
    "Prints the curves drawn for TEXT as CSV: index,pitch,amplitude,waveform,onset\n"
    "(10000 points over the sound's normalized time; amplitude before normalization).\n"
    "Options (each N from 0 to 100, default 50):\n"
    "  --length-scale N   length per kana (the curves are over normalized time)\n"
    "  --intonation N     how far the vowels move the pitch\n"
    "  --pitch N          overall pitch\n"
    "  --romaji           TEXT is romaji (dokka-n), made into kana first\n"
    "  --json             one JSON object instead: \"kana\", \"intonation\", \"pitch\" and \"curves\",\n"
    "                     which holds the four curves as arrays of 10000 numbers each\n";

// A flag without a value (--romaji, --json): true when the current argument is that flag, which
// is then set; a usage failure when it was given a value.
bool TakeFlag(cli::ArgList& list, const char* name, bool& flag, Failure& failure) {
    if (!list.IsOption() || list.Current() != name)
        return false;
    failure = list.RefuseAttachedValue();
    flag = true;
    return true;
}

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

int RunDecode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> texts;
    bool romaji = false, json = false;
    for (cli::ArgList list(args); !list.Done(); list.Next()) {
        if (list.IsHelp()) {
            if (Failure failure = list.RefuseAttachedValue())
                return cli::Report(err, "pomuron-cli decode: ", failure);
            out << kDecodeUsage;
            return 0;
        }
        Failure refused;
        if (TakeFlag(list, "--romaji", romaji, refused) || TakeFlag(list, "--json", json, refused)) {
            if (refused)
                return cli::Report(err, "pomuron-cli decode: ", refused);
            continue;
        }
        if (list.IsOption()) {
            err << "pomuron-cli decode: unknown option '" << cli::ShowControlCharacters(list.Current())
                << "'\n";
            return 2;
        }
        texts.push_back(list.Current());
    }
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
    for (int i = 0; i < sequence->Capacity(); ++i)
        out << (i ? json ? ", " : " " : "") << sequence->At(i);
    out << (json ? "]}\n" : "\n");
    return 0;
}

int RunCurves(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> texts;
    bool romaji = false, json = false;
    int lengthScale = 50, intonation = 50, pitch = 50;
    for (cli::ArgList list(args); !list.Done(); list.Next()) {
        const std::string& arg = list.Current();
        if (list.IsHelp()) {
            if (Failure failure = list.RefuseAttachedValue())
                return cli::Report(err, "pomuron-cli curves: ", failure);
            out << kCurvesUsage;
            return 0;
        }
        Failure refused;
        if (TakeFlag(list, "--romaji", romaji, refused) || TakeFlag(list, "--json", json, refused)) {
            if (refused)
                return cli::Report(err, "pomuron-cli curves: ", refused);
            continue;
        }
        int* target = !list.IsOption()          ? nullptr
                      : arg == "--length-scale" ? &lengthScale
                      : arg == "--intonation"   ? &intonation
                      : arg == "--pitch"        ? &pitch
                                                : nullptr;
        if (target) {
            std::string text;
            if (Failure failure = list.Value(text))
                return cli::Report(err, "pomuron-cli curves: ", failure);
            std::optional<int> value;
            Failure failure = cli::ParseIntOption(arg, text, value);
            if (!failure)
                failure = cli::InRange(value, kParameterMin, kParameterMax, arg);
            if (failure)
                return cli::Report(err, "pomuron-cli curves: ", failure);
            *target = *value;
        } else if (list.IsOption()) {
            err << "pomuron-cli curves: unknown option '" << cli::ShowControlCharacters(arg) << "'\n";
            return 2;
        } else {
            texts.push_back(arg);
        }
    }
    if (texts.size() != 1) {
        err << "pomuron-cli curves: expected exactly one TEXT (see --help)\n";
        return 2;
    }
    (void)lengthScale;  // the curves span normalised time, whatever the length
    std::string cp932;
    auto sequence = DecodeArgument(texts[0], romaji, "pomuron-cli curves: ", cp932, err);
    if (!sequence)
        return 1;

    SoundCurves curves;
    DrawCurves(*sequence, pitch / 50.0, intonation / 50.0, curves);

    if (json) {
        out << "{\"kana\": " << cli::JsonString(Cp932ToUtf8Lossy(cp932)) << ", \"intonation\": " << intonation
            << ", \"pitch\": " << pitch << ",\n \"curves\": {";
        const std::pair<const char*, const TimeCurve*> columns[] = {{"pitch", &curves.pitch},
                                                                    {"amplitude", &curves.amplitude},
                                                                    {"waveform", &curves.waveform},
                                                                    {"onset", &curves.onset}};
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
    char line[160];
    for (int i = 0; i < curves.pitch.Count(); ++i) {
        std::snprintf(line, sizeof line, "%d,%.17g,%.17g,%.17g,%.17g\n", i, curves.pitch.Point(i),
                      curves.amplitude.Point(i), curves.waveform.Point(i), curves.onset.Point(i));
        out << line;
    }
    return 0;
}
