#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SettingsModel.h"
#include "SynthSettings.h"

// A settings model for one command: a new document's values until options or a document file
// change them.
class CliSettings : public SettingsModel {
public:
    CliSettings() { ResetToNew(); }
    // As opening the file in the window: the record replaced, its text decoded and its length
    // re-derived from the kana count.
    void Open(const SynthSettings& loaded);
};

namespace cli {
class ArgList;
}

// The options that describe a sound, shared by the commands that make one:
//   (TEXT | --doc FILE.pmr) [--length-scale N | --length-ms N] [--intonation N] [--pitch N]
//   [--volume N] [--bits 8|16] [--rate 11025|22050|44100] [--romaji]
// TEXT "-" reads the text from standard input, "--doc -" the document.
// A command hands every argument that is not its own to Take, then calls Build.
class SoundOptions {
public:
    enum class Taken { Yes, No, UsageError };

    // Where one sound's text comes from: a TEXT operand or a --doc file, in the order given.
    struct Source {
        bool isDocument = false;
        std::string value;                // the text (UTF-8) or the document's path
        bool fromStandardInput = false;   // "-": value or bytes were read from standard input
        std::vector<std::uint8_t> bytes;  // a document read from standard input
    };

    // Takes the current argument (and its value) when it is TEXT or one of the options above.
    // UsageError, with a one-line message, for a missing or malformed value.
    Taken Take(cli::ArgList& args, std::string& message);

    // The sources given, and a check that there is exactly one (2 with a message if not).
    const std::vector<Source>& Sources() const { return sources; }
    int CheckOneSource(std::string& message) const;

    // Reads standard input for a source "-" (there may be one at most). 0, or the exit code
    // (2 for a second "-", 1 for an input that cannot be read) with a message.
    int ReadStandardInput(std::string& message);

    // The values given that hold for every source: both lengths, or a value out of its range,
    // are usage errors (2, with a message that names the range); else 0.
    int CheckValues(std::string& message) const;

    // Puts the one sound into settings: CheckOneSource, ReadStandardInput, then Build(source).
    int Build(CliSettings& settings, std::string& message);

    // Puts a source's sound into settings through the document's setters, in the order the
    // window uses: the text (or the file), then the length, then the other parameters.
    // 0 on success; 2 (usage) for both lengths or a value out of its range; 1 for a text that
    // cannot be a sound or a file that cannot be read. message: one line. Safe to call from
    // several threads at once for different settings.
    int Build(const Source& source, CliSettings& settings, std::string& message) const;

    // The option lines of a usage text.
    static const char* Help();

private:
    std::vector<Source> sources;
    std::optional<int> lengthScale, lengthMs, intonation, pitch, volume, bits, rate;
    bool romaji = false;  // every TEXT is romaji, made into kana first
};
