#pragma once

#include "SynthSettings.h"
#include "WordGenerator.h"

// 「おまかせ」: a new word from the generator with settings drawn within the controls' ranges,
// kept where every word is heard (volume 60 to 100, pitch 20 to 90) and at most about three
// seconds long; sample rate and width at random too. The length follows the kana count as the
// window's length rules make it.
SynthSettings SuggestSound(WordGenerator& generator);

// 「ゆらす」: the current sound moved a little: the per-kana length, the intonation and the pitch each
// by up to 10 either way (within 0 to 100), the volume, rate and width kept, and with some chance
// one kana changed to a neighbour (WordGenerator::Neighbour). Something always changes, unless the
// text has no kana and every setting sits where it cannot move. A text without kana keeps its length.
SynthSettings VarySound(const SynthSettings& current, WordGenerator& generator);
