/*
 * Holds the defaults, the comparison and the length arithmetic that code working on a
 * SynthSettings record shares.
 */
#include "document/SynthSettings.h"

#include <cstring>

SynthSettings NewDocumentSettings() {
    SynthSettings s;
    // Leaves the text empty and lengthMs at 0, which is also what LengthOfScale gives for no kana.
    std::memset(&s, 0, sizeof s);
    s.pitch = 50;
    s.lengthScale = 50;
    s.intonation = 50;
    s.volume = 100;
    s.bitsIndex = 1;
    s.rateIndex = 2;
    s.lengthManual = 0;
    return s;
}

bool SameSettings(const SynthSettings& a, const SynthSettings& b) {
    if (a.pitch != b.pitch || a.lengthScale != b.lengthScale || a.lengthMs != b.lengthMs ||
        a.lengthManual != b.lengthManual || a.volume != b.volume || a.intonation != b.intonation ||
        a.bitsIndex != b.bitsIndex || a.rateIndex != b.rateIndex)
        return false;
    // Bounded by the field: a record loaded from a file always holds a NUL, but never rely on it.
    return std::strncmp(a.text, b.text, kTextFieldSize) == 0;
}

std::int32_t LengthOfScale(std::int32_t lengthScale, int kanaCount) {
    // Scale 50 over three kana gives 750 ms. Only the low 32 bits are kept, so scale 2147483647
    // over one kana gives 46.
    const std::int64_t ms =
        (kKanaMsPerScale * static_cast<std::int64_t>(lengthScale) + kKanaMsMin) * kanaCount;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

std::int64_t ScaleOfLength(std::int32_t lengthMs, int kanaCount) {
    // 750 ms over three kana: q is 250000, r is 62500, and (62500 - 12500) / 1000 is 50.
    const std::int64_t q = (static_cast<std::int64_t>(lengthMs) * 1000) / kanaCount;
    const std::int64_t r = q / kKanaMsPerScale;
    return (r - kKanaMsMin * 1000 / kKanaMsPerScale) / 1000;
}
