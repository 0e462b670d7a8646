#pragma once

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 sequence that starts at text[at], 0 when none does: a stray
// or cut-off byte, an overlong form, a surrogate or a value past U+10FFFF (or at past the end).
// The one rule of what UTF-8 is, for every reader of user text.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at = 0);

// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);
