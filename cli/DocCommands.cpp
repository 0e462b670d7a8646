// pomuron-cli doc, info and play: the document file and the sound output from the command line.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

#include "base/WindowMessages.h"
#include "cli/Batch.h"
#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/SoundOptions.h"
#include "document/DocumentFile.h"
#include "document/RenderSettings.h"
#include "document/SettingsModel.h"
#include "engine/RenderPipeline.h"
#include "engine/WaveBuffer.h"
#include "platform/Cp932.h"
#include "platform/SoundOutput.h"

namespace {

constexpr const char* kDocPrefix = "pomuron-cli doc: ";
constexpr const char* kInfoPrefix = "pomuron-cli info: ";
constexpr const char* kPlayPrefix = "pomuron-cli play: ";

int DocsIntoFolder(SoundOptions& sound, const cli::BatchOptions& batch, std::ostream& err) {
    std::vector<std::string> paths;
    if (Failure failure = cli::PrepareFolder(sound, batch, ".pmr", paths))
        return cli::Report(err, kDocPrefix, failure);
    auto work = [&](const SoundOptions::Source& source, const cli::BatchSave& save,
                    std::vector<std::string>&) -> Failure {
        CliSettings settings;
        if (Failure built = sound.Build(source, settings))
            return built;
        std::vector<std::uint8_t> bytes = StoreDocument(settings.Settings());
        return save(bytes.data(), bytes.size());
    };
    return cli::RunBatch(sound.Sources(), paths, work, std::thread::hardware_concurrency(), kCannotSaveFile,
                         kDocPrefix, err);
}

// Ctrl+C and kill end play at once, silenced, with the shell's codes for them (128 + the signal).
// While the sound plays the two signals are only noted; the waiting loop acts on them.
volatile sig_atomic_t stopSignal = 0;

void NoteStopSignal(int signal) {
    stopSignal = signal;
}

class StopSignalsNoted {
public:
    StopSignalsNoted() {
        stopSignal = 0;
        struct sigaction note {};
        note.sa_handler = NoteStopSignal;
        sigemptyset(&note.sa_mask);
        ::sigaction(SIGINT, &note, &previousInt);
        ::sigaction(SIGTERM, &note, &previousTerm);
    }
    ~StopSignalsNoted() {
        ::sigaction(SIGINT, &previousInt, nullptr);
        ::sigaction(SIGTERM, &previousTerm, nullptr);
    }
    StopSignalsNoted(const StopSignalsNoted&) = delete;
    StopSignalsNoted& operator=(const StopSignalsNoted&) = delete;

    int Noted() const { return stopSignal; }

private:
    struct sigaction previousInt {};
    struct sigaction previousTerm {};
};

// Sleeps in short steps; false as soon as a stop signal has been noted.
bool Wait(std::chrono::milliseconds time, const StopSignalsNoted& signals) {
    auto end = std::chrono::steady_clock::now() + time;
    while (signals.Noted() == 0) {
        auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return true;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(10)));
    }
    return false;
}

}  // namespace

int RunDoc(const cli::Given& given, std::ostream& out, std::ostream& err) {
    SoundOptions sound(given);
    const cli::BatchOptions batch(given);
    const std::optional<std::string> output = given.Text("-o");
    if (Failure failure = batch.Check(output, "-o OUT.pmr"))
        return cli::Report(err, kDocPrefix, failure);
    if (batch.outDir)
        return DocsIntoFolder(sound, batch, err);
    CliSettings settings;
    if (Failure failure = sound.Build(settings))
        return cli::Report(err, kDocPrefix, failure);
    if (*output == "-") {
        std::vector<std::uint8_t> bytes = StoreDocument(settings.Settings());
        if (!cli::WriteBytes(out, bytes.data(), bytes.size())) {
            err << kDocPrefix << "cannot write the document to standard output\n";
            return 1;
        }
        return 0;
    }
    return cli::Report(err, kDocPrefix,
                       cli::WhenSaving(WriteDocumentFile(*output, settings.Settings()), kCannotSaveFile));
}

namespace {

// What a document's fields stand for; nothing where an index is outside its list or no sound is made.
struct DocumentFacts {
    std::optional<int> sampleBits, sampleRateHz, soundMs;
};

DocumentFacts FactsOf(const SynthSettings& s) {
    constexpr int kBits[] = {8, 16};
    constexpr int kRates[] = {11025, 22050, 44100};
    DocumentFacts facts;
    if (s.bitsIndex >= 0 && s.bitsIndex < 2)
        facts.sampleBits = kBits[s.bitsIndex];
    if (s.rateIndex >= 0 && s.rateIndex < 3)
        facts.sampleRateHz = kRates[s.rateIndex];
    // As the window opens it: the length derived again from the kana count. The render refuses an
    // unknown width and a length below 0 or above its limit.
    CliSettings opened;
    opened.OpenRecord(s);
    const int ms = opened.GetLengthMs();
    if (opened.GetText()[0] != '\0' && opened.IsTextValid() && facts.sampleBits && ms >= 0 &&
        ms <= kMaxRenderSeconds * 1000)
        facts.soundMs = ms;
    return facts;
}

std::string Shown(const std::optional<int>& value, const char* unit, const char* missing) {
    return value ? std::to_string(*value) + unit : missing;
}

std::string Json(const std::optional<int>& value) {
    return value ? std::to_string(*value) : "null";
}

}  // namespace

