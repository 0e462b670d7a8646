#pragma once

#include <cstdint>

#include "kana/TextLimits.h"

inline constexpr int kTextFieldSize = kTextRecordBytes + 1;  // the text and its NUL

// The one record that describes a sound: eight integer parameters and the CP932 kana text.
// Plain data, copied whole (116 bytes) into every playback job.
struct SynthSettings {
    std::int32_t lengthScale;   // per-kana length: 4 * lengthScale + 50 ms
    std::int32_t lengthMs;      // total length of the sound
    std::int32_t lengthManual;  // 1 while lengthMs could not be derived from a kana count
    std::int32_t intonation;
    std::int32_t pitch;
    std::int32_t volume;        // percent
    std::int32_t bitsIndex;     // 0 = 8-bit, 1 = 16-bit
    std::int32_t rateIndex;     // 0 = 11025 Hz, 1 = 22050 Hz, 2 = 44100 Hz
    char text[kTextFieldSize];  // NUL-terminated CP932
};
static_assert(sizeof(SynthSettings) == 116);

// The controls' range of the per-kana length scale, the intonation, the pitch and the volume.
// No setter checks it: a document file may hold any value.
inline constexpr int kParameterMin = 0;
inline constexpr int kParameterMax = 100;

// The per-kana length rule: each kana lasts kKanaMsPerScale * lengthScale + kKanaMsMin ms, so 50
// to 450 ms over the scale's range, and the length slider runs from kKanaMsMin to kKanaMsMax
// times the kana count.
inline constexpr int kKanaMsPerScale = 4;
inline constexpr int kKanaMsMin = 50;
inline constexpr int kKanaMsMax = kKanaMsPerScale * kParameterMax + kKanaMsMin;

// The total length that a per-kana scale gives the kana, worked in 64 bits and kept to 32: a
// scale from a document file may be anything.
std::int32_t LengthOfScale(std::int32_t lengthScale, int kanaCount);
// The per-kana scale of a total length over kanaCount kana (not 0): the length a kana in
// microseconds, over kKanaMsPerScale, less the shortest kana's share, in thousandths, each
// division truncating toward zero in this order. From kKanaMsMin a kana on, that is the largest
// scale whose kana length does not exceed the length over the kana count.
std::int64_t ScaleOfLength(std::int32_t lengthMs, int kanaCount);

// All bytes zero, then the new-document values.
SynthSettings NewDocumentSettings();

// The eight integers equal and the texts equal up to their NULs.
bool SameSettings(const SynthSettings& a, const SynthSettings& b);
