#pragma once

// Helpers for tests that play through SDL's disk driver (SDL_AUDIODRIVER=disk), which writes the
// device's samples to the file named by SDL_DISKAUDIOFILE, in real time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

namespace soundtest {

// Offset of the first occurrence of needle in hay, or -1.
inline long long Find(const std::vector<std::uint8_t>& hay, const std::uint8_t* needle, std::size_t size,
                      std::size_t from = 0) {
    if (size == 0 || from > hay.size())
        return -1;
    auto it = std::search(hay.begin() + static_cast<long long>(from), hay.end(), needle, needle + size);
    return it == hay.end() ? -1 : it - hay.begin();
}

inline int CountOccurrences(const std::vector<std::uint8_t>& hay, const std::uint8_t* needle,
                            std::size_t size) {
    int count = 0;
    for (long long at = Find(hay, needle, size); at >= 0;
         at = Find(hay, needle, size, static_cast<std::size_t>(at) + size))
        ++count;
    return count;
}

// A mono PCM RIFF/WAVE image with the given sample bytes.
inline std::vector<std::uint8_t> MakeWav(int rateHz, int bits, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> w(44 + data.size());
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i)
            w[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        w[at] = static_cast<std::uint8_t>(v);
        w[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    int block = bits / 8;
    std::memcpy(&w[0], "RIFF", 4);
    put32(4, static_cast<std::uint32_t>(36 + data.size()));
    std::memcpy(&w[8], "WAVE", 4);
    std::memcpy(&w[12], "fmt ", 4);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, static_cast<std::uint32_t>(rateHz));
    put32(28, static_cast<std::uint32_t>(rateHz * block));
    put16(32, static_cast<std::uint16_t>(block));
    put16(34, static_cast<std::uint16_t>(bits));
    std::memcpy(&w[36], "data", 4);
    put32(40, static_cast<std::uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), w.begin() + 44);
    return w;
}

// Sample bytes that never equal the disk driver's silence (0x00 for 16 bits, 0x80 for 8 bits)
// and never repeat within a sound, so that any part of it is found only where it was played.
// Each pattern number gives another sound.
inline std::vector<std::uint8_t> PatternSamples(int bits, int sampleCount, int pattern) {
    std::vector<std::uint8_t> data;
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(pattern) * 7919u;
    auto next = [&](std::uint32_t range) {
        state = state * 1103515245u + 12345u;
        return 1 + (state >> 8) % range;
    };
    for (int i = 0; i < sampleCount; ++i) {
        if (bits == 8) {
            data.push_back(static_cast<std::uint8_t>(next(127)));
        } else {
            data.push_back(static_cast<std::uint8_t>(next(255)));
            data.push_back(static_cast<std::uint8_t>(next(127)));
        }
    }
    return data;
}

// Points the disk driver at a file of its own. Takes effect when the device is next opened.
inline void UseDiskFile(const std::string& path) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
}

// The size of a file, -1 when there is none.
inline long long FileSize(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace soundtest
