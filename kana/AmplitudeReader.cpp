/*
 * Draws the loudness curve in straight segments when a syllable ends, not at each code. While a
 * syllable goes on, Step leaves lastTime alone, so the closing DrawTo covers all of it. The level
 * that a vowel run reaches carries into later syllables, whereas gaps and fades put the earlier
 * level back.
 */
#include "kana/AmplitudeReader.h"

#include "base/Trace.h"

void AmplitudeReader::DrawTo(double t, double y0, double y1) {
    trace::Printf("output.. %lf - %lf  %lf,%lf\n", lastTime, t, y0, y1);
    FillSegment(lastTime, t, y0, y1);
    lastTime = t;
    level = y1;
}

void AmplitudeReader::Reset() {
    vowelRun = 0;
    lastTime = 0.0;
    level = 1.0;
}

void AmplitudeReader::Step(int prevCode, int code, int state, int nextState, double t) {
    double l = (level == 0.0 || level != level) ? 1.0 : level;
    if (nextState == VowelContinuation)
        ++vowelRun;
    bool ends = nextState == Onset || nextState == SmallTsu || nextState == Final;
    switch (state) {
        case Start:
            break;
        case Onset:
        case LongMark:
            if (!ends)
                break;
            // The last tenth becomes the gap: between 1.0 and 2.0 the level holds until 1.9, then
            // drops to zero.
            if (nextState == Onset && LastOnset() == code) {
                DrawTo(t - (t - lastTime) * 0.1, l, l);
                DrawTo(t, 0.0, 0.0);
                level = l;
            } else {
                DrawTo(t, l, l);
            }
            break;
        case VowelContinuation:
            if (!ends && nextState != LongMark)
                break;
            // With vowelRun at 2, a level of 1.0 swells to 2.0 or fades to 0.5.
            if (prevCode % 10 < 5)
                DrawTo(t, l, vowelRun * l);
            else
                DrawTo(t, l, l / vowelRun);
            break;
        case Nasal:
            if (!ends)
                break;
            DrawTo(t, level, 0.0);
            level = l;
            break;
        case SmallTsu:
            if (nextState != Onset && nextState != SmallTsu)
                break;
            DrawTo(t, 0.0, 0.0);
            level = l;
            break;
    }
    // Cleared after the switch, which still needs the count of the run just ended.
    if (nextState != VowelContinuation)
        vowelRun = 0;
}
