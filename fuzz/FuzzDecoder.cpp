// Any bytes as a kana text: the decoder must accept or refuse, never misbehave.
#include <cstdint>
#include <string>

#include "kana/KanaDecoder.h"
#include "kana/KanaSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);  // the decoder reads up to the first NUL
    auto sequence = KanaDecoder().Decode(text.c_str());
    if (sequence) {
        int n = sequence->Count();
        if (sequence->At(n) != KanaEnd || sequence->Capacity() != n + 1)
            __builtin_trap();
    }
    return 0;
}
