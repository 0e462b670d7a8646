/*
 * Gathers a command's sound options and applies them to a settings model. The constructor only
 * collects the sources and the optional values; checking them waits for Build, so that problems
 * come back as a Failure. Build(settings) does the whole sequence for one sound, while a command
 * with several sources needs ReadStandardInput before it calls Build(source), which is const and
 * expects the content of a "-" source to be there already. Options are applied last, over what the
 * text, link or document brought.
 */
#include "cli/SoundOptions.h"

#include <algorithm>
#include <string_view>

#include "cli/CliSupport.h"
#include "cli/LinkSource.h"
#include "document/DocumentFile.h"
#include "document/SoundLink.h"

using cli::InRange;

SoundOptions::SoundOptions(const cli::Given& given)
    : lengthScale(given.Number("--length-scale")),
      lengthMs(given.Number("--length-ms")),
      intonation(given.Number("--intonation")),
      pitch(given.Number("--pitch")),
      volume(given.Number("--volume")),
      bits(given.Number("--bits")),
      rate(given.Number("--rate")),
      romaji(given.Has("--romaji")) {
    // Walks the arguments in the order given, which becomes the order of sources; an argument
    // without an option is a TEXT.
    for (const cli::Argument& argument : given.Arguments()) {
        if (!argument.option)
            sources.push_back(Source{false, argument.value, false, {}, {}});
        else if (argument.option->name == std::string_view("--doc"))
            sources.push_back(Source{true, argument.value, false, {}, {}});
    }
}

Failure SoundOptions::CheckOneSource() const {
    const Source* text = nullptr;
    const Source* document = nullptr;
    for (const Source& source : sources) {
        // seen is a reference to one of the two pointers, so the assignment at the end of the loop
        // records this source under its own kind. With the operands "a" and "b", the second pass
        // finds text already set and reports both values.
        const Source*& seen = source.isDocument ? document : text;
        if (seen)
            return cli::Usage(source.isDocument ? "expected one --doc FILE.pmr, got '" + seen->value +
                                                      "' and '" + source.value + "' (--out-dir takes several)"
                                                : "expected one TEXT, got '" + seen->value + "' and '" +
                                                      source.value + "' (--out-dir takes several)");
        seen = &source;
    }
    if (text && document)
        return cli::Usage("give either TEXT or --doc, not both");
    if (!text && !document)
        return cli::Usage("expected a TEXT or --doc FILE.pmr (see --help)");
    return {};
}

Failure SoundOptions::ReadStandardInput() {
    Source* reader = nullptr;
    for (Source& source : sources) {
        // The flag matters as well as the value: a text read from standard input may itself be
        // "-", and without the flag a second call would read the input again.
        if (source.value != "-" || source.fromStandardInput)
            continue;
        if (reader)
            return cli::Usage("standard input can be read only once, for one TEXT - or --doc -");
        reader = &source;
    }
    if (!reader)
        return {};
    Failure failure = reader->isDocument
                          ? cli::ReadBytesFromStandardInput(kMaxDocumentFileBytes, reader->bytes)
                          : cli::ReadTextFromStandardInput(reader->value);
    // Set only after a successful read. A document keeps "-" as its value and has its content in
    // bytes, while a text replaces the value itself.
    if (!failure)
        reader->fromStandardInput = true;
    return failure;
}

Failure SoundOptions::Build(CliSettings& settings) {
    if (Failure failure = CheckOneSource())
        return failure;
    if (Failure failure = ReadStandardInput())
        return failure;
    // CheckOneSource has passed, so front() exists and is the only source.
    return Build(sources.front(), settings);
}

Failure SoundOptions::CheckValues() const {
    // One TEXT among several documents is enough to pass; --romaji has no effect on the documents.
    if (romaji && std::none_of(sources.begin(), sources.end(), [](const Source& s) { return !s.isDocument; }))
        return cli::Usage("--romaji needs a TEXT to make into kana");
    if (lengthScale && lengthMs)
        return cli::Usage("give either --length-scale or --length-ms, not both");
    // All four checks run before the loop starts, and the first failure in this order is the one
    // returned. --length-ms is missing here because its range depends on the kana count, which
    // Build(source) knows only once the text is set.
    for (Failure failure : {InRange(lengthScale, kParameterMin, kParameterMax, "--length-scale"),
                            InRange(intonation, kParameterMin, kParameterMax, "--intonation"),
                            InRange(pitch, kParameterMin, kParameterMax, "--pitch"),
                            InRange(volume, kParameterMin, kParameterMax, "--volume")})
        if (failure)
            return failure;
    if (bits && *bits != 8 && *bits != 16)
        return cli::Usage("--bits must be 8 or 16, not " + std::to_string(*bits));
    if (rate && *rate != 11025 && *rate != 22050 && *rate != 44100)
        return cli::Usage("--rate must be 11025, 22050 or 44100, not " + std::to_string(*rate));
    return {};
}

