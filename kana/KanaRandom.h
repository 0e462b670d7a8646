#pragma once

#include <cstdint>
#include <random>

// The random numbers of the word generator. mt19937's output is fixed by the standard and the
// reduction to a range is our own, so a seed gives the same words with every library.
class KanaRandom {
public:
    explicit KanaRandom(std::uint32_t seed) : engine(seed) {}

    // 0 to n - 1; n above 0.
    int Below(int n) {
        return static_cast<int>((std::uint64_t{engine()} * static_cast<std::uint64_t>(n)) >> 32);
    }
    // low to high, both included.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937 engine;
};
