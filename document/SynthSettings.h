#pragma once

#include <cstdint>

// The one record that describes a sound: eight integer parameters and the CP932 kana text.
// Plain data, copied whole (116 bytes) into every playback job.
struct SynthSettings {
    std::int32_t lengthScale;   // per-kana length: 4 * lengthScale + 50 ms
    std::int32_t lengthMs;      // total length of the sound
    std::int32_t lengthManual;  // 1 while lengthMs could not be derived from a kana count
    std::int32_t intonation;
    std::int32_t pitch;
    std::int32_t volume;     // percent
    std::int32_t bitsIndex;  // 0 = 8-bit, 1 = 16-bit
    std::int32_t rateIndex;  // 0 = 11025 Hz, 1 = 22050 Hz, 2 = 44100 Hz
    char text[84];           // NUL-terminated CP932
};
static_assert(sizeof(SynthSettings) == 116);

inline constexpr int kTextFieldSize = 84;
inline constexpr int kTextBoxLimitBytes = 80;

// All bytes zero, then the new-document values.
SynthSettings NewDocumentSettings();

// The eight integers equal and the texts equal up to their NULs.
bool SameSettings(const SynthSettings& a, const SynthSettings& b);
