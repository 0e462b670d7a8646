#include "SoundOptions.h"

#include <algorithm>

#include "CliSupport.h"
#include "Cp932.h"
#include "DocumentFile.h"

namespace {

// A range check with the message that names the option and the values it takes.
bool InRange(const std::optional<int>& value, int low, int high, const char* option, std::string& message) {
    if (!value || (*value >= low && *value <= high))
        return true;
    message = std::string(option) + " must be between " + std::to_string(low) + " and " +
              std::to_string(high) + ", not " + std::to_string(*value);
    return false;
}

}  // namespace

void CliSettings::Open(const SynthSettings& loaded) {
    ReplaceSettings(loaded);
    if (GetText()[0] != '\0')
        DecodeText();
    if (GetLengthMs() > 0)
        SetLengthMs(GetLengthMs());
}

const char* SoundOptions::Help() {
    return "  TEXT                the sound word in hiragana or katakana (at most 80 bytes in Shift-JIS)\n"
           "  --romaji            TEXT is romaji (dokka-n), made into kana first; upper case gives katakana\n"
           "  --doc FILE.pmr      take the text and the settings from a document instead\n"
           "  --length-scale N    length per kana, 4 x N + 50 ms (0 to 100, default 50)\n"
           "  --length-ms N       total length, 50 to 450 ms per kana; rounded down to whole kana lengths\n"
           "  --intonation N      how far the vowels move the pitch (0 to 100, default 50)\n"
           "  --pitch N           overall pitch (0 to 100, default 50)\n"
           "  --volume N          loudness in percent (0 to 100, default 100)\n"
           "  --bits 8|16         sample width (default 16)\n"
           "  --rate 11025|22050|44100\n"
           "                      sample rate in Hz (default 44100)\n";
}

SoundOptions::Taken SoundOptions::Take(cli::ArgList& args, std::string& message) {
    const std::string& arg = args.Current();
    if (!args.IsOption()) {
        sources.push_back(Source{false, arg, false, {}});
        return Taken::Yes;
    }
    if (arg == "--romaji") {
        if (args.RefusesAttachedValue(message))
            return Taken::UsageError;
        romaji = true;
        return Taken::Yes;
    }
    std::optional<int>* number = arg == "--length-scale" ? &lengthScale
                                 : arg == "--length-ms"  ? &lengthMs
                                 : arg == "--intonation" ? &intonation
                                 : arg == "--pitch"      ? &pitch
                                 : arg == "--volume"     ? &volume
                                 : arg == "--bits"       ? &bits
                                 : arg == "--rate"       ? &rate
                                                         : nullptr;
    if (!number && arg != "--doc")
        return Taken::No;
    std::string name = arg;
    std::optional<std::string> value = args.Value(message);
    if (!value)
        return Taken::UsageError;
    if (!number) {
        sources.push_back(Source{true, *value, false, {}});
        return Taken::Yes;
    }
    std::optional<int> parsed = cli::ParseInt(*value);
    if (!parsed) {
        message = name + " needs a whole number, not '" + *value + "'";
        return Taken::UsageError;
    }
    *number = parsed;
    return Taken::Yes;
}

int SoundOptions::CheckOneSource(std::string& message) const {
    const Source* text = nullptr;
    const Source* document = nullptr;
    for (const Source& source : sources) {
        const Source*& seen = source.isDocument ? document : text;
        if (seen) {
            message = source.isDocument ? "expected one --doc FILE.pmr, got '" + seen->value + "' and '" +
                                              source.value + "' (--out-dir takes several)"
                                        : "expected one TEXT, got '" + seen->value + "' and '" +
                                              source.value + "' (--out-dir takes several)";
            return 2;
        }
        seen = &source;
    }
    if (text && document) {
        message = "give either TEXT or --doc, not both";
        return 2;
    }
    if (!text && !document) {
        message = "expected a TEXT or --doc FILE.pmr (see --help)";
        return 2;
    }
    return 0;
}

int SoundOptions::ReadStandardInput(std::string& message) {
    Source* reader = nullptr;
    for (Source& source : sources) {
        if (source.value != "-" || source.fromStandardInput)
            continue;
        if (reader) {
            message = "standard input can be read only once, for one TEXT - or --doc -";
            return 2;
        }
        reader = &source;
    }
    if (!reader)
        return 0;
    bool read = reader->isDocument
                    ? cli::ReadBytesFromStandardInput(kMaxDocumentFileBytes, reader->bytes, message)
                    : cli::ReadTextFromStandardInput(reader->value, message);
    if (!read)
        return 1;
    reader->fromStandardInput = true;
    return 0;
}

