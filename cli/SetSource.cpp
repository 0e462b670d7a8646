/*
 * Turns the sound lines of a set file into sources of a command, so that Build opens each as it
 * would a TEXT.
 */
#include "cli/SetSource.h"

#include "cli/CliSupport.h"
#include "document/SoundSetFile.h"

namespace cli {

Failure AddSetSounds(const std::string& path, SoundOptions& sound, std::vector<SoundSetProblem>& problems) {
    SoundSet set;
    if (Failure failure = ReadSoundSetFile(path, set, problems)) {
        if (failure.what == Failure::What::Format)
            return {Failure::What::Text, 0, path + " is longer than a sound set may be (16 MiB)"};
        return WhenOpening(failure);
    }
    const std::vector<std::size_t> found = SoundLines(set);
    if (found.empty())
        return {Failure::What::Text, 0, path + " holds no sound"};
    // SoundLines gives indexes into set.lines; isDocument false sends the link down Build's TEXT
    // side.
    for (std::size_t k : found)
        sound.Add(SoundOptions::Source{false, set.lines[k].link, false, {}, set.lines[k].name});
    return {};
}

}  // namespace cli
