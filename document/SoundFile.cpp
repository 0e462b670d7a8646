#include "SoundFile.h"

#include <vector>

#include "AtomicFile.h"

PcmSamples SamplesOf(const WaveBuffer& wave, const std::uint8_t* image) {
    PcmSamples pcm;
    pcm.data = image + WaveBuffer::kHeaderSize;
    pcm.sampleCount = static_cast<std::size_t>(wave.SampleCount());
    pcm.bitsPerSample = 8 * wave.BytesPerSample();
    pcm.rateHz = wave.SampleRate();
    return pcm;
}

Failure WriteSoundFile(const std::string& path, const WaveBuffer& wave, const std::uint8_t* image,
                       SoundFormat format) {
    if (format == SoundFormat::Wave)
        return WriteFileAtomically(path, image, static_cast<std::size_t>(wave.ImageSize()));
    std::vector<std::uint8_t> bytes;
    if (Failure failure = EncodeSound(format, SamplesOf(wave, image), bytes))
        return failure;
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}
