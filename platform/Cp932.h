#pragma once

#include <string>
#include <string_view>

#include "base/Failure.h"

// Conversion between UTF-8 and Shift-JIS in its code page 932 form (with the NEC and IBM signs such
// as ① and －, which the plain SHIFT_JIS table refuses), through glibc iconv.
// A character that the target cannot hold is reported, never dropped or replaced.
// On success out holds the converted bytes; otherwise it is empty and the failure is Text, its
// detail one line that names the refused character (or byte, and where it stands).
// Bytes that are not UTF-8 are refused as such (see CheckUtf8).
Failure Utf8ToCp932(std::string_view utf8, std::string& out);
Failure Cp932ToUtf8(std::string_view cp932, std::string& out);

// For diagnostics only: undecodable bytes are shown as \xNN.
std::string Cp932ToUtf8Lossy(std::string_view cp932);

// A Text failure naming the first byte of s that is not well-formed UTF-8 and its offset; none when
// s is UTF-8 throughout.
Failure CheckUtf8(std::string_view s);
