// Any text as a link: reading refuses it or gives fields that write back into a link which reads
// as the same record and seed.
#include <cstdint>
#include <cstring>
#include <string>

#include "document/SoundLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LinkError error;
    std::optional<SoundLink> link = ParseLink(text, error);
    if (!link) {
        if (error.message.empty())
            __builtin_trap();
        return 0;
    }
    // The word's bytes stand for its CP932 here: the rules must hold for any text the record holds.
    if (link->word.size() > kTextRecordBytes)
        return 0;
    const SynthSettings record = LinkRecord(*link, link->word);
    std::optional<std::string> written = FormatLink(record, link->word, link->seed, error);
    if (!written)
        __builtin_trap();
    std::optional<SoundLink> again = ParseLink(*written, error);
    if (!again || again->word != link->word || again->seed != link->seed)
        __builtin_trap();
    const SynthSettings back = LinkRecord(*again, again->word);
    if (!SameSettings(back, record))
        __builtin_trap();
    return 0;
}
