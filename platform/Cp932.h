#pragma once

#include <string>
#include <string_view>

// Conversion between UTF-8 and Shift-JIS as Windows writes it (code page 932), through glibc iconv.
// A character that the target cannot hold is reported, never dropped or replaced.
struct TextResult {
    bool ok = false;
    std::string text;   // the converted bytes when ok
    std::string error;  // one line naming the refused character when not ok
};

TextResult Utf8ToCp932(std::string_view utf8);
TextResult Cp932ToUtf8(std::string_view cp932);

// For diagnostics only: undecodable bytes are shown as \xNN.
std::string Cp932ToUtf8Lossy(std::string_view cp932);
