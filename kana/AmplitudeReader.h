#pragma once

#include "kana/StringReader.h"

// Draws relative loudness: 1.0 for a plain syllable, swells and fades over vowel runs, a short
// gap before a repeated onset, silence for a small tsu and a fade for a syllable ending in ん.
class AmplitudeReader : public StringReader {
protected:
    void Step(int prevCode, int code, int state, int nextState, double t) override;
    void Reset() override;

private:
    void DrawTo(double t, double y0, double y1);

    int vowelRun = 0;
    double lastTime = 0.0;
    double level = 1.0;
};
