#pragma once

#include <string>
#include <vector>

#include "base/Failure.h"
#include "cli/SoundOptions.h"
#include "document/SoundSet.h"

namespace cli {

// Adds the sounds of the set file at path to sound, each as its link with its name, in the set's
// order. problems: its malformed lines, which add nothing. The file's failure when it cannot be
// read, a Text failure for a set without a sound.
Failure AddSetSounds(const std::string& path, SoundOptions& sound, std::vector<SoundSetProblem>& problems);

}  // namespace cli
