/*
 * Turns the reader's steps into flat segments, one value each. A segment is drawn when its end
 * time is known, so the old value is drawn before the next code replaces it.
 */
#include "kana/WaveformReader.h"

#include "base/Trace.h"

void WaveformReader::SetKind(int code) {
    // Code 123 gives 121.
    kindValue = (code / 10) * 10 + 1;
    trace::Printf("ints::%d\n", kindValue);
}

void WaveformReader::DrawFlat(double t) {
    trace::Printf("output.. %lf - %lf  %d\n", lastTime, t, kindValue);
    FillSegment(lastTime, t, kindValue, kindValue);
    lastTime = t;
}

void WaveformReader::Reset() {
    lastTime = 0.0;
    kindValue = 0;
}

void WaveformReader::Step(int, int code, int state, int nextState, double t) {
    if (state == Start) {
        SetKind(code);
    } else if (nextState == Onset || nextState == SmallTsu || nextState == Final) {
        DrawFlat(t);
        SetKind(code);
    }
}
