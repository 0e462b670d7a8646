/*
 * Grows the code array on demand and finds the text's end by scanning.
 */
#include "kana/KanaSequence.h"

void KanaSequence::Reserve(int index) {
    if (index < 0 || static_cast<int>(codes.size()) > index)
        return;
    // New slots hold 0, which is also the code of あ.
    codes.resize(static_cast<std::size_t>(index) + 1, 0);
}

void KanaSequence::SetAt(int index, int code) {
    Reserve(index);
    codes[static_cast<std::size_t>(index)] = code;
}

int KanaSequence::Count() const {
    int n = 0;
    while (n < static_cast<int>(codes.size()) && codes[static_cast<std::size_t>(n)] != KanaEnd)
        ++n;
    return n;
}
