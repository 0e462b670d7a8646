#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Oscillator.h"
#include "engine/SoundCurves.h"
#include "engine/WaveBuffer.h"

// Reading and comparing WAVE images in the engine's tests.
namespace wavetest {

inline std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Sample i as stored: 0..255 for 8-bit images, signed for 16-bit ones.
inline int SampleAt(const std::uint8_t* image, int bytesPerSample, int i) {
    const std::uint8_t* at = image + WaveBuffer::kHeaderSize + i * bytesPerSample;
    if (bytesPerSample == 1)
        return at[0];
    return static_cast<std::int16_t>(Le16(at));
}
inline int SampleAt(const WaveBuffer& wave, int i) {
    return SampleAt(wave.Image(), wave.BytesPerSample(), i);
}

inline std::vector<std::uint8_t> Bytes(const WaveBuffer& wave) {
    return std::vector<std::uint8_t>(wave.Image(), wave.Image() + wave.ImageSize());
}

// One sample and one step of a kind chosen at run time: the kind's recipe (SampleOf<K>,
// AdvanceOf<K>), or for a kind without one silence and a step without a modifier.
double Sample(Oscillator& o, int kind);
void Advance(Oscillator& o, int kind, double frequencyHz, double dt);

// The render loop in its plainest form, into an image that Configure and CreateImage made: four
// lookups, a reset, a sample and an advance per sample, with a marker on a skipped point also
// resetting. Normalises the amplitude curve as the loop does.
void PlainRender(SoundCurves& curves, WaveBuffer& wave, std::uint32_t seed);

// Empty when the images are equal; otherwise where they first differ, as a listener would
// look for it: the sample, its time and both values (or the header byte).
std::string FirstDifference(const std::vector<std::uint8_t>& expected,
                            const std::vector<std::uint8_t>& actual, int bytesPerSample, int sampleRate);

}  // namespace wavetest
