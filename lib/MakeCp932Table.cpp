// Writes the table of lib/TextCp932.cpp: every Unicode code point that glibc's CP932 conversion
// accepts, with the bytes it writes for it. Run at build time, so that the library needs no iconv at run
// time.
#include <iconv.h>

#include <cstdio>
#include <string>

#include "kana/Utf8.h"

namespace {

std::string Utf8(char32_t c) {
    std::string s;
    AppendUtf8(c, s);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.inc\n", argv[0]);
        return 2;
    }
    iconv_t cd = iconv_open("CP932", "UTF-8");
    // iconv's own mark of a failure.
    if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        std::perror("iconv_open CP932");
        return 1;
    }
    std::string out = "// Generated at build time from glibc's CP932 conversion (lib/MakeCp932Table.cpp).\n";
    int entries = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string in = Utf8(c);
        char bytes[8];
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char* outPtr = bytes;
        std::size_t outLeft = sizeof bytes;
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::size_t n = sizeof bytes - outLeft;
        // glibc writes the tag characters (U+E0000 to U+E007F) as nothing: so does the table.
        if (r == static_cast<std::size_t>(-1) || inLeft != 0 || n > 2)
            continue;
        unsigned code = n == 0   ? 0u
                        : n == 1 ? static_cast<unsigned char>(bytes[0])
                                 : static_cast<unsigned>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                         static_cast<unsigned char>(bytes[1]));
        char line[48];
        std::snprintf(line, sizeof line, "{0x%05X, 0x%04X, %zu},\n", static_cast<unsigned>(c), code, n);
        out += line;
        ++entries;
    }
    iconv_close(cd);
    if (entries < 7000) {
        std::fprintf(stderr, "CP932 gave only %d characters: is glibc's gconv missing?\n", entries);
        return 1;
    }
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
