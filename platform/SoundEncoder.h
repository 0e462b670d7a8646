#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"

// The compressed formats that game engines and the web take, through libsndfile. WAVE is not
// among them: it stays the rendered image, byte for byte.
enum class SoundFormat { Wave, Flac, Vorbis };

// The format that a file name asks for: ".flac" FLAC, ".ogg" Ogg Vorbis (in any case); every
// other name, "-" among them, WAVE.
SoundFormat FormatOfPath(const std::string& path);

// The format of a --format value: "wav", "flac" or "ogg"; nothing for any other.
std::optional<SoundFormat> FormatNamed(std::string_view name);

// ".wav", ".flac" or ".ogg".
const char* FormatExtension(SoundFormat format);

// Mono PCM as a WAVE image holds it: 8-bit unsigned or 16-bit little-endian signed samples.
struct PcmSamples {
    const std::uint8_t* data = nullptr;
    std::size_t sampleCount = 0;
    int bitsPerSample = 16;
    int rateHz = 44100;
};

// The whole file of pcm in format (Flac or Vorbis) into bytes. FLAC keeps every sample as it is, at
// the same width; Vorbis is lossy. A Sound failure with libsndfile's reason when it refuses.
// Safe to call from several threads at once.
Failure EncodeSound(SoundFormat format, const PcmSamples& pcm, std::vector<std::uint8_t>& bytes);
