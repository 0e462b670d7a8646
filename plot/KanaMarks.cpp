/*
 * Cuts the text at its first NUL, has it decoded, then walks the codes and the bytes in step, so
 * that each mark gets its share of the time and its own typed characters.
 */
#include "plot/KanaMarks.h"

#include <memory>
#include <string>

#include "kana/KanaDecoder.h"
#include "kana/KanaSequence.h"
#include "platform/Cp932.h"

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
    // The byte check ends the walk before substr could throw, should the codes' lengths add up to
    // more than the text.
    for (int i = 0; i < n && pos < text.size(); ++i) {
        const auto length = static_cast<std::size_t>(KanaSequence::Cp932Length(sequence->At(i)));
        KanaMark mark;
        mark.t = (1.0 / n) * i;  // the readers' step time, computed the same way
        mark.seconds = mark.t * lengthSeconds;
        mark.text = Cp932ToUtf8Lossy(std::string_view(text).substr(pos, length));
        marks.push_back(std::move(mark));
        pos += length;
    }
    return marks;
}
