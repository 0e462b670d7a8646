/*
 * Turns CP932 text into a sequence of kana codes in two passes over a private copy. The first pass
 * refuses anything that is not double-byte and folds katakana to hiragana, so the second needs
 * only one spelling of each sound. The second matches table entries from left to right and stores
 * their codes. A failure in either pass returns null, never a partial sequence.
 */
#include "kana/KanaDecoder.h"

#include <array>
#include <cstring>
#include <string>

#include "base/Trace.h"
#include "kana/KanaTable.h"
#include "kana/ShiftJis.h"

namespace {

struct EntryBytes {
    char bytes[5];
    int length;
};

EntryBytes Encode(const char16_t* kana) {
    EntryBytes e{{}, 0};
    std::string bytes = Cp932Kana(kana, false);
    // copy() adds no terminator; the zeroed array supplies the one that compare() in Decode needs.
    // A table entry may therefore take at most four bytes.
    bytes.copy(e.bytes, bytes.size());
    e.length = static_cast<int>(bytes.size());
    return e;
}

const EntryBytes* EncodedTable() {
    // Encoded once, on first use; the language makes this initialisation safe between threads.
    static const auto table = [] {
        std::array<EntryBytes, kKanaEntryCount> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = Encode(KanaTable()[i].kana);
        return t;
    }();
    return table.data();
}

unsigned CharCode(const std::string& text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]) * 256u + static_cast<unsigned char>(text[pos + 1]);
}

std::string Rest(const std::string& text, std::size_t pos) {
    return trace::Cp932Text(std::string_view(text).substr(pos));
}

}  // namespace

std::unique_ptr<KanaSequence> KanaDecoder::Decode(const char* input) const {
    trace::FlushAtEnd flush;
    auto sequence = std::make_unique<KanaSequence>();
    std::string text(input);  // the working copy; folding writes into it

    // Check and fold: every character must be double-byte; katakana becomes hiragana.
    for (std::size_t pos = 0; pos < text.size(); pos += 2) {
        // Once this pass succeeds, the length is even, so CharCode can read two bytes at each
        // position of the second pass.
        if (ShiftJisCharBytes(text, pos) != 2)
            return nullptr;
        unsigned code = CharCode(text, pos);
        if (code >= kKatakanaFirst && code <= kKatakanaLast && code != kKatakanaGap) {
            // Shift JIS skips trail byte 0x7F, so katakana from 0x8380 on sit one further away:
            // 0x837E folds to 0x82DD, and 0x8380 to 0x82DE.
            unsigned folded = code - 0xA1 - (code >= 0x8380 ? 1 : 0);
            text[pos] = static_cast<char>(folded >> 8);
            text[pos + 1] = static_cast<char>(folded & 0xFF);
        }
    }

    const EntryBytes* table = EncodedTable();
    for (std::size_t pos = 0; pos < text.size();) {
        unsigned code = CharCode(text, pos);
        // The check spares converting the whole remaining text for each kana when tracing is off.
        if (trace::Enabled())
            trace::Printf("%s : %x\n", Rest(text, pos).c_str(), code);
        if (!(code >= kHiraganaFirst && code <= kHiraganaLast) && code != kLongMark) {
            if (trace::Enabled())
                trace::Printf("２バイトでひらがなでもカタカナでもない！ %s\n", Rest(text, pos).c_str());
            return nullptr;
        }
        int matched = -1;
        for (std::size_t e = 0; e < kKanaEntryCount; ++e) {
            const EntryBytes& entry = table[e];
            // The first match wins, so a longer spelling must stand in the table before an entry
            // that is its beginning. An entry must not be empty either: it would match everywhere
            // and pos would never move.
            if (text.compare(pos, static_cast<std::size_t>(entry.length), entry.bytes) == 0) {
                matched = static_cast<int>(e);
                break;
            }
        }
        if (matched < 0) {
            trace::Printf("   %d : %d\n", KanaEnd, 0);
            if (trace::Enabled())
                trace::Printf("変換できない文字でした %s\n", Rest(text, pos).c_str());
            return nullptr;
        }
        const EntryBytes& entry = table[matched];
        trace::Printf("   %d : %d\n", KanaTable()[static_cast<std::size_t>(matched)].code, entry.length);
        sequence->Put(KanaTable()[static_cast<std::size_t>(matched)].code);
        sequence->Advance();
        pos += static_cast<std::size_t>(entry.length);
    }
    // The end mark is stored but not counted: At(Count()) is KanaEnd. An empty text gives a
    // sequence of this mark alone.
    sequence->Put(KanaEnd);
    sequence->Advance();
    return sequence;
}
