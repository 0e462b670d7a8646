/*
 * Maps a settings record onto the parameters the render pipeline takes, scaling the integer
 * settings to factors and seconds.
 */
#include "document/RenderRules.h"

#include <cstring>
#include <ctime>

std::uint32_t SeedOrNow(const std::optional<std::uint32_t>& seed) {
    return seed ? *seed : static_cast<std::uint32_t>(std::time(nullptr));
}

RenderParams MakeRenderParams(const SynthSettings& settings, std::uint32_t seed) {
    RenderParams params;
    params.text.assign(settings.text, strnlen(settings.text, sizeof settings.text));
    params.pitchFactor = settings.pitch / 50.0;
    params.intonationFactor = settings.intonation / 50.0;
    params.lengthSeconds = settings.lengthMs * 0.001;
    params.rateIndex = settings.rateIndex;
    // In 64 bits: an index from a document file may be INT_MAX; the pipeline refuses the result.
    std::int64_t bytes = static_cast<std::int64_t>(settings.bitsIndex) + 1;
    // Index 0 gives 1 byte and 1 gives 2; any other index gives 0, so the cast to int only sees 1
    // or 2.
    params.bytesPerSample = bytes > 2 || bytes < 1 ? 0 : static_cast<int>(bytes);
    params.volumeFactor = settings.volume * 0.01;
    params.seed = seed;
    return params;
}