int RunInfo(const cli::Given& given, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> files = given.Operands();
    const bool json = given.Has("--json");
    if (files.size() != 1) {
        err << kInfoPrefix << "expected exactly one FILE.pmr (see --help)\n";
        return 2;
    }
    SynthSettings s = NewDocumentSettings();
    Failure failure;
    if (files[0] == "-") {
        std::vector<std::uint8_t> bytes;
        failure = cli::ReadBytesFromStandardInput(kMaxDocumentFileBytes, bytes);
        if (!failure && !LoadDocument(bytes.data(), bytes.size(), s))
            failure = {Failure::What::Format, 0, "standard input"};
    } else {
        failure = cli::WhenOpening(ReadDocumentFile(files[0], s));
    }
    if (failure)
        return cli::Report(err, kInfoPrefix, failure);
    // A text that is not CP932 throughout still shows, its odd bytes as \xNN, and so do the
    // control characters of a hostile document (JSON escapes those in its own way).
    const std::string text = Cp932ToUtf8Lossy(s.text);
    const DocumentFacts facts = FactsOf(s);
    if (json) {
        out << "{\n"
            << "  \"lengthScale\": " << s.lengthScale << ",\n"
            << "  \"lengthMs\": " << s.lengthMs << ",\n"
            << "  \"lengthManual\": " << s.lengthManual << ",\n"
            << "  \"intonation\": " << s.intonation << ",\n"
            << "  \"pitch\": " << s.pitch << ",\n"
            << "  \"volume\": " << s.volume << ",\n"
            << "  \"bitsIndex\": " << s.bitsIndex << ",\n"
            << "  \"rateIndex\": " << s.rateIndex << ",\n"
            << "  \"text\": " << cli::JsonString(text) << ",\n"
            << "  \"sampleWidth\": " << Json(facts.sampleBits) << ",\n"
            << "  \"sampleRate\": " << Json(facts.sampleRateHz) << ",\n"
            << "  \"soundLength\": " << Json(facts.soundMs) << "\n"
            << "}\n";
        return 0;
    }
    out << "lengthScale: " << s.lengthScale << "\n"
        << "lengthMs: " << s.lengthMs << "\n"
        << "lengthManual: " << s.lengthManual << "\n"
        << "intonation: " << s.intonation << "\n"
        << "pitch: " << s.pitch << "\n"
        << "volume: " << s.volume << "\n"
        << "bitsIndex: " << s.bitsIndex << "\n"
        << "rateIndex: " << s.rateIndex << "\n"
        << "text: " << cli::ShowControlCharacters(text) << "\n"
        << "sampleWidth: " << Shown(facts.sampleBits, " bits", "unknown") << "\n"
        << "sampleRate: " << Shown(facts.sampleRateHz, " Hz", "unknown") << "\n"
        << "soundLength: " << Shown(facts.soundMs, " ms", "none") << "\n";
    return 0;
}

int RunPlay(const cli::Given& given, std::ostream&, std::ostream& err) {
    SoundOptions options(given);
    const std::optional<std::uint32_t> seed = given.Seed();
    CliSettings settings;
    if (Failure failure = options.Build(settings))
        return cli::Report(err, kPlayPrefix, failure);
    WaveBuffer wave;
    if (Failure failure = RenderFailure(RenderSound(
            MakeRenderParams(settings.Settings(), settings.NoiseSeed(seed, SeedOrNow(seed))), wave)))
        return cli::Report(err, kPlayPrefix, failure);

    SoundOutput& sound = SoundOutput::Instance();
    StopSignalsNoted signals;
    sound.Play(wave.Image(), static_cast<std::size_t>(wave.ImageSize()));
    int code = 0;
    if (auto notice = sound.TakeUnavailableNotice()) {
        // Nothing was heard: say so, and do not report success; the reason, then the window's text.
        err << kPlayPrefix << "no sound device can be opened: " << *notice << "; nothing is heard ("
            << kSoundUnavailable << ")\n";
        code = 1;
    } else {
        // A device that stops taking samples must not keep the tool waiting for ever.
        auto limit = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(wave.SampleCount() * 1000LL / std::max(wave.SampleRate(), 1)) +
                     std::chrono::seconds(10);
        while (sound.IsPlaying() && Wait(std::chrono::milliseconds(10), signals)) {
            if (std::chrono::steady_clock::now() > limit) {
                err << kPlayPrefix << "the sound device stopped taking the sound; it was cut off\n";
                code = 1;
                break;
            }
        }
        // Closing the device drops what the sound server still holds, and how much that is
        // cannot be asked: give its last part time to sound.
        if (code == 0)
            Wait(std::chrono::milliseconds(200), signals);
    }
    if (int signal = signals.Noted()) {
        sound.Stop();
        code = 128 + signal;
    }
    sound.Shutdown();
    return code;
}
