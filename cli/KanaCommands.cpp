#include <cstdio>
#include <optional>

#include "CliCommands.h"
#include "CliSupport.h"
#include "KanaDecoder.h"
#include "RenderPipeline.h"

namespace {

constexpr const char* kDecodeUsage =
    "Usage: pomuron-cli decode TEXT [--romaji]\n"
    "Prints the kana codes of TEXT (UTF-8 hiragana or katakana) on one line, ending with 1024.\n"
    "  --romaji           TEXT is romaji (dokka-n), made into kana first\n";

constexpr const char* kCurvesUsage =
    "Usage: pomuron-cli curves TEXT [--length-scale N] [--intonation N] [--pitch N] [--romaji]\n"
    "Prints the curves drawn for TEXT as CSV: index,pitch,amplitude,waveform,onset\n"
    "(10000 points over the sound's normalized time; amplitude before normalization).\n"
    "Options (each N from 0 to 100, default 50):\n"
    "  --length-scale N   length per kana (the curves are over normalized time)\n"
    "  --intonation N     how far the vowels move the pitch\n"
    "  --pitch N          overall pitch\n"
    "  --romaji           TEXT is romaji (dokka-n), made into kana first\n";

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
    bool romaji = false;
    for (cli::ArgList list(args); !list.Done(); list.Next()) {
        if (list.IsHelp()) {
            out << kDecodeUsage;
            return 0;
        }
        if (list.IsOption() && list.Current() == "--romaji") {
            if (Failure failure = list.RefuseAttachedValue())
                return cli::Report(err, "pomuron-cli decode: ", failure);
            romaji = true;
            continue;
        }
        if (list.IsOption()) {
            err << "pomuron-cli decode: unknown option '" << list.Current() << "'\n";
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
    for (int i = 0; i < sequence->Capacity(); ++i)
        out << (i ? " " : "") << sequence->At(i);
    out << "\n";
    return 0;
}

int RunCurves(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> texts;
    bool romaji = false;
    int lengthScale = 50, intonation = 50, pitch = 50;
    for (cli::ArgList list(args); !list.Done(); list.Next()) {
        const std::string& arg = list.Current();
        if (list.IsHelp()) {
            out << kCurvesUsage;
            return 0;
        }
        if (list.IsOption() && arg == "--romaji") {
            if (Failure failure = list.RefuseAttachedValue())
                return cli::Report(err, "pomuron-cli curves: ", failure);
            romaji = true;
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
                failure = cli::InRange(value, 0, 100, arg);
            if (failure)
                return cli::Report(err, "pomuron-cli curves: ", failure);
            *target = *value;
        } else if (list.IsOption()) {
            err << "pomuron-cli curves: unknown option '" << arg << "'\n";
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

    out << "index,pitch,amplitude,waveform,onset\n";
    char line[160];
    for (int i = 0; i < curves.pitch.Count(); ++i) {
        std::snprintf(line, sizeof line, "%d,%.17g,%.17g,%.17g,%.17g\n", i, curves.pitch.Point(i),
                      curves.amplitude.Point(i), curves.waveform.Point(i), curves.onset.Point(i));
        out << line;
    }
    return 0;
}
