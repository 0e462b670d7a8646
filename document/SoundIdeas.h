#pragma once

#include <cstdint>

#include "document/SynthSettings.h"
#include "kana/WordGenerator.h"

// 「おまかせ」: a new word from the generator with settings drawn within the controls' ranges,
// kept where every word is heard (volume 60 to 100, pitch 20 to 90) and at most about three
// seconds long; sample rate and width at random too. The length follows the kana count as the
// window's length rules make it. The whole sound is heard at its rate (IsHeardThroughout): where
// the drawn pitch is not, the nearest pitch that is takes its place, and a word that no pitch
// makes heard at the drawn rate and intonation is drawn again.
SynthSettings SuggestSound(WordGenerator& generator);

// 「ゆらす」: the current sound moved a little: the per-kana length, the intonation and the pitch each
// by up to 10 either way (within 0 to 100), the volume, rate and width kept, and with some chance
// one kana changed to a neighbour (WordGenerator::Neighbour). Something always changes, unless the
// text has no kana and every setting sits where it cannot move. A text without kana keeps its length.
// Values beyond the controls' ranges, which a document file may hold, are first brought within them.
// The result is heard throughout, as a suggestion is, wherever some pitch can make it so.
SynthSettings VarySound(const SynthSettings& current, WordGenerator& generator);

// Variation number (1, 2, ...) of a sound, as a set takes several of it: ゆらす drawn from a generator
// seeded with the number, so that the same sound always gives the same variations. Its noise seed
// is the sound's plus the number (wrapping), so that even a variation whose settings come out the
// same sounds a little different.
SynthSettings SetVariation(const SynthSettings& source, std::uint32_t number);
inline std::uint32_t SetVariationSeed(std::uint32_t sourceSeed, std::uint32_t number) {
    return sourceSeed + number;
}

// Whether every pitch that the engine's pitch curve for these settings reaches where the sound is
// heard (its amplitude curve above 0) lies above 40 Hz and below 0.45 times the sample rate. A text
// that makes no sound has nothing to hear and passes.
bool IsHeardThroughout(const SynthSettings& settings);
