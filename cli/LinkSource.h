#pragma once

#include <cstdint>
#include <string>

#include "Failure.h"
#include "SoundOptions.h"
#include "SynthSettings.h"

// A sound's link (SoundLink.h) on the tool's side of the CP932 conversion.
namespace cli {

// Opens the record that a link (or an address holding one) stands for, as a document is opened,
// and notes the link's seed in settings. A Text failure that names the link's bad part, or the
// word's character that Shift-JIS cannot hold; settings are then as they were.
Failure OpenLink(const std::string& text, CliSettings& settings);

// The link of a record and a seed. A Text failure that names the field for a record that holds
// a value no link carries, a text included that does not convert to UTF-8 and back to the same
// bytes.
Failure LinkOf(const SynthSettings& record, std::uint32_t seed, std::string& link);

}  // namespace cli
