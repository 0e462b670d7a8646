#pragma once

#include "kana/KanaSequence.h"
#include "kana/TimeCurve.h"

// The state machine shared by the four curve readers. It reads the kana codes one by one,
// sorts each into an input class, moves between seven states, and hands every transition
// with its normalised time to the subclass's Step, which draws into the curve.
class StringReader {
public:
    enum State {
        Start = 0,
        Onset = 1,
        VowelContinuation = 2,
        LongMark = 3,
        Nasal = 4,
        SmallTsu = 5,
        Final = 6
    };
    enum InputClass {
        Vowel = 0,
        ConsonantKana = 1,
        LongMarkClass = 2,
        NasalClass = 3,
        SmallTsuClass = 4,
        End = 5
    };

    virtual ~StringReader() = default;

    // True when the machine reaches the final state; false when the text is rejected, in which
    // case the curve keeps what was drawn before the rejected code.
    bool Run(KanaSequence& sequence, TimeCurve& curve);

    // Where the machine rejects the codes, without drawing: the index of the code it stops at
    // (ー at the start or after っ), or -1 when it reads them to the end. Run stops at the same code.
    static int StopsAt(const KanaSequence& sequence);

    static int Classify(int code);
    // The next state, or -1 for a rejection.
    static int Transition(int state, int inputClass);

protected:
    virtual void Step(int prevCode, int code, int state, int nextState, double t) = 0;
    virtual void Reset() = 0;

    void FillSegment(double t0, double t1, double y0, double y1) { curve->FillLine(t0, t1, y0, y1); }
    void MarkPoint(double t, double v) { curve->SetPoint(t, v); }
    double NextPointTime(double t) const { return curve->TimeAt(curve->IndexAt(t) + 1); }
    int LastOnset() const { return lastOnset; }
    int CurveIndexAt(double t) const { return curve->IndexAt(t); }
    void FillPoints(int i0, int i1, double v) { curve->FillPoints(i0, i1, v); }

private:
    KanaSequence* sequence = nullptr;
    int lastOnset = 0;  // the code that last moved the machine into the onset state; kept across runs
    TimeCurve* curve = nullptr;
};
