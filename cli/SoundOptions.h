#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "cli/CommandTable.h"
#include "document/SettingsModel.h"
#include "document/SynthSettings.h"

// A settings model for one command: a new document's values until options, a document file or
// a link change them.
class CliSettings : public SettingsModel {
public:
    CliSettings() { ResetToNew(); }

    // The seed of the noise: the one given as an option, else a link's, else otherwise.
    std::uint32_t NoiseSeed(const std::optional<std::uint32_t>& given, std::uint32_t otherwise) const {
        return given ? *given : linkSeed ? *linkSeed : otherwise;
    }

    std::optional<std::uint32_t> linkSeed;  // set when the sound came from a link
};

// The options that describe a sound, shared by the commands that make one:
//   (TEXT | --doc FILE.pmr) [--length-scale N | --length-ms N] [--intonation N] [--pitch N]
//   [--volume N] [--bits 8|16] [--rate 11025|22050|44100] [--romaji]
// TEXT "-" reads the text from standard input, "--doc -" the document. A TEXT that looks like a
// link (LooksLikeLink) is one, and is opened as a document would be.
// A command makes them of its arguments as the command table read them, then calls Build.
class SoundOptions {
public:
    // Where one sound's text comes from: a TEXT operand or a --doc file, in the order given.
    struct Source {
        bool isDocument = false;
        std::string value;                // the text (UTF-8) or the document's path
        bool fromStandardInput = false;   // "-": value or bytes were read from standard input
        std::vector<std::uint8_t> bytes;  // a document read from standard input
        std::string name;                 // a set's sound: its name, for its file and in messages
    };

    // Every TEXT and the options above, as given (their values whole numbers where they must be).
    explicit SoundOptions(const cli::Given& given);

    // The sources given.
    const std::vector<Source>& Sources() const { return sources; }
    // One more source, as a set's sound (a link and its name) is added.
    void Add(Source source) { sources.push_back(std::move(source)); }

    // Reads standard input for a source "-" (there may be one at most: a usage failure for a
    // second; a Read failure for an input that cannot be read).
    Failure ReadStandardInput();

    // The values given that hold for every source: both lengths, or a value out of its range,
    // are usage failures (the message names the range).
    Failure CheckValues() const;

    // Puts the one sound into settings: CheckOneSource, ReadStandardInput, then Build(source).
    Failure Build(CliSettings& settings);

    // Puts a source's sound into settings through the document's setters, in the order the
    // window uses: the text (or the file), then the length, then the other parameters.
    // A usage failure for a value out of its range (CheckValues, and the total length for the
    // kana count); Text for a text that cannot be a sound; the file's own failure for a document
    // that cannot be read. Safe to call from several threads at once for different settings.
    Failure Build(const Source& source, CliSettings& settings) const;

private:
    // A check that there is exactly one source (a usage failure if not).
    Failure CheckOneSource() const;

    std::vector<Source> sources;
    std::optional<int> lengthScale, lengthMs, intonation, pitch, volume, bits, rate;
    bool romaji = false;  // every TEXT is romaji, made into kana first
};
