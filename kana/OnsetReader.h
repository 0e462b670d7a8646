#pragma once

#include "kana/StringReader.h"

// Draws 1.0 at the point of every syllable onset and 0.0 elsewhere; the render loop resets
// the oscillator there, so each syllable gets its own attack.
class OnsetReader : public StringReader {
protected:
    void Step(int prevCode, int code, int state, int nextState, double t) override;
    void Reset() override;

private:
    void MarkOnset(double t);

    double lastTime = 0.0;
    int fillFrom = 0;  // first point the next zero fill may write: never the marker just drawn
};
