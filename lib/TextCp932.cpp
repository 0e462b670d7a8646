#include "TextCp932.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

struct Entry {
    std::uint32_t codePoint;
    std::uint16_t code;
    std::uint8_t bytes;
};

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

// The code point that starts at s[at] and its length; 0 for a byte sequence that is no
// well-formed UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
int NextCodePoint(std::string_view s, std::size_t at, char32_t& c) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    const unsigned char lead = b(0);
    int length = lead < 0x80                    ? 1
                 : lead >= 0xC2 && lead <= 0xDF ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > s.size())
        return 0;
    c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((b(static_cast<std::size_t>(i)) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b(static_cast<std::size_t>(i)) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

int Cp932OfCodePoint(char32_t c, unsigned& code) {
    const Entry* end = std::end(kTable);
    const Entry* e = std::lower_bound(std::begin(kTable), end, c,
                                      [](const Entry& x, char32_t v) { return x.codePoint < v; });
    if (e == end || e->codePoint != c)
        return -1;
    code = e->code;
    return e->bytes;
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

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The first entry (lowest code point) with this code; the table is sorted by code point only.
const Entry* EntryOfCode(unsigned code, int bytes) {
    for (const Entry& e : kTable)
        if (e.code == code && e.bytes == bytes)
            return &e;
    return nullptr;
}

}  // namespace

bool Cp932ToUtf8ByTable(std::string_view cp932, std::string& out) {
    out.clear();
    for (std::size_t at = 0; at < cp932.size();) {
        const auto lead = static_cast<unsigned char>(cp932[at]);
        const Entry* e = EntryOfCode(lead, 1);
        std::size_t taken = 1;
        if (e == nullptr && at + 1 < cp932.size()) {
            e = EntryOfCode(lead << 8 | static_cast<unsigned char>(cp932[at + 1]), 2);
            taken = 2;
        }
        if (e == nullptr) {
            out.clear();
            return false;
        }
        AppendUtf8(e->codePoint, out);
        at += taken;
    }
    return true;
}
