#include "WaveTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace wavetest {

std::string FirstDifference(const std::vector<std::uint8_t>& expected,
                            const std::vector<std::uint8_t>& actual, int bytesPerSample, int sampleRate) {
    std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t k = 0; k < common; ++k) {
        if (expected[k] == actual[k])
            continue;
        char text[200];
        if (k < WaveBuffer::kHeaderSize) {
            std::snprintf(text, sizeof text, "header byte %zu: expected %d, got %d", k, expected[k],
                          actual[k]);
        } else {
            int i =
                static_cast<int>((k - WaveBuffer::kHeaderSize) / static_cast<std::size_t>(bytesPerSample));
            std::snprintf(text, sizeof text, "sample %d (%.6f s): expected %d, got %d", i,
                          sampleRate > 0 ? static_cast<double>(i) / sampleRate : 0.0,
                          SampleAt(expected.data(), bytesPerSample, i),
                          SampleAt(actual.data(), bytesPerSample, i));
        }
        return text;
    }
    if (expected.size() != actual.size())
        return "sizes differ: expected " + std::to_string(expected.size()) + " bytes, got " +
               std::to_string(actual.size());
    return {};
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pomuron-engine-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made)
        std::abort();
    path = made;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> TempFolder::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wavetest
