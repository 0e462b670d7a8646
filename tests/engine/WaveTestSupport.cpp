#include "WaveTestSupport.h"

#include <algorithm>
#include <cstdio>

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

}  // namespace wavetest
