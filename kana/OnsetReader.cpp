#include "kana/OnsetReader.h"

#include "base/Trace.h"

void OnsetReader::MarkOnset(double t) {
    trace::Printf("output.. %lf - %lf  %lf,%lf\n", lastTime, t, 0.0, 0.0);
    // The time of the point after a marker can truncate back onto the marker itself; starting
    // the fill there would erase it, so the fill starts no earlier than the point after it.
    int from = CurveIndexAt(lastTime);
    if (from < fillFrom)
        from = fillFrom;
    FillPoints(from, CurveIndexAt(t), 0.0);
    MarkPoint(t, 1.0);
    lastTime = NextPointTime(t);
    fillFrom = CurveIndexAt(t) + 1;
}

void OnsetReader::Reset() {
    lastTime = 0.0;
    fillFrom = 0;
}

void OnsetReader::Step(int, int, int, int nextState, double t) {
    if (nextState == Onset)
        MarkOnset(t);
}
