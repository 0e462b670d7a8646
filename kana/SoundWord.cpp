/*
 * Judges a word by decoding it and drawing its amplitude curve.
 */
#include "kana/SoundWord.h"

#include "kana/AmplitudeReader.h"
#include "kana/KanaDecoder.h"
#include "kana/TimeCurve.h"

bool IsSoundWord(const std::string& cp932) {
    // Decode takes a NUL-terminated text, so bytes after an inner NUL would go unjudged.
    if (cp932.empty() || cp932.find('\0') != std::string::npos)
        return false;
    std::unique_ptr<KanaSequence> sequence = KanaDecoder().Decode(cp932.c_str());
    if (!sequence)
        return false;
    TimeCurve amplitude(10000);
    if (!AmplitudeReader().Run(*sequence, amplitude))
        return false;
    for (int i = 0; i < amplitude.Count(); ++i)
        if (amplitude.Point(i) > 0.0)
            return true;
    return false;
}
