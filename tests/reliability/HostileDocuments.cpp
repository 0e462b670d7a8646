/*
 * Builds each broken document from one small valid one, changing one thing at a time except in the
 * last two rows, which set several integers together. Files that the format can express are made
 * by StoreDocument from a changed record; wrong magic, version or text are assembled or patched
 * byte by byte, since a record cannot describe them. Each row carries its expected result, and
 * rows that load also carry the record to compare with. A test writes a row with
 * WriteDocumentBytes, runs the program on it and hands the outcome to OutcomeTable, which relies
 * on getting the rows in the order they were built.
 */
#include "reliability/HostileDocuments.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "document/DocumentFile.h"
#include "document/SettingsModel.h"

namespace hostile {

namespace {

constexpr char kBaseText[] = "\x82\xdb\x82\xf1";  // ぽん

// Least significant byte first. The cast to unsigned makes the shifts well defined for negative
// values: -50 becomes CE FF FF FF.
std::vector<std::uint8_t> Le(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

// Six bytes: the letters "pm", then the version. HostileDocuments skips the same six when it puts
// another version in front of the base document's remainder.
std::vector<std::uint8_t> Head(std::int32_t version = 0) {
    std::vector<std::uint8_t> head = {0x70, 0x6D};
    std::vector<std::uint8_t> v = Le(version);
    head.insert(head.end(), v.begin(), v.end());
    return head;
}

std::vector<std::uint8_t> Integers(const SynthSettings& s) {
    std::vector<std::uint8_t> all;
    // This order is the file's layout, so it must stay in step with what StoreDocument writes.
    for (std::int32_t v : {s.pitch, s.lengthScale, s.lengthMs, s.volume, s.intonation, s.lengthManual,
                           s.bitsIndex, s.rateIndex}) {
        std::vector<std::uint8_t> b = Le(v);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

// A file with these text bytes (and its NUL unless told) and the base document's integers.
std::vector<std::uint8_t> WithText(const std::vector<std::uint8_t>& text, bool nul = true) {
    std::vector<std::uint8_t> file = Head();
    file.insert(file.end(), text.begin(), text.end());
    // Without the NUL the integers are left out too, as their bytes could hold a zero that would
    // end the text after all.
    if (!nul)
        return file;
    file.push_back(0);
    std::vector<std::uint8_t> ints = Integers(BaseDocument());
    file.insert(file.end(), ints.begin(), ints.end());
    return file;
}

// Gives exactly the number of bytes asked for: two-byte kana, then a letter if one byte is left
// over. 83 gives 41 kana and an "a"; 84 gives 42 kana.
std::vector<std::uint8_t> Kana(std::size_t bytes) {
    std::vector<std::uint8_t> text;
    while (text.size() + 2 <= bytes) {
        text.push_back(0x82);
        text.push_back(0xdb);
    }
    if (text.size() < bytes)
        text.push_back('a');
    return text;
}

// The eight integers in the file's order.
struct IntegerField {
    const char* name;
    // A pointer to member, so that one loop can set any of the eight fields.
    std::int32_t SynthSettings::*member;
};
constexpr IntegerField kIntegerFields[] = {
    {"pitch", &SynthSettings::pitch},           {"lengthScale", &SynthSettings::lengthScale},
    {"lengthMs", &SynthSettings::lengthMs},     {"volume", &SynthSettings::volume},
    {"intonation", &SynthSettings::intonation}, {"lengthManual", &SynthSettings::lengthManual},
    {"bitsIndex", &SynthSettings::bitsIndex},   {"rateIndex", &SynthSettings::rateIndex},
};

struct OddValue {
    const char* name;
    std::int32_t value;
};
constexpr OddValue kOddValues[] = {
    {"negative", -50},
    {"huge", 1000000000},
    {"INT_MIN", INT_MIN},
    {"INT_MAX", INT_MAX},
};

// What the engine can make of a record with one odd integer: only a sample width other than 8 or
// 16 bits and a length below 0 or beyond ten minutes keep it from rendering. (The open re-derives a
// length above 0 from the kana count, which lands within a few milliseconds of the file's.)
Expect SoundOf(const char* field, std::int32_t value) {
    if (std::strcmp(field, "bitsIndex") == 0)
        return value == 0 || value == 1 ? Expect::Sound : Expect::NoSound;
    if (std::strcmp(field, "lengthMs") == 0)
        return value >= 0 && value <= 600000 ? Expect::Sound : Expect::NoSound;
    return Expect::Sound;
}

}  // namespace

SynthSettings BaseDocument() {
    SynthSettings s = NewDocumentSettings();
    // sizeof counts the terminating NUL, so five bytes are copied and the text ends there.
    std::memcpy(s.text, kBaseText, sizeof kBaseText);
    s.lengthMs = 500;
    return s;
}

std::vector<HostileDocument> HostileDocuments() {
    const SynthSettings base = BaseDocument();
    const std::vector<std::uint8_t> good = StoreDocument(base);
    std::vector<HostileDocument> rows;
    // Takes the bytes by value, so a caller can go on changing its own copy. The record stays
    // empty because a refused file has none to compare.
    auto refused = [&](const char* field, const std::string& value, std::vector<std::uint8_t> bytes) {
        rows.push_back({field, value, std::move(bytes), Expect::Refused, {}});
    };

    refused("file", "0 bytes", {});
    std::vector<std::uint8_t> magic = good;
    magic[0] = 'x';
    refused("magic", "\"xm\" (first letter wrong)", magic);
    // Starts again from the valid bytes, so that only the second letter is wrong.
    magic = good;
    magic[1] = 'n';
    refused("magic", "\"pn\" (second letter wrong)", magic);
    std::vector<std::uint8_t> version = Head(1);
    version.insert(version.end(), good.begin() + 6, good.end());
    refused("version", "1", version);
    refused("text", "84 bytes before the NUL", WithText(Kana(84)));
    refused("text", "1000 bytes before the NUL", WithText(Kana(1000)));
    refused("text", "no NUL: 30 bytes of kana to the end of the file", WithText(Kana(30), false));
    // Stops one short of the full size, because the whole file is valid. With 43 bytes that makes
    // cuts 0 to 42.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        refused("cut short", "at byte " + std::to_string(cut),
                std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)));
        // Marks the row just added, which lets OutcomeTable merge it with its neighbours.
        rows.back().cutAt = static_cast<int>(cut);
    }

