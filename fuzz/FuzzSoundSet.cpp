// Any bytes as a sound set: every line is kept, the file writes back byte for byte, each malformed
// line is reported once with its reason, and every sound line holds a name the format takes and a
// link that reads.
#include <cstdint>
#include <string>
#include <string_view>

#include "document/SoundLink.h"
#include "document/SoundSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SoundSet set;
    const std::vector<SoundSetProblem> problems = ReadSoundSet(bytes, set);
    if (WriteSoundSet(set) != bytes)
        __builtin_trap();
    std::size_t malformed = 0;
    for (const SoundSetLine& line : set.lines) {
        if (line.kind == SoundSetLine::Kind::Malformed) {
            if (line.problem.empty())
                __builtin_trap();
            ++malformed;
        }
        if (line.kind == SoundSetLine::Kind::Sound) {
            LinkError error;
            if (!SoundNameProblem(line.name).empty() || !ParseLink(line.link, error))
                __builtin_trap();
        }
    }
    if (malformed != problems.size())
        __builtin_trap();
    // A set written again after reading is read as the same lines.
    SoundSet again;
    ReadSoundSet(WriteSoundSet(set), again);
    if (again.lines.size() != set.lines.size())
        __builtin_trap();
    return 0;
}