int SoundOptions::Build(CliSettings& settings, std::string& message) {
    if (int code = CheckOneSource(message))
        return code;
    if (int code = ReadStandardInput(message))
        return code;
    return Build(sources.front(), settings, message);
}

int SoundOptions::CheckValues(std::string& message) const {
    if (romaji &&
        std::none_of(sources.begin(), sources.end(), [](const Source& s) { return !s.isDocument; })) {
        message = "--romaji needs a TEXT to make into kana";
        return 2;
    }
    if (lengthScale && lengthMs) {
        message = "give either --length-scale or --length-ms, not both";
        return 2;
    }
    if (!InRange(lengthScale, 0, 100, "--length-scale", message) ||
        !InRange(intonation, 0, 100, "--intonation", message) ||
        !InRange(pitch, 0, 100, "--pitch", message) || !InRange(volume, 0, 100, "--volume", message))
        return 2;
    if (bits && *bits != 8 && *bits != 16) {
        message = "--bits must be 8 or 16, not " + std::to_string(*bits);
        return 2;
    }
    if (rate && *rate != 11025 && *rate != 22050 && *rate != 44100) {
        message = "--rate must be 11025, 22050 or 44100, not " + std::to_string(*rate);
        return 2;
    }
    return 0;
}

int SoundOptions::Build(const Source& source, CliSettings& settings, std::string& message) const {
    // Values that no control could produce are usage errors, found before any file is read.
    if (int code = CheckValues(message))
        return code;

    if (source.isDocument) {
        const std::string shownPath = source.fromStandardInput ? "standard input" : source.value;
        SynthSettings loaded = settings.Settings();
        std::string error;
        bool read = source.fromStandardInput ? LoadDocument(source.bytes.data(), source.bytes.size(), loaded)
                                             : ReadDocumentFile(source.value, loaded, error);
        if (!read) {
            message = "cannot open " + shownPath + ": " + (error.empty() ? kUnexpectedFileFormat : error);
            return 1;
        }
        settings.Open(loaded);
        if (settings.GetText()[0] == '\0') {
            message = "the document " + shownPath + " has an empty text";
            return 1;
        }
    } else {
        TextResult converted = romaji ? cli::RomajiToCp932(source.value) : Utf8ToCp932(source.value);
        if (!converted.ok) {
            message = romaji ? converted.error : "the text cannot be made into a sound: " + converted.error;
            return 1;
        }
        const std::string& cp932 = converted.text;
        if (cp932.empty()) {
            message = "the text is empty";
            return 1;
        }
        if (cp932.find('\0') != std::string::npos) {
            message = "the text cannot be made into a sound: it holds a NUL character";
            return 1;
        }
        if (cp932.size() > static_cast<std::size_t>(kTextBoxLimitBytes)) {
            message = "the text is " + std::to_string(cp932.size()) + " bytes in Shift-JIS; at most " +
                      std::to_string(kTextBoxLimitBytes) + " fit";
            return 1;
        }
        settings.SetText(cp932.c_str());
    }
    if (!settings.IsTextValid()) {
        message = "the text cannot be made into a sound: " + cli::DecodeFailure(settings.GetText());
        return 1;
    }

    // As the window: a text change keeps the per-kana scale, the length slider goes through
    // SetLengthMs and so ends on a whole number of kana lengths.
    const int kana = settings.GetKanaCount();
    if (!InRange(lengthMs, 50 * kana, 450 * kana, "--length-ms", message)) {
        message += " for " + std::to_string(kana) + " kana";
        return 2;
    }

    if (lengthMs) {
        settings.SetLengthMs(*lengthMs);
    } else if (lengthScale) {
        settings.SetLengthScale(*lengthScale);
    } else if (!source.isDocument) {
        settings.SetLengthScale(settings.GetLengthScale());
    }
    if (intonation)
        settings.SetIntonation(*intonation);
    if (pitch)
        settings.SetPitch(*pitch);
    if (volume)
        settings.SetVolume(*volume);
    if (bits)
        settings.SetBitsIndex(*bits == 8 ? 0 : 1);
    if (rate)
        settings.SetRateIndex(*rate == 11025 ? 0 : *rate == 22050 ? 1 : 2);
    return 0;
}
