// Any bytes as a .pmr file: loading refuses or fills the record, and what loads stores back the same.
#include <cstdint>
#include <cstring>
#include <vector>

#include "document/DocumentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SynthSettings s = NewDocumentSettings();
    if (!LoadDocument(data, size, s))
        return 0;
    std::vector<std::uint8_t> stored = StoreDocument(s);
    if (stored.size() != size || std::memcmp(stored.data(), data, size) != 0)
        __builtin_trap();
    return 0;
}
