#include "lib/TextCp932.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "kana/Utf8.h"

namespace {

struct Entry {
    std::uint32_t codePoint;
    std::uint16_t code;
    std::uint8_t bytes;
};

// The generated table, read only while compiling: what the library carries is kCompact below.
constexpr Entry kTable[] = {
#include "Cp932Table.inc"
};

constexpr bool Sorted() {
    for (std::size_t i = 1; i < std::size(kTable); ++i)
        if (kTable[i - 1].codePoint >= kTable[i].codePoint)
            return false;
    return true;
}
static_assert(Sorted(), "the table is looked up by halving");

constexpr std::size_t BmpCount() {
    std::size_t n = 0;
    for (const Entry& e : kTable)
        n += e.codePoint <= 0xFFFF ? 1 : 0;
    return n;
}

// The table in half its size (the WebAssembly module carries it): the code points of the Basic
// Multilingual Plane and their codes, two bytes each, the number of bytes told by the code, and the
// characters beyond that plane, which glibc writes as nothing, as one range.
struct Compact {
    std::uint16_t codePoint[BmpCount()] = {};
    std::uint16_t code[BmpCount()] = {};
    char32_t silentFirst = 0, silentLast = 0;
    bool exact = true;  // every entry is what this form can tell
};

constexpr Compact MakeCompact() {
    Compact c;
    std::size_t n = 0;
    for (const Entry& e : kTable) {
        if (e.codePoint <= 0xFFFF) {
            c.codePoint[n] = static_cast<std::uint16_t>(e.codePoint);
            c.code[n] = e.code;
            c.exact = c.exact && e.bytes == (e.code > 0xFF ? 2 : 1);
            ++n;
        } else {
            if (c.silentFirst == 0)
                c.silentFirst = e.codePoint;
            c.exact =
                c.exact && e.bytes == 0 && e.codePoint == (c.silentLast ? c.silentLast + 1 : e.codePoint);
            c.silentLast = e.codePoint;
        }
    }
    return c;
}

constexpr Compact kCompact = MakeCompact();
static_assert(kCompact.exact, "the table holds an entry that its compact form cannot tell");

// The code point that starts at s[at] and its length; 0 for a byte sequence that is no
// well-formed UTF-8 (the one rule, Utf8SequenceLength).
int NextCodePoint(std::string_view s, std::size_t at, char32_t& c) {
    const std::size_t length = Utf8SequenceLength(s, at);
    if (length == 0)
        return 0;
    const auto lead = static_cast<unsigned char>(s[at]);
    c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
    return static_cast<int>(length);
}

}  // namespace

int Cp932OfCodePoint(char32_t c, unsigned& code) {
    if (kCompact.silentFirst != 0 && c >= kCompact.silentFirst && c <= kCompact.silentLast) {
        code = 0;
        return 0;
    }
    if (c > 0xFFFF)
        return -1;
    const std::uint16_t* begin = std::begin(kCompact.codePoint);
    const std::uint16_t* end = std::end(kCompact.codePoint);
    const std::uint16_t* at = std::lower_bound(begin, end, static_cast<std::uint16_t>(c));
    if (at == end || *at != c)
        return -1;
    code = kCompact.code[at - begin];
    return code > 0xFF ? 2 : 1;
}

TextCp932 Utf8ToCp932ByTable(std::string_view utf8, std::string& out) {
    out.clear();
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        int length = NextCodePoint(utf8, at, c);
        if (length == 0) {
            out.clear();
            return TextCp932::InvalidUtf8;
        }
        at += static_cast<std::size_t>(length);
        unsigned code = 0;
        int bytes = Cp932OfCodePoint(c, code);
        if (bytes < 0) {
            out.clear();
            return TextCp932::NotShiftJis;
        }
        if (bytes == 2)
            out += static_cast<char>(code >> 8);
        if (bytes >= 1)
            out += static_cast<char>(code & 0xFF);
    }
    return TextCp932::Converted;
}

namespace {

// The lowest code point with this code, or -1.
long CodePointOfCode(unsigned code, int bytes) {
    if ((code > 0xFF ? 2 : 1) != bytes)
        return -1;
    for (std::size_t i = 0; i < std::size(kCompact.code); ++i)
        if (kCompact.code[i] == code)
            return kCompact.codePoint[i];
    return -1;
}

}  // namespace

bool Cp932ToUtf8ByTable(std::string_view cp932, std::string& out) {
    out.clear();
    for (std::size_t at = 0; at < cp932.size();) {
        const auto lead = static_cast<unsigned char>(cp932[at]);
        long c = CodePointOfCode(lead, 1);
        std::size_t taken = 1;
        if (c < 0 && at + 1 < cp932.size()) {
            c = CodePointOfCode(static_cast<unsigned>(lead) << 8 | static_cast<unsigned char>(cp932[at + 1]),
                                2);
            taken = 2;
        }
        if (c < 0) {
            out.clear();
            return false;
        }
        AppendUtf8(static_cast<char32_t>(c), out);
        at += taken;
    }
    return true;
}