// Changes nothing but settings, and may already have changed it when a later step fails: a
// --length-ms out of range is found after the text has been set. After a failure the caller should
// not use settings as a finished sound.
Failure SoundOptions::Build(const Source& source, CliSettings& settings) const {
    // Values that no control could produce are usage errors, found before any file is read.
    if (Failure failure = CheckValues())
        return failure;

    // A --doc path that happens to look like a link is still opened as a file.
    const bool fromLink = !source.isDocument && LooksLikeLink(source.value);
    if (fromLink) {
        if (Failure failure = cli::OpenLink(source.value, settings))
            return failure;
    } else if (source.isDocument) {
        const std::string shownPath = source.fromStandardInput ? "standard input" : source.value;
        // Starts from the current record because LoadDocument replaces the text only up to its NUL
        // and keeps the bytes after it.
        SynthSettings loaded = settings.Settings();
        if (source.fromStandardInput) {
            if (!LoadDocument(source.bytes.data(), source.bytes.size(), loaded))
                return {Failure::What::Format, 0, shownPath};
        } else if (Failure failure = ReadDocumentFile(source.value, loaded)) {
            return cli::WhenOpening(failure);
        }
        settings.OpenRecord(loaded);  // as the window opens a file
        if (settings.GetText()[0] == '\0')
            return {Failure::What::Text, 0, "the document " + shownPath + " has an empty text"};
    } else {
        std::string cp932;
        if (Failure failure = cli::TextToCp932(source.value, romaji, cp932))
            return failure;
        // The limit counts Shift-JIS bytes, not characters, so a full-width kana takes two of
        // them.
        if (cp932.size() > static_cast<std::size_t>(kTextBoxLimitBytes))
            return {Failure::What::Text, 0,
                    "the text is " + std::to_string(cp932.size()) + " bytes in Shift-JIS; at most " +
                        std::to_string(kTextBoxLimitBytes) + " fit"};
        settings.SetText(cp932.c_str());
    }
    if (!settings.IsTextValid())
        return cli::NotAKanaText(settings.GetText());

    // As the window: a text change keeps the per-kana scale, the length slider goes through
    // SetLengthMs and so ends on a whole number of kana lengths.
    const int kana = settings.GetKanaCount();
    // The range grows with the text: for 5 kana it runs from 5 * kKanaMsMin to 5 * kKanaMsMax.
    // This has to follow the validity check above, which makes sure there is a kana count to
    // multiply.
    if (Failure failure = InRange(lengthMs, kKanaMsMin * kana, kKanaMsMax * kana, "--length-ms")) {
        failure.detail += " for " + std::to_string(kana) + " kana";
        return failure;
    }

    if (lengthMs) {
        settings.SetLengthMs(*lengthMs);
    } else if (lengthScale) {
        settings.SetLengthScale(*lengthScale);
    } else if (!source.isDocument && !fromLink) {
        // Not a leftover: the same scale goes through the setter again now that the new text is in
        // place. A document or a link is left out, so it keeps the length it came with.
        settings.SetLengthScale(settings.GetLengthScale());
    }
    if (intonation)
        settings.SetIntonation(*intonation);
    if (pitch)
        settings.SetPitch(*pitch);
    if (volume)
        settings.SetVolume(*volume);
    // The model holds positions in its lists, not the values: 8 becomes 0 and 16 becomes 1. The
    // last branch here and for the rate relies on CheckValues having refused everything else, so
    // 44100 is what is left for index 2.
    if (bits)
        settings.SetBitsIndex(*bits == 8 ? 0 : 1);
    if (rate)
        settings.SetRateIndex(*rate == 11025 ? 0 : *rate == 22050 ? 1 : 2);
    return {};
}
