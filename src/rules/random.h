#pragma once
// The game's one pseudo-random generator. Each draw advances a 64-bit
// SplitMix64 state once and takes the top 24 bits k as r = k / 2^24 in [0, 1).
#include <array>
#include <cstdint>

namespace hj {

struct RandomGen {
    uint64_t State = 0;
};

// Shuffle lists hold entries 1..17 (2 x Cols + 1 at most); entry 0 is unused.
constexpr int kShuffleMax = 17;
using ShuffleList = std::array<int8_t, kShuffleMax + 1>;

inline void SeedRandom(RandomGen& gen, uint64_t seed) {
    gen.State = seed;
}

// The next 24-bit draw k; r = k / 2^24.
inline uint32_t NextDraw(RandomGen& gen) {
    gen.State += 0x9E3779B97F4A7C15ull;
    uint64_t z = gen.State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 40);
}

// A draw r in [0, 1).
inline double RandomDraw(RandomGen& gen) {
    return NextDraw(gen) / 16777216.0;
}

// The whole part of n x r + 1, computed exactly: an integer 1..n.
inline int RandomInt(RandomGen& gen, int n) {
    return static_cast<int>((static_cast<uint64_t>(NextDraw(gen)) * static_cast<uint64_t>(n)) >>
                            24) +
           1;
}

// Fills list(1..n) with a permutation of 1..n: n exchanges of list(a) and
// list(b), a = RandomInt(n) and b = RandomInt(n) drawn in this order.
inline void Shuffle(RandomGen& gen, ShuffleList& list, int n) {
    for (int i = 1; i <= n; ++i) list[i] = static_cast<int8_t>(i);
    for (int i = 0; i < n; ++i) {
        const int a = RandomInt(gen, n);
        const int b = RandomInt(gen, n);
        const int8_t t = list[a];
        list[a] = list[b];
        list[b] = t;
    }
}

}  // namespace hj
