#pragma once

#include <cstdint>
#include <string>

#include "base/Failure.h"
#include "document/SoundLink.h"
#include "document/SynthSettings.h"

// A sound's link (SoundLink.h) on the record's side of the CP932 conversion, for the tool and the
// window alike.

// The record and the seed that a link (or an address holding one) stands for. A Text failure
// whose detail names the link's bad part, or the word's character that Shift-JIS cannot hold;
// part, when given, is then the bad part as it stands in the link.
Failure RecordOfLink(const std::string& text, SynthSettings& record, std::uint32_t& seed,
                     std::string* part = nullptr);

// The link of a record and a seed. A Text failure whose detail begins with the field's name, for
// a record that holds a value no link carries: a text included that does not convert to UTF-8
// and back to the same bytes.
Failure LinkOfRecord(const SynthSettings& record, std::uint32_t seed, std::string& link);
