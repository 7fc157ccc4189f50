#pragma once
// The game's one pseudo-random generator: wyrand. The state is a counter that
// every draw advances by a fixed step; a draw is the top 24 bits k of the
// state's 128-bit multiply-mix, r = k / 2^24 in [0, 1). Draws can thus be
// stepped over at no cost.
#include <array>
#include <cstdint>

namespace hj {

struct RandomGen {
    uint64_t State = 0;
};

// Shuffle lists hold entries 1..17 (2 x Cols + 1 at most); entry 0 is unused.
constexpr int kShuffleMax = 17;
using ShuffleList = std::array<int8_t, kShuffleMax + 1>;

constexpr uint64_t kRandomStep = 0xa0761d6478bd642full;
constexpr uint64_t kRandomMix = 0xe7037ed1a0b428dbull;

inline void SeedRandom(RandomGen& gen, uint64_t seed) {
    gen.State = seed;
}

// The draw k made from `state` (the state before the draw).
inline uint32_t DrawAfter(uint64_t state) {
    const uint64_t z = state + kRandomStep;
    const unsigned __int128 product = static_cast<unsigned __int128>(z) * (z ^ kRandomMix);
    const uint64_t mixed = static_cast<uint64_t>(product >> 64) ^ static_cast<uint64_t>(product);
    return static_cast<uint32_t>(mixed >> 40);
}

// The next 24-bit draw k; r = k / 2^24.
inline uint32_t NextDraw(RandomGen& gen) {
    const uint32_t k = DrawAfter(gen.State);
    gen.State += kRandomStep;
    return k;
}

// Moves on as if `count` draws had been made.
inline void SkipDraws(RandomGen& gen, uint64_t count) {
    gen.State += count * kRandomStep;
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
    // The state stays in a register: the list's bytes may alias it.
    uint64_t state = gen.State;
    constexpr ShuffleList kIdentity{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    list = kIdentity;
    for (int i = 0; i < n; ++i) {
        const int a =
            static_cast<int>((uint64_t{DrawAfter(state)} * static_cast<uint64_t>(n)) >> 24) + 1;
        const int b =
            static_cast<int>(
                (uint64_t{DrawAfter(state + kRandomStep)} * static_cast<uint64_t>(n)) >> 24) +
            1;
        state += 2 * kRandomStep;
        const int8_t t = list[a];
        list[a] = list[b];
        list[b] = t;
    }
    gen.State = state;
}

}  // namespace hj
