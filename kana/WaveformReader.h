#pragma once

#include "kana/StringReader.h"

// Draws, over each syllable, row * 10 + 1 of the code that began it; the render loop turns
// the value back into the row, which selects the oscillator's waveform kind.
class WaveformReader : public StringReader {
protected:
    void Step(int prevCode, int code, int state, int nextState, double t) override;
    void Reset() override;

private:
    void SetKind(int code);
    void DrawFlat(double t);

    int kindValue = 0;
    double lastTime = 0.0;
};
