/*
 * Moves a sound set between a file and memory, leaving the line format to ReadSoundSet and
 * WriteSoundSet.
 */
#include "document/SoundSetFile.h"

#include <cstdint>
#include <string_view>

#include "document/DocumentFile.h"
#include "platform/AtomicFile.h"

Failure ReadSoundSetFile(const std::string& path, SoundSet& set, std::vector<SoundSetProblem>& problems) {
    std::vector<std::uint8_t> bytes;
    // One byte over the limit is asked for, so that the size test below can tell a longer file
    // from one of exactly the limit, which is accepted.
    if (Failure failure = ReadFileBytes(path, kMaxSoundSetFileBytes + 1, bytes))
        return failure;
    if (bytes.size() > kMaxSoundSetFileBytes)
        return {Failure::What::Format, 0, path};
    problems = ReadSoundSet(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), set);
    return {};
}

Failure WriteSoundSetFile(const std::string& path, const SoundSet& set) {
    const std::string bytes = WriteSoundSet(set);
    return WriteFileAtomically(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
