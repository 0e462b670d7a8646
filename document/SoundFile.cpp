/*
 * Turns a rendered image into file bytes, optionally after levelling it. Saving takes the image
 * separately from its wave, so a levelled copy can stand in for the original while the wave still
 * supplies size, rate and sample width. Both the encoder and the levelling read samples through
 * the same view past the header.
 */
#include "document/SoundFile.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/SoundLevel.h"

PcmSamples SamplesOf(const WaveBuffer& wave, const std::uint8_t* image) {
    PcmSamples pcm;
    // Points into the image without copying, so the image must outlive the returned view.
    pcm.data = image + WaveBuffer::kHeaderSize;
    pcm.sampleCount = static_cast<std::size_t>(wave.SampleCount());
    pcm.bitsPerSample = 8 * wave.BytesPerSample();
    pcm.rateHz = wave.SampleRate();
    return pcm;
}

Failure SaveSoundBytes(const WaveBuffer& wave, const std::uint8_t* image, SoundFormat format,
                       const SoundBytesSave& save) {
    if (format == SoundFormat::Wave)
        return save(image, static_cast<std::size_t>(wave.ImageSize()));
    std::vector<std::uint8_t> bytes;
    if (Failure failure = EncodeSound(format, SamplesOf(wave, image), bytes))
        return failure;
    return save(bytes.data(), bytes.size());
}

Failure WriteSoundFile(const std::string& path, const WaveBuffer& wave, const std::uint8_t* image,
                       SoundFormat format) {
    return SaveSoundBytes(wave, image, format, [&](const std::uint8_t* data, std::size_t size) {
        return WriteFileAtomically(path, data, size);
    });
}

Failure LevelImage(const WaveBuffer& wave, double targetLufs, std::vector<std::uint8_t>& levelled,
                   Levelling& outcome) {
    const PcmSamples pcm = SamplesOf(wave, wave.Image());
    SoundLevel level;
    if (Failure failure = MeasureLevel(pcm, level))
        return failure;
    // The full copy comes first, so a silent sound can return early with its image unchanged.
    levelled.assign(wave.Image(), wave.Image() + wave.ImageSize());
    if (!std::isfinite(level.loudnessLufs)) {
        outcome = {Levelling::Result::Silent, level.loudnessLufs};
        return {};
    }
    const double gainDb = LevellingGainDb(level, targetLufs);
    // A shortfall of up to 0.05 dB still counts as reached: from -20 to -14 LUFS takes 6 dB, so a
    // gain of 5.97 is Reached and 5.9 is Limited.
    const bool limited = gainDb < targetLufs - level.loudnessLufs - 0.05;
    outcome = {limited ? Levelling::Result::Limited : Levelling::Result::Reached,
               level.loudnessLufs + gainDb};
    std::vector<std::uint8_t> samples;
    ApplyGain(pcm, gainDb, samples);
    std::copy(samples.begin(), samples.end(), levelled.begin() + WaveBuffer::kHeaderSize);
    return {};
}

std::string SafeFileName(const std::string& utf8) {
    std::string name;
    for (char c : utf8) {
        // Unsigned, so that bytes of multi-byte UTF-8 characters, 0x80 and up, don't compare as
        // negative and turn into '_'.
        auto byte = static_cast<unsigned char>(c);
        bool unsafe =
            byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name.push_back(unsafe ? '_' : c);
    }
    if (!name.empty() && name[0] == '.')
        name[0] = '_';
    return name;
}
