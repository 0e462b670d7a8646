#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "document/SoundSet.h"

// A set file on disk (SoundSet.h has its lines).

// The longest set file that is read: far beyond any game's sounds, short of filling the memory.
inline constexpr std::size_t kMaxSoundSetFileBytes = std::size_t{16} * 1024 * 1024;

// Reads the file at path into set; problems: its malformed lines. Open, Read or NotAFile with the
// errno when it cannot be read, Format for a file longer than kMaxSoundSetFileBytes; set is then
// untouched.
Failure ReadSoundSetFile(const std::string& path, SoundSet& set, std::vector<SoundSetProblem>& problems);

// Writes set to path through a temporary file (WriteFileAtomically): on failure the previous file
// is intact.
Failure WriteSoundSetFile(const std::string& path, const SoundSet& set);
