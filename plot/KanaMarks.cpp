#include "KanaMarks.h"

#include <memory>
#include <string>

#include "Cp932.h"
#include "KanaDecoder.h"

namespace {

// The decoder reads two bytes for a kana and four for a yoon pair; the pairs are the codes of
// rows 15 to 26 (きゃ to りょ), which no single kana has.
std::size_t BytesOf(int code) {
    const int row = code / 10;
    return row >= 15 && row <= 26 ? 4 : 2;
}

}  // namespace

std::vector<KanaMark> KanaMarks(std::string_view cp932, double lengthSeconds) {
    std::vector<KanaMark> marks;
    const std::string text(cp932.substr(0, cp932.find('\0')));
    if (text.empty())
        return marks;
    std::unique_ptr<KanaSequence> sequence = KanaDecoder().Decode(text.c_str());
    if (!sequence)
        return marks;
    const int n = sequence->Count();
    std::size_t pos = 0;
    for (int i = 0; i < n && pos < text.size(); ++i) {
        const std::size_t length = BytesOf(sequence->At(i));
        KanaMark mark;
        mark.t = (1.0 / n) * i;  // the readers' step time, computed the same way
        mark.seconds = mark.t * lengthSeconds;
        mark.text = Cp932ToUtf8Lossy(std::string_view(text).substr(pos, length));
        marks.push_back(std::move(mark));
        pos += length;
    }
    return marks;
}
