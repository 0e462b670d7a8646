#pragma once

#include <string>

#include "base/Failure.h"
#include "cli/SoundOptions.h"

namespace cli {

// Opens the record that a link (or an address holding one) stands for, as a document is opened,
// and notes the link's seed in settings. A Text failure that names the link's bad part, or the
// word's character that Shift-JIS cannot hold; settings are then as they were.
Failure OpenLink(const std::string& text, CliSettings& settings);

}  // namespace cli
