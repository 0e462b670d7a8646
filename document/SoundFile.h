#pragma once

#include <cstdint>
#include <string>

#include "Failure.h"
#include "SoundEncoder.h"
#include "WaveBuffer.h"

// A rendered sound into a file, for the tool and the window alike: WAVE is the image byte for byte,
// FLAC and Ogg Vorbis are encoded from its samples. image: wave's image, or a copy of it laid out
// the same (a levelled one). Written through a temporary file (WriteFileAtomically), so that a
// failure leaves the previous file as it was; a Sound failure when the encoder refuses.
Failure WriteSoundFile(const std::string& path, const WaveBuffer& wave, const std::uint8_t* image,
                       SoundFormat format);

// The samples of an image laid out as wave's.
PcmSamples SamplesOf(const WaveBuffer& wave, const std::uint8_t* image);
