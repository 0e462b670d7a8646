/*
 * Renders sound words to sound files: one to a path or standard output, or many into a folder.
 * RunRender decides which applies and refuses clashing options. Each sound then takes the same
 * path: its settings are built, Render fills a WaveBuffer, ImageToWrite picks the plain or the
 * levelled image, and that image is saved. The fallback noise seed and the loudness are settled
 * once per run, so a folder's sounds share them. Messages go to err, which keeps standard output
 * for the sound's bytes.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <optional>
#include <sstream>
#include <thread>

#include "base/WindowMessages.h"
#include "cli/Batch.h"
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/RenderOptions.h"
#include "cli/SetSource.h"
#include "cli/SoundOptions.h"
#include "document/RenderSettings.h"
#include "document/SoundFile.h"
#include "engine/RenderPipeline.h"
#include "engine/WaveBuffer.h"
#include "platform/SoundEncoder.h"

namespace {

constexpr const char* kPrefix = "pomuron-cli render: ";

// Renders settings into wave; a Sound failure when the sound cannot be made. warning: a note for a
// sound that was made but is not what the text suggests.
Failure Render(const CliSettings& settings, std::uint32_t seed, bool traceOn, WaveBuffer& wave,
               std::string& warning) {
    // The null stands for the curves, which only the plot needs.
    return cli::RenderWithTrace(MakeRenderParams(settings.Settings(), seed), traceOn, wave, nullptr, warning);
}

// The WAVE image to write: the rendered one, or with loudness a copy levelled to it in levelled
// (the header stays, as the size does). note: what the levelling could not do.
Failure ImageToWrite(const WaveBuffer& wave, const std::optional<double>& loudness,
                     std::vector<std::uint8_t>& levelled, const std::uint8_t*& image, std::string& note) {
    // image owns nothing: it points into wave, or further down into levelled, so both must outlive
    // its use and levelled must not be resized meanwhile.
    image = wave.Image();
    if (!loudness)
        return {};
    Levelling outcome;
    if (Failure failure = LevelImage(wave, *loudness, levelled, outcome))
        return failure;
    image = levelled.data();
    if (outcome.result == Levelling::Result::Silent) {
        note = "silent, not levelled";
    } else if (outcome.result == Levelling::Result::Limited) {
        // Asked for -5 but able to reach only -9.3, the note reads "levelled to -9.3 LUFS, not
        // -5.0: louder would clip". The sound is still written, at the level reached.
        std::ostringstream text;
        text << std::fixed << std::setprecision(1) << "levelled to " << outcome.reachedLufs << " LUFS, not "
             << *loudness << ": louder would clip";
        note = text.str();
    }
    return {};
}

// With the window's message for the same failure after the system's reason.
Failure WriteSound(const std::string& path, const WaveBuffer& wave, SoundFormat format,
                   const std::optional<double>& loudness, std::string& note) {
    std::vector<std::uint8_t> levelled;
    const std::uint8_t* image = nullptr;
    if (Failure failure = ImageToWrite(wave, loudness, levelled, image, note))
        return failure;
    Failure failure = WriteSoundFile(path, wave, image, format);
    // A Sound failure passes unchanged, because the window's saving message fits only failures of
    // the file itself.
    return failure.what == Failure::What::Sound ? failure : cli::WhenSaving(failure, kWaveFailed);
}

// How the files are written: their format (for --out-dir) and the loudness they are levelled to.
struct OutputChoice {
    // Empty means that --format was not given. RunRender needs that difference to refuse the
    // option without --out-dir, so the WAVE default is filled in only by RenderIntoFolder.
    std::optional<SoundFormat> format;
    std::optional<double> loudness;
};

// --loudness LUFS: a number from -70 to 0.
Failure ParseLoudness(const std::string& value, std::optional<double>& loudness) {
    char* end = nullptr;
    const double parsed = std::strtod(value.c_str(), &end);
    // An empty value needs its own test, as strtod would leave end on the terminator and yield 0.
    // The end test refuses trailing characters, as in "-16x", and the negated range also refuses
    // NaN, for which both comparisons are false.
    if (value.empty() || *end != '\0' || !(parsed >= -70 && parsed <= 0))
        return cli::Usage("--loudness must be a number from -70 to 0 (LUFS), not '" + value + "'");
    loudness = parsed;
    return {};
}

// The files' format and loudness as given (and checked as they were read).
OutputChoice ChoiceOf(const cli::Given& given) {
    OutputChoice choice;
    if (std::optional<std::string> format = given.Text("--format"))
        choice.format = FormatNamed(*format);
    // The returned Failure is ignored because CheckLoudness has already put the same text through
    // the same parser.
    if (std::optional<std::string> loudness = given.Text("--loudness"))
        ParseLoudness(*loudness, choice.loudness);
    return choice;
}

int RenderIntoFolder(SoundOptions& sound, const cli::BatchOptions& batch,
                     const std::optional<std::uint32_t>& given, std::uint32_t seed, bool traceOn,
                     const OutputChoice& choice, std::ostream& err) {
    const SoundFormat format = choice.format.value_or(SoundFormat::Wave);
    std::vector<std::string> paths;
    if (Failure failure = cli::PrepareFolder(sound, batch, FormatExtension(format), paths))
        return cli::Report(err, kPrefix, failure);
    // Several threads may run this at once, so the settings, wave and buffers are local to each
    // call. Notes go into the list handed in rather than straight to err.
    auto work = [&](const SoundOptions::Source& source, const cli::BatchSave& save,
                    std::vector<std::string>& notes) -> Failure {
        CliSettings settings;
        if (Failure built = sound.Build(source, settings))
            return built;
        WaveBuffer wave;
        std::string warning;
        if (Failure rendered = Render(settings, settings.NoiseSeed(given, seed), traceOn, wave, warning))
            return rendered;
        if (!warning.empty())
            notes.push_back(warning);
        std::vector<std::uint8_t> levelled;
        const std::uint8_t* image = nullptr;
        std::string note;
        if (Failure failure = ImageToWrite(wave, choice.loudness, levelled, image, note))
            return failure;
        if (!note.empty())
            notes.push_back(note);
        return SaveSoundBytes(wave, image, format, save);
    };
    // Trace lines of several renders at once would interleave: one at a time when they are asked for.
    unsigned threads = traceOn ? 1 : std::thread::hardware_concurrency();
    // threads can be 0 here, as hardware_concurrency returns 0 where the number is unknown.
    return cli::RunBatch(sound.Sources(), paths, work, threads, kWaveFailed, kPrefix, err);
}

}  // namespace

// before holds the options read earlier, so the second --set is the one refused.
Failure CheckOneSet(const cli::Argument&, const cli::Given& before) {
    return before.Has("--set") ? cli::Usage("give one --set FILE.pmrset") : Failure{};
}

Failure CheckFormat(const cli::Argument& argument, const cli::Given&) {
    if (!FormatNamed(argument.value))
        return cli::Usage("--format must be wav, flac or ogg, not '" + argument.value + "'");
    return {};
}

// Only the verdict counts here; the parsed number is dropped and ChoiceOf reads it again.
Failure CheckLoudness(const cli::Argument& argument, const cli::Given&) {
    std::optional<double> loudness;
    return ParseLoudness(argument.value, loudness);
}

int RunRender(const cli::Given& given, std::ostream& out, std::ostream& err) {
    SoundOptions sound(given);
    const cli::BatchOptions batch(given);
    const cli::RenderOptions render(given);
    const std::optional<std::string> output = given.Text("-o"), set = given.Text("--set");
    const OutputChoice choice = ChoiceOf(given);
    // This has to come before the single-sound path, which dereferences output without a test and
    // relies on a missing -o having been refused when there is no --out-dir.
    if (Failure failure = batch.Check(output, "-o OUT.wav"))
        return cli::Report(err, kPrefix, failure);
    if (choice.format && !batch.outDir)
        return cli::Report(
            err, kPrefix,
            cli::Usage("--format is for --out-dir; -o takes the format from the name's extension"));
    // Taken once, before any sound is rendered, so that a batch does not draw a new fallback seed
    // for each file.
    const std::uint32_t noiseSeed = render.NoiseSeed();
    if (set) {
        if (!batch.outDir)
            return cli::Report(err, kPrefix, cli::Usage("--set writes into a folder: give --out-dir DIR"));
        if (!sound.Sources().empty())
            return cli::Report(err, kPrefix, cli::Usage("give either --set or TEXT and --doc, not both"));
        std::vector<SoundSetProblem> problems;
        // The set's sounds are added to sound, whose sources RenderIntoFolder then goes through,
        // so this must come first. Malformed lines are collected in problems and do not stop the
        // others.
        if (Failure failure = cli::AddSetSounds(*set, sound, problems))
            return cli::Report(err, kPrefix, failure);
        for (const SoundSetProblem& problem : problems)
            err << kPrefix << cli::ShowControlCharacters(*set) << ":" << problem.lineNumber << ": "
                << cli::ShowControlCharacters(problem.message) << "\n";
        const int code = RenderIntoFolder(sound, batch, render.seed, noiseSeed, render.traceOn, choice, err);
        if (code == 0 && !problems.empty())
            err << kPrefix << problems.size() << " malformed line" << (problems.size() == 1 ? "" : "s")
                << " of " << cli::ShowControlCharacters(*set) << " made no sound\n";
        // A failure of the batch keeps its own code. If the batch succeeds but the set had
        // malformed lines, the result is 1 even though the other sounds were written.
        return code != 0 ? code : problems.empty() ? 0 : 1;
    }
    if (batch.outDir)
        return RenderIntoFolder(sound, batch, render.seed, noiseSeed, render.traceOn, choice, err);

    CliSettings settings;
    if (Failure failure = sound.Build(settings))
        return cli::Report(err, kPrefix, failure);
    WaveBuffer wave;
    std::string warning;
    if (Failure failure =
            Render(settings, settings.NoiseSeed(render.seed, noiseSeed), render.traceOn, wave, warning))
        return cli::Report(err, kPrefix, failure);
    if (!warning.empty())
        err << kPrefix << cli::ShowControlCharacters(warning) << "\n";

    std::string note;
    Failure failure;
    if (*output == "-") {
        std::vector<std::uint8_t> levelled;
        const std::uint8_t* image = nullptr;
        failure = ImageToWrite(wave, choice.loudness, levelled, image, note);
        // Standard output has no name to take a format from, so it gets the WAVE image as it is.
        // The wave's size holds for the levelled copy as well.
        if (!failure && !cli::WriteBytes(out, image, static_cast<std::size_t>(wave.ImageSize()))) {
            err << kPrefix << "cannot write the sound to standard output\n";
            return 1;
        }
    } else {
        failure = WriteSound(*output, wave, FormatOfPath(*output), choice.loudness, note);
    }
    // The note is printed before the failure is reported, so a levelling note still appears when
    // saving fails afterwards.
    if (!note.empty())
        err << kPrefix << note << "\n";
    return cli::Report(err, kPrefix, failure);
}
