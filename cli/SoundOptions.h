#pragma once

#include <cstddef>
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

// The options that describe a sound, shared by the commands that make one:
//   (TEXT | --doc FILE.pmr) [--length-scale N | --length-ms N] [--intonation N] [--pitch N]
//   [--volume N] [--bits 8|16] [--rate 11025|22050|44100]
// A command hands every argument that is not its own to Take, then calls Build.
class SoundOptions {
public:
    enum class Taken { Yes, No, UsageError };

    // Takes args[i] (and its value, moving i on to it) when it is TEXT or one of the options
    // above. UsageError, with a one-line message, for a missing or malformed value or a second TEXT.
    Taken Take(const std::vector<std::string>& args, std::size_t& i, std::string& message);

    // Puts the sound into settings through the document's setters, in the order the window
    // uses: the text (or the file), then the length, then the other parameters.
    // 0 on success; 2 (usage) when the text and the file are both or neither given, or both
    // lengths; 1 for a value that no control could produce, a text that cannot be a sound,
    // or a file that cannot be read. message: one line.
    int Build(CliSettings& settings, std::string& message) const;

    // The option lines of a usage text.
    static const char* Help();

private:
    std::optional<std::string> text;
    std::optional<std::string> documentPath;
    std::optional<int> lengthScale, lengthMs, intonation, pitch, volume, bits, rate;
};