    // The longest text the record holds: 41 kana and a letter, which no sound can be made of.
    SynthSettings longest = base;
    std::vector<std::uint8_t> text83 = Kana(83);
    std::memcpy(longest.text, text83.data(), text83.size());
    longest.text[83] = '\0';
    rows.push_back({"text", "83 bytes (the longest), ending in a letter", StoreDocument(longest),
                    Expect::NoSound, longest});

    for (const IntegerField& field : kIntegerFields) {
        for (const OddValue& odd : kOddValues) {
            SynthSettings s = base;
            s.*field.member = odd.value;
            rows.push_back({field.name, std::to_string(odd.value) + " (" + odd.name + ")", StoreDocument(s),
                            SoundOf(field.name, odd.value), s});
        }
    }

    // Several at once, with no length for the open to derive the scale from again: the scale stays
    // as stored, and a variation must not add to any of the three as they are.
    for (std::int32_t extreme : {INT_MAX, INT_MIN}) {
        const std::int32_t opposite = extreme == INT_MAX ? INT_MIN : INT_MAX;
        SynthSettings s = base;
        s.lengthScale = extreme;
        s.lengthMs = 0;
        s.intonation = opposite;
        s.pitch = opposite;
        rows.push_back({"lengthScale, intonation, pitch",
                        std::to_string(extreme) + ", " + std::to_string(opposite) + ", " +
                            std::to_string(opposite) + " (lengthMs 0)",
                        StoreDocument(s), Expect::Sound, s});
    }
    return rows;
}

SynthSettings AsOpened(const SynthSettings& loaded) {
    // Runs the program's own open on a fresh model, so the expected values follow its rules
    // instead of a second copy of them here.
    SettingsModel model;
    model.OpenRecord(loaded);
    return model.Settings();
}

bool WriteDocumentBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Truncating matters when one path is used for row after row: a short file must not keep the
    // tail of a longer one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the result.
    out.close();
    return static_cast<bool>(out);
}

void OutcomeTable::Add(const HostileDocument& row, const std::string& outcome) {
    if (row.cutAt >= 0 && !lines.empty()) {
        Line& last = lines.back();
        // Merges only a cut that directly follows the last line's range and has the same outcome.
        // After cuts 0 to 5, cut 6 extends the line; a different outcome starts a new one.
        if (last.firstCut >= 0 && last.lastCut == row.cutAt - 1 && last.outcome == outcome) {
            last.lastCut = row.cutAt;
            return;
        }
    }
    // Other rows have cutAt -1, so both ends are -1 and nothing merges into them.
    lines.push_back({row.field, row.value, outcome, row.cutAt, row.cutAt});
}

std::string OutcomeTable::Format() const {
    std::ostringstream out;
    out << title << "\n| field | value | outcome |\n|---|---|---|\n";
    for (const Line& line : lines) {
        std::string value = line.value;
        // A single cut keeps its own "at byte" text. A range counts both ends: 0 to 42 is 42 - 0 +
        // 1 = 43 files.
        if (line.firstCut >= 0 && line.lastCut > line.firstCut) {
            value = "at every byte from " + std::to_string(line.firstCut) + " to " +
                    std::to_string(line.lastCut) + " (" + std::to_string(line.lastCut - line.firstCut + 1) +
                    " files)";
        }
        out << "| " << line.field << " | " << value << " | " << line.outcome << " |\n";
    }
    return out.str();
}

long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        long kib = 0;
        // VmHWM is the high-water mark of the whole process, so whatever ran earlier in it counts
        // too.
        if (std::sscanf(line.c_str(), "VmHWM: %ld kB", &kib) == 1)
            return kib;
    }
    return -1;
}

}  // namespace hostile
