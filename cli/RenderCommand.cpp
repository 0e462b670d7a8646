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

void PrintUsage(std::ostream& out) {
    out << "Usage: pomuron-cli render (TEXT | --doc FILE.pmr) [OPTIONS] -o OUT.wav\n"
           "       pomuron-cli render (TEXT | --doc FILE.pmr)... [OPTIONS] --out-dir DIR\n"
           "       pomuron-cli render --set FILE.pmrset [OPTIONS] --out-dir DIR\n"
           "Renders the sound word TEXT (UTF-8 hiragana or katakana) into a RIFF/WAVE file, or a FLAC\n"
           "(.flac) or Ogg Vorbis (.ogg) file by the name's extension; with --out-dir, each TEXT and\n"
           "document into a file of its own, on all cores.\n"
           "\n"
        << SoundOptions::ArgumentHelp() << "Options:\n"
        << SoundOptions::Help()
        << "  --seed N            seed of the noise, 0 to 4294967295 (default: the current time in "
           "seconds);\n"
           "                      the same seed and settings give the same bytes\n"
           "  --trace             write the trace lines of the render to standard error\n"
           "  -o OUT.wav          the file to write; - writes the WAV bytes to standard output\n"
        << cli::BatchHelp()
        << "  --set FILE.pmrset   every sound of a sound set, each into a file named after it in the\n"
           "                      --out-dir folder; a malformed line is reported with its number\n"
           "  --format wav|flac|ogg\n"
           "                      the format of the --out-dir files (default wav)\n"
           "  --loudness LUFS     level every sound to this loudness, -70 to 0 (EBU R128; for sounds\n"
           "                      under 400 ms over the whole sound), lowering the gain where the\n"
           "                      peaks would clip\n"
        << "  --help              show this help\n";
}

// Renders settings into wave; a Sound failure when the sound cannot be made. warning: a note for a
// sound that was made but is not what the text suggests.
Failure Render(const CliSettings& settings, std::uint32_t seed, bool traceOn, WaveBuffer& wave,
               std::string& warning) {
    return cli::RenderWithTrace(MakeRenderParams(settings.Settings(), seed), traceOn, wave, nullptr, warning);
}

// The WAVE image to write: the rendered one, or with loudness a copy levelled to it in levelled
// (the header stays, as the size does). note: what the levelling could not do.
Failure ImageToWrite(const WaveBuffer& wave, const std::optional<double>& loudness,
                     std::vector<std::uint8_t>& levelled, const std::uint8_t*& image, std::string& note) {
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
    return failure.what == Failure::What::Sound ? failure : cli::WhenSaving(failure, kWaveFailed);
}

// How the files are written: their format (for --out-dir) and the loudness they are levelled to.
struct OutputChoice {
    std::optional<SoundFormat> format;
    std::optional<double> loudness;
};

// --loudness LUFS: a number from -70 to 0.
Failure ParseLoudness(const std::string& value, std::optional<double>& loudness) {
    char* end = nullptr;
    const double parsed = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !(parsed >= -70 && parsed <= 0))
        return cli::Usage("--loudness must be a number from -70 to 0 (LUFS), not '" + value + "'");
    loudness = parsed;
    return {};
}

int RenderIntoFolder(SoundOptions& sound, const cli::BatchOptions& batch,
                     const std::optional<std::uint32_t>& given, std::uint32_t seed, bool traceOn,
                     const OutputChoice& choice, std::ostream& err) {
    const SoundFormat format = choice.format.value_or(SoundFormat::Wave);
    std::vector<std::string> paths;
    if (Failure failure = cli::PrepareFolder(sound, batch, FormatExtension(format), paths))
        return cli::Report(err, kPrefix, failure);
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
    return cli::RunBatch(sound.Sources(), paths, work, threads, kWaveFailed, kPrefix, err);
}

}  // namespace

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SoundOptions sound;
    cli::BatchOptions batch;
    cli::RenderOptions render;
    std::optional<std::string> output, set;
    OutputChoice choice;
    for (cli::ArgList list(args); !list.Done(); list.Next()) {
        const std::string& arg = list.Current();
        if (list.IsHelp()) {
            if (Failure failure = list.RefuseAttachedValue())
                return cli::Report(err, kPrefix, failure);
            PrintUsage(out);
            return 0;
        }
        if (list.IsOption() && (arg == "-o" || arg == "--set" || arg == "--format" || arg == "--loudness")) {
            std::string value;
            if (Failure failure = list.Value(value))
                return cli::Report(err, kPrefix, failure);
            if (arg == "--loudness") {
                if (Failure failure = ParseLoudness(value, choice.loudness))
                    return cli::Report(err, kPrefix, failure);
                continue;
            }
            if (arg == "--format") {
                choice.format = FormatNamed(value);
                if (!choice.format)
                    return cli::Report(err, kPrefix,
                                       cli::Usage("--format must be wav, flac or ogg, not '" + value + "'"));
                continue;
            }
            if (arg == "--set" && set)
                return cli::Report(err, kPrefix, cli::Usage("give one --set FILE.pmrset"));
            (arg == "-o" ? output : set) = value;
            continue;
        }
        if (Failure failure = cli::TakeArgument(list, render, batch, sound))
            return cli::Report(err, kPrefix, failure);
    }
    if (Failure failure = batch.Check(output, "-o OUT.wav"))
        return cli::Report(err, kPrefix, failure);
    if (choice.format && !batch.outDir)
        return cli::Report(
            err, kPrefix,
            cli::Usage("--format is for --out-dir; -o takes the format from the name's extension"));
    const std::uint32_t noiseSeed = render.NoiseSeed();
    if (set) {
        if (!batch.outDir)
            return cli::Report(err, kPrefix, cli::Usage("--set writes into a folder: give --out-dir DIR"));
        if (!sound.Sources().empty())
            return cli::Report(err, kPrefix, cli::Usage("give either --set or TEXT and --doc, not both"));
        std::vector<SoundSetProblem> problems;
        if (Failure failure = cli::AddSetSounds(*set, sound, problems))
            return cli::Report(err, kPrefix, failure);
        for (const SoundSetProblem& problem : problems)
            err << kPrefix << cli::ShowControlCharacters(*set) << ":" << problem.lineNumber << ": "
                << cli::ShowControlCharacters(problem.message) << "\n";
        const int code = RenderIntoFolder(sound, batch, render.seed, noiseSeed, render.traceOn, choice, err);
        if (code == 0 && !problems.empty())
            err << kPrefix << problems.size() << " malformed line" << (problems.size() == 1 ? "" : "s")
                << " of " << cli::ShowControlCharacters(*set) << " made no sound\n";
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
        if (!failure && !cli::WriteBytes(out, image, static_cast<std::size_t>(wave.ImageSize()))) {
            err << kPrefix << "cannot write the sound to standard output\n";
            return 1;
        }
    } else {
        failure = WriteSound(*output, wave, FormatOfPath(*output), choice.loudness, note);
    }
    if (!note.empty())
        err << kPrefix << note << "\n";
    return cli::Report(err, kPrefix, failure);
}
