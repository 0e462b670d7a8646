#pragma once

#include <string>
#include <string_view>

// UTF-8 to Shift-JIS in its code page 932 form, by a table made at build time from glibc's CP932
// conversion: the same characters, the same bytes, and no iconv at run time.
enum class TextCp932 { Converted, InvalidUtf8, NotShiftJis };

// out holds the CP932 bytes when Converted, and is empty otherwise.
TextCp932 Utf8ToCp932ByTable(std::string_view utf8, std::string& out);

// The number of CP932 bytes for one code point (1 or 2, with code holding them as a number, lead
// byte first; 0 for the tag characters, which glibc writes as nothing), or -1 for a code point
// that CP932 cannot hold.
int Cp932OfCodePoint(char32_t c, unsigned& code);

// CP932 to UTF-8 by the same table, for the texts the library makes itself (the word generator's
// kana): each character as the first code point the table gives its code. False for a byte that
// begins no code of the table; out is then empty.
bool Cp932ToUtf8ByTable(std::string_view cp932, std::string& out);
