/*
 * Runs the state machine behind the curve readers. Run classifies each code, looks up the next
 * state and passes the transition to the subclass's Step until the final state or a rejection.
 * StopsAt walks the same table without drawing, which is why both stop at the same code.
 */
#include "kana/StringReader.h"

#include "base/Trace.h"

namespace {

// A row is the current state, and -1 rejects. For かー the states are 1, 3 and then 6 at KanaEnd.
constexpr int kTransitions[7][6] = {
    // vowel, consonant kana, long mark, nasal, small tsu, end
    {1, 1, -1, 1, 5, -1},     // start
    {2, 1, 3, 4, 5, 6},       // onset
    {2, 1, 3, 4, 5, 6},       // vowel continuation
    {1, 1, 3, 4, 5, 6},       // long mark
    {1, 1, 4, 1, 5, 6},       // nasal
    {1, 1, -1, 1, 5, 6},      // small tsu
    {-1, -1, -1, -1, -1, -1}  // final
};

}  // namespace

int StringReader::Classify(int code) {
    if (KanaSequence::IsVowel(code))
        return Vowel;
    if (KanaSequence::IsKana(code))
        return ConsonantKana;
    if (KanaSequence::IsLongMark(code))
        return LongMarkClass;
    if (KanaSequence::IsNasal(code))
        return NasalClass;
    if (KanaSequence::IsSmallTsu(code))
        return SmallTsuClass;
    if (code == KanaEnd)
        return End;
    return -1;
}

int StringReader::Transition(int state, int inputClass) {
    // An unknown code arrives as class -1 and is rejected here before it can index the table.
    if (state < 0 || state > 6 || inputClass < 0 || inputClass > 5)
        return -1;
    return kTransitions[state][inputClass];
}

int StringReader::StopsAt(const KanaSequence& seq) {
    int state = Start;
    for (int i = 0; state != Final; ++i) {
        // Beyond the stored codes KanaEnd is supplied, which finishes or rejects in every state,
        // so the loop ends.
        state = Transition(state, Classify(i < seq.Capacity() ? seq.At(i) : KanaEnd));
        if (state < 0)
            return i;
    }
    return -1;
}

bool StringReader::Run(KanaSequence& seq, TimeCurve& target) {
    Reset();
    seq.Seek(0);
    curve = &target;
    sequence = &seq;

    int i = 0;
    int prevCode = 0;
    int state = Start;
    for (;;) {
        if (state == Final)
            return true;
        int code = sequence->Current();
        int inputClass = Classify(code);
        trace::Printf("StringReader :: %3d  state:%d  %d\n", code, state, inputClass);
        int nextState = Transition(state, inputClass);
        if (nextState < 0) {
            trace::Printf("入力文字列が正しくありません！\n");
            return false;
        }
        // Three codes are stepped at 0, 1/3 and 2/3, and KanaEnd at 1. The count cannot be 0 here,
        // since Start rejects KanaEnd.
        int n = sequence->Count();
        double t = (1.0 / n) * i;
        Step(prevCode, code, state, nextState, t);
        // Set after Step, which therefore still sees the previous onset.
        if (nextState == Onset)
            lastOnset = code;
        sequence->Advance();
        ++i;
        prevCode = code;
        state = nextState;
    }
}
