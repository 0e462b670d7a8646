#pragma once

#include <cstdint>
#include <vector>

#include "base/Failure.h"
#include "platform/SoundEncoder.h"

// How loud a sound is, through libebur128 (EBU R128).
struct SoundLevel {
    double peakDbfs = 0;      // the highest sample against full scale; -infinity for silence
    double loudnessLufs = 0;  // -infinity for silence
    // True: the integrated loudness (gated, over 400 ms blocks). A sound shorter than one block has
    // none; its loudness is then the loudness of one window as long as the whole sound.
    bool integrated = false;
    // The most gain, in dB, that keeps every sample within the width's range either way (the
    // render's 8-bit silence is 127, so 127 steps down and 128 up; 16 bits go -32768 to 32767).
    double headroomDb = 0;
};

// Measures pcm. A Sound failure when libebur128 refuses the sound.
Failure MeasureLevel(const PcmSamples& pcm, SoundLevel& level);

// The gain, in dB, that brings level to targetLufs without clipping: at most the headroom, so that a
// quiet sound with a loud peak ends below the target rather than being limited. 0 for silence.
double LevellingGainDb(const SoundLevel& level, double targetLufs);

// pcm's samples (in its WAVE form) times the gain, rounded to the nearest sample; samples is
// pcm.sampleCount * pcm.bitsPerSample / 8 bytes. An 8-bit sample is scaled about 127, the
// render's silence, so that silence stays silent. Saturates, which LevellingGainDb keeps from
// happening.
void ApplyGain(const PcmSamples& pcm, double gainDb, std::vector<std::uint8_t>& samples);
