#pragma once

#include "kana/TimeCurve.h"

// Points of each of a sound's four curves.
inline constexpr int kCurvePoints = 10000;

// The four curves of a sound over normalised time, as the readers draw them and the render loop
// reads them: all of kCurvePoints points.
struct SoundCurves {
    SoundCurves()
        : amplitude(kCurvePoints), pitch(kCurvePoints), waveform(kCurvePoints), onset(kCurvePoints) {}
    TimeCurve amplitude, pitch, waveform, onset;
};
