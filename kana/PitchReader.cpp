/*
 * Turns the transitions reported by StringReader into lines of frequency on the curve. A
 * syllable's frequency is taken when it starts but drawn only once a later transition gives its
 * end, so value and lastTime carry the open segment between steps. Reset clears these two and
 * leaves the factors as they were set.
 */
#include "kana/PitchReader.h"

#include "base/Trace.h"

namespace {

constexpr int kRowBaseHz[31] = {600,  1320, 20000, 150,  600,  1300, 500,   1600, 1320, 600, 1000,
                                4000, 2000, 100,   1320, 1320, 200,  12000, 5000, 1320, 430, 800,
                                2000, 500,  1320,  1320, 500,  0,    0,     0,    1320};
constexpr double kVowelRatio[5] = {1.0, 1.5, 0.875, 1.25, 0.75};

double AtLeastOneHundredth(double x) {
    return x >= 0.01 ? x : 0.01;
}  // NaN fails the test too

}  // namespace

void PitchReader::SetPitchFactor(double x) {
    pitchFactor = AtLeastOneHundredth(x);
}
void PitchReader::SetIntonationFactor(double x) {
    intonationFactor = AtLeastOneHundredth(x);
}

double PitchReader::FrequencyOf(int code) const {
    if (code == KanaNasal)
        return 150.0;
    int row = code / 10;
    if (row < 0 || row > 30)
        return 0.0;  // no kana has such a code
    // The factor scales the ratio's distance from 1: for code 11 and a factor of 2, (1.5 - 1) * 2
    // + 1 = 2, so 1320 Hz becomes 2640 Hz.
    double r = (kVowelRatio[code % 5] - 1.0) * intonationFactor + 1.0;
    return (kRowBaseHz[row] * pitchFactor) * r;
}

void PitchReader::TakeTarget(int code) {
    value = FrequencyOf(code);
    currentCode = code;
}

void PitchReader::DrawTo(double t, double y0, double y1) {
    trace::Printf("output.. %lf - %lf  %lf,%lf\n", lastTime, t, y0, y1);
    FillSegment(lastTime, t, y0, y1);
    lastTime = t;
    value = y1;
}

void PitchReader::Reset() {
    lastTime = 0.0;
    value = 0.0;
}

void PitchReader::Step(int prevCode, int code, int state, int nextState, double t) {
    bool newSyllable = nextState == Onset || nextState == SmallTsu;
    switch (state) {
        case Start:
            TakeTarget(code);
            break;
        case Onset:
        case VowelContinuation:
        case LongMark:
        case Nasal:
            if (newSyllable) {
                Flat(t);
                TakeTarget(code);
            } else if (nextState == Final) {
                Flat(t);
            } else if (nextState == VowelContinuation) {
                // After an onset only the vowel has to match, so か then あ stays flat. With both
                // factors at 1, か then い glides within か's row from 1320 to 1980 Hz.
                bool same = state == Onset ? KanaSequence::SameVowel(code, prevCode) : code == prevCode;
                if (same)
                    Flat(t);
                else
                    Glide(t, code);
            }
            break;
        // Leaving っ draws nothing and lastTime stays at its start, so the next syllable's line
        // covers that time too.
        case SmallTsu:
            if (newSyllable)
                TakeTarget(code);
            break;
    }
}
