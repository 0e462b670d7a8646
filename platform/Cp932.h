#pragma once

#include <string>
#include <string_view>

#include "Failure.h"

// Conversion between UTF-8 and Shift-JIS in its code page 932 form (with the NEC and IBM signs such
// as ① and －, which the plain SHIFT_JIS table refuses), through glibc iconv.
// A character that the target cannot hold is reported, never dropped or replaced.
// On success out holds the converted bytes; otherwise it is empty and the failure is Text, its
// detail one line that names the refused character (or byte, and where it stands).
Failure Utf8ToCp932(std::string_view utf8, std::string& out);
Failure Cp932ToUtf8(std::string_view cp932, std::string& out);

// For diagnostics only: undecodable bytes are shown as \xNN.
std::string Cp932ToUtf8Lossy(std::string_view cp932);
