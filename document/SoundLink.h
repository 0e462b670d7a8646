#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/SynthSettings.h"

// A sound as a short text that reproduces it anywhere: the word as typed, then the record's
// integers that differ from the defaults, and the noise seed, as in ぴゅーん.1L70P30S12345.
// docs/link-format.md has the grammar. The word is UTF-8 here: converting it to and from the
// record's CP932 is the caller's, so that these rules need no conversion library.
inline constexpr int kLinkVersion = 1;

// The fields of one link. Without lengthMs the length is the one that the per-kana scale gives
// for the word's kana count, as the window derives it.
struct SoundLink {
    std::string word;  // UTF-8, not empty
    std::int32_t lengthScale = 50;
    std::optional<std::int32_t> lengthMs;
    std::int32_t lengthManual = 0;
    std::int32_t volume = 100;
    std::int32_t intonation = 50;
    std::int32_t pitch = 50;
    std::int32_t rateIndex = 2;
    std::int32_t bitsIndex = 1;
    std::uint32_t seed = 0;
};

// Why a text is not a link, or why a record has no link: the part at fault, exactly as it stands
// in the text (or the record's field name), and one line in English that names it.
struct LinkError {
    std::string part;
    std::string message;
};

// True when a text given where a sound word is expected is meant as a link: it holds '.', '#' or
// '%', which no kana text does (a link's word writes those three as percent escapes).
bool LooksLikeLink(std::string_view text);

// Reads a link, also percent-encoded (as a browser copies an address) and as a whole address
// whose fragment is the link. Nothing, with error set, for a malformed link or a value out of
// the link's range; link is then untouched.
std::optional<SoundLink> ParseLink(std::string_view text, LinkError& error);

// The record a link stands for: a new document's record with the link's values and cp932, the
// caller's conversion of link.word (at most 83 bytes), as its text.
SynthSettings LinkRecord(const SoundLink& link, std::string_view cp932);

// The link of a record and a seed; word is the caller's UTF-8 form of record.text. Nothing, with
// error naming the field, for a record that holds a value no link carries (an empty text, a
// lengthManual other than 0 and 1, an index outside its list).
std::optional<std::string> FormatLink(const SynthSettings& record, std::string_view word, std::uint32_t seed,
                                      LinkError& error);
