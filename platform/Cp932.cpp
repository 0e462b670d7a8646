/*
 * Converts whole strings between UTF-8 and code page 932 with iconv, and words a refused character
 * as a one-line Text failure. The strict functions and the lossy one share Convert, whose badAt
 * either goes into the message or marks where to resume. Utf8ToCp932 runs CheckUtf8 first, so that
 * badAt then stands at the start of a well-formed character. No state is kept between calls.
 */
#include "platform/Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

#include "kana/Utf8.h"

namespace {

// One conversion through iconv; on a character the target cannot hold, `badAt` is its offset and
// out holds the conversion of everything before it.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out, std::size_t& badAt) {
    iconv_t cd = iconv_open(to, from);
    // iconv's own mark of a failure.
    if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        badAt = 0;
        return false;
    }
    out.clear();
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[256];
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means that the 256-byte buffer is full: iconv has moved inPtr and inLeft past
        // what it converted, so the next pass goes on from there. Other errors, a sequence cut off
        // at the end of the input included, stop the loop.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            // iconv stops before the refused sequence: of 10 bytes with 4 left, badAt is 6.
            badAt = in.size() - inLeft;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

// The UTF-8 character starting at `pos`, for an error message.
std::string_view Utf8CharAt(std::string_view s, std::size_t pos) {
    std::size_t end = pos + 1;
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        ++end;
    return s.substr(pos, end - pos);
}

// The length of c, not its lead byte, picks the shifts, so c must be one whole sequence: E3 81 82
// gives 0x3000 | 0x40 | 0x02 = U+3042.
unsigned CodePoint(std::string_view c) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(c[i]); };
    if (c.empty())
        return 0;
    if (b(0) < 0x80)
        return b(0);
    if (c.size() == 2)
        return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    if (c.size() == 3)
        return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    if (c.size() == 4)
        return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    return 0xFFFD;
}

}  // namespace

Failure CheckUtf8(std::string_view s) {
    for (std::size_t at = 0; at < s.size();) {
        std::size_t length = Utf8SequenceLength(s, at);
        if (length == 0) {
            char message[64];
            std::snprintf(message, sizeof message, "the byte 0x%02X at offset %zu is not valid UTF-8",
                          static_cast<unsigned char>(s[at]), at);
            return {Failure::What::Text, 0, message};
        }
        at += length;
    }
    return {};
}

Failure Utf8ToCp932(std::string_view utf8, std::string& out) {
    if (Failure failure = CheckUtf8(utf8)) {
        out.clear();
        return failure;
    }
    std::size_t badAt = 0;
    if (Convert("CP932", "UTF-8", utf8, out, badAt))
        return {};
    out.clear();
    std::string_view c = Utf8CharAt(utf8, badAt);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", CodePoint(c));
    // A control character is named by its code alone; a newline put between the quotes would break
    // the one-line message.
    if (static_cast<unsigned char>(c[0]) < 0x20 || c[0] == 0x7F)
        return {Failure::What::Text, 0,
                std::string("the character ") + code + " cannot be written in Shift-JIS"};
    return {Failure::What::Text, 0,
            "the character \"" + std::string(c) + "\" (" + code + ") cannot be written in Shift-JIS"};
}

Failure Cp932ToUtf8(std::string_view cp932, std::string& out) {
    std::size_t badAt = 0;
    if (Convert("UTF-8", "CP932", cp932, out, badAt))
        return {};
    out.clear();
    char message[96];
    std::snprintf(message, sizeof message, "the byte 0x%02X at offset %zu is not valid Shift-JIS",
                  static_cast<unsigned char>(badAt < cp932.size() ? cp932[badAt] : 0), badAt);
    return {Failure::What::Text, 0, message};
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    std::string out;
    while (!cp932.empty()) {
        std::string part;
        std::size_t badAt = 0;
        if (Convert("UTF-8", "CP932", cp932, part, badAt))
            return out + part;
        // Keep what converted (part holds it up to the bad byte), show the bad byte, go on after it.
        out += part;
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(cp932[badAt]));
        out += hex;
        // Only one byte is skipped, so the second byte of a refused pair is tried again as the
        // start of a character. The input shrinks on each pass, which ends the loop.
        cp932.remove_prefix(badAt + 1);
    }
    return out;
}
