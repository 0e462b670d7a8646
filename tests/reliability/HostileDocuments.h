#pragma once

// The table of hostile and broken document files that the command-line tool and the window are
// both run against, and the summary of what each of them made of every row.

#include <cstdint>
#include <string>
#include <vector>

#include "document/SynthSettings.h"

namespace hostile {

enum class Expect {
    Refused,  // not a document: refused with the unexpected-format message
    Sound,    // loads as it is and renders
    NoSound,  // loads as it is, but no sound can be made of it: a clear message, no Play
};

struct HostileDocument {
    std::string field;  // what is odd: "file", "magic", "version", "text", "cut short", or an integer
    std::string value;  // the odd value, as the summary shows it
    std::vector<std::uint8_t> bytes;
    Expect expect;
    SynthSettings record;  // for rows that load: the record as the file holds it
    int cutAt = -1;        // for "cut short": the number of bytes kept
};

// The document every row is made from: ぽん with the new-document values and the length that the
// window gives two kana (500 ms); 43 bytes as a file.
SynthSettings BaseDocument();

// Wrong magic, version 1, cut short at every byte offset of the base file, texts of 84 and more
// bytes, a text without NUL, 0 bytes; the longest text; and each of the eight integers at a
// negative, a huge, the least and the greatest 32-bit value; the per-kana scale, the intonation and
// the pitch at the ends of the 32-bit range together, with no length.
std::vector<HostileDocument> HostileDocuments();

// The record as the window holds it once the view has refreshed after the open: the text decoded
// and, for a length above 0, the length re-derived from the kana count.
SynthSettings AsOpened(const SynthSettings& loaded);

// Writes a row's bytes to path; false when the file cannot be written.
bool WriteDocumentBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// One line per row: field | value | outcome. Consecutive "cut short" rows with the same outcome
// are merged into one line, so that the table stays readable.
class OutcomeTable {
public:
    explicit OutcomeTable(std::string titleIn) : title(std::move(titleIn)) {}
    void Add(const HostileDocument& row, const std::string& outcome);
    std::string Format() const;

private:
    struct Line {
        std::string field, value, outcome;
        int firstCut = -1, lastCut = -1;
    };
    std::string title;
    std::vector<Line> lines;
};

// Peak resident memory of this process so far, in KiB (VmHWM), or -1.
long PeakResidentKiB();

}  // namespace hostile
