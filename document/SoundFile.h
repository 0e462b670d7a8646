#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "engine/WaveBuffer.h"
#include "platform/SoundEncoder.h"

// A rendered sound into a file, for the tool and the window alike: WAVE is the image byte for byte,
// FLAC and Ogg Vorbis are encoded from its samples. image: wave's image, or a copy of it laid out
// the same (a levelled one). Written through a temporary file (WriteFileAtomically), so that a
// failure leaves the previous file as it was; a Sound failure when the encoder refuses.
Failure WriteSoundFile(const std::string& path, const WaveBuffer& wave, const std::uint8_t* image,
                       SoundFormat format);

// The same bytes handed to save instead (a batch's files are made durable together); save's
// failure as it gives it.
using SoundBytesSave = std::function<Failure(const std::uint8_t* data, std::size_t size)>;
Failure SaveSoundBytes(const WaveBuffer& wave, const std::uint8_t* image, SoundFormat format,
                       const SoundBytesSave& save);

// The samples of an image laid out as wave's.
PcmSamples SamplesOf(const WaveBuffer& wave, const std::uint8_t* image);

// What levelling a sound came to: the loudness asked for, or less where more gain would clip its
// peaks (reachedLufs), or nothing for a silent sound, which keeps its image.
struct Levelling {
    enum class Result { Reached, Limited, Silent };
    Result result = Result::Reached;
    double reachedLufs = 0;
};

// wave's image levelled to targetLufs with one gain (SoundLevel.h) into levelled, the header (and
// a pad byte) as rendered. A Sound failure when the sound cannot be measured.
Failure LevelImage(const WaveBuffer& wave, double targetLufs, std::vector<std::uint8_t>& levelled,
                   Levelling& outcome);

// A file name for a text, the same for the tool's and the window's many files: characters that are
// unsafe in file names (/, \, : * ? " < > |, control characters) become '_', and so does a leading
// dot.
std::string SafeFileName(const std::string& utf8);
