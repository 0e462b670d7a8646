#pragma once

#include "kana/StringReader.h"

// Draws the oscillator's frequency in Hz: a consonant row's base frequency times its vowel's
// ratio, flat over a syllable and gliding where a following vowel kana changes the vowel.
class PitchReader : public StringReader {
public:
    void SetPitchFactor(double x);
    void SetIntonationFactor(double x);
    double FrequencyOf(int code) const;

protected:
    void Step(int prevCode, int code, int state, int nextState, double t) override;
    void Reset() override;

private:
    void TakeTarget(int code);
    void DrawTo(double t, double y0, double y1);
    void Flat(double t) { DrawTo(t, value, value); }
    void Glide(double t, int code) { DrawTo(t, value, FrequencyOf((currentCode / 10) * 10 + code % 5)); }

    int currentCode = 0;
    double lastTime = 0.0;
    double value = 0.0;
    double intonationFactor = 1.0;
    double pitchFactor = 1.0;
};
