#include "platform/SoundLevel.h"

#include <ebur128.h>  // for the types and constants; the library itself is loaded when first needed

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/SharedLibrary.h"

namespace {

// The libebur128 functions that the measure calls, taken from the shared library on the first
// measure: a program that measures nothing (the window as it starts) does not load it.
struct Ebur128Functions {
    decltype(&ebur128_init) init = nullptr;
    decltype(&ebur128_destroy) destroy = nullptr;
    decltype(&ebur128_add_frames_double) addFramesDouble = nullptr;
    decltype(&ebur128_sample_peak) samplePeak = nullptr;
    decltype(&ebur128_loudness_global) loudnessGlobal = nullptr;
    decltype(&ebur128_loudness_window) loudnessWindow = nullptr;
    std::string failure;  // why the library cannot be used; empty when it can
};

Ebur128Functions LoadEbur128() {
    SharedLibrary library("libebur128.so.1", "loudness", "libebur128");
    Ebur128Functions eb;
    library.Take(eb.init, "ebur128_init");
    library.Take(eb.destroy, "ebur128_destroy");
    library.Take(eb.addFramesDouble, "ebur128_add_frames_double");
    library.Take(eb.samplePeak, "ebur128_sample_peak");
    library.Take(eb.loudnessGlobal, "ebur128_loudness_global");
    library.Take(eb.loudnessWindow, "ebur128_loudness_window");
    eb.failure = library.Reason();
    library.Keep();  // loaded once for the program's life
    return eb;
}

// Loaded once, by whichever thread measures first.
const Ebur128Functions& Ebur128() {
    static const Ebur128Functions loaded = LoadEbur128();
    return loaded;
}

// The render's silence and full scale for a width: 8-bit samples sit about 127 (the render's zero),
// reaching 0 and 255; 16-bit ones about 0, reaching -32768 and 32767.
double SampleAt(const PcmSamples& pcm, std::size_t k) {
    if (pcm.bitsPerSample == 8)
        return pcm.data[k] - 127.0;
    return static_cast<std::int16_t>(pcm.data[2 * k] | pcm.data[2 * k + 1] << 8);
}

}  // namespace

Failure MeasureLevel(const PcmSamples& pcm, SoundLevel& level) {
    constexpr double kSilent = -std::numeric_limits<double>::infinity();
    level = SoundLevel{kSilent, kSilent, false, 0};
    if (pcm.sampleCount == 0 || pcm.rateHz <= 0)
        return {};
    const Ebur128Functions& eb = Ebur128();
    if (!eb.failure.empty())
        return {Failure::What::Sound, 0, "cannot measure the loudness of the sound: " + eb.failure};
    auto destroy = [&eb](ebur128_state* st) { eb.destroy(&st); };
    std::unique_ptr<ebur128_state, decltype(destroy)> state(
        eb.init(1, static_cast<unsigned long>(pcm.rateHz), EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK),
        destroy);
    if (!state)
        return {Failure::What::Sound, 0, "cannot measure the loudness of the sound"};
    const unsigned long lengthMs =
        std::max<unsigned long>(1, pcm.sampleCount * 1000 / static_cast<unsigned>(pcm.rateHz));
    // A sound shorter than one gating block fits the 400 ms window that the state keeps anyway.
    // (Asking for another window costs: libebur128 1.2.6 then allocates a thousand times the
    // window's samples.)
    // Full scale is 1.0 to libebur128, which is how our samples are made.
    const double fullScale = pcm.bitsPerSample == 8 ? 128.0 : 32768.0;
    std::vector<double> samples(pcm.sampleCount);
    double largest = 0;
    for (std::size_t k = 0; k < pcm.sampleCount; ++k) {
        samples[k] = SampleAt(pcm, k) / fullScale;
        largest = std::max(largest, std::abs(SampleAt(pcm, k)));
    }
    level.headroomDb = largest > 0 ? 20 * std::log10((fullScale - 1) / largest) : 0;
    if (eb.addFramesDouble(state.get(), samples.data(), samples.size()) != EBUR128_SUCCESS)
        return {Failure::What::Sound, 0, "cannot measure the loudness of the sound"};

    double peak = 0;
    eb.samplePeak(state.get(), 0, &peak);
    level.peakDbfs = peak > 0 ? 20 * std::log10(peak) : kSilent;
    double loudness = kSilent;
    level.integrated = lengthMs >= 400;
    if (level.integrated)
        eb.loudnessGlobal(state.get(), &loudness);
    else
        eb.loudnessWindow(state.get(), lengthMs, &loudness);
    level.loudnessLufs = loudness;
    return {};
}

double LevellingGainDb(const SoundLevel& level, double targetLufs) {
    if (!std::isfinite(level.loudnessLufs) || !std::isfinite(level.peakDbfs))
        return 0;
    return std::min(targetLufs - level.loudnessLufs, level.headroomDb);
}

void ApplyGain(const PcmSamples& pcm, double gainDb, std::vector<std::uint8_t>& samples) {
    const double gain = std::pow(10.0, gainDb / 20);
    samples.resize(pcm.sampleCount * static_cast<std::size_t>(pcm.bitsPerSample / 8));
    for (std::size_t k = 0; k < pcm.sampleCount; ++k) {
        const double scaled = std::nearbyint(SampleAt(pcm, k) * gain);
        if (pcm.bitsPerSample == 8) {
            samples[k] = static_cast<std::uint8_t>(std::clamp(scaled + 127.0, 0.0, 255.0));
        } else {
            const auto value = static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
            samples[2 * k] = static_cast<std::uint8_t>(value & 0xFF);
            samples[2 * k + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        }
    }
}
