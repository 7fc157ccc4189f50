#pragma once
// The game's one pseudo-random generator. Each draw advances a 64-bit
// SplitMix64 state once and takes the top 24 bits as r = k / 2^24 in [0, 1).
#include <array>
#include <cstdint>

namespace hj {

struct RandomGen {
    uint64_t State = 0;
};

// Shuffle lists hold entries 1..17 (2 x Cols + 1 at most); entry 0 is unused.
constexpr int kShuffleMax = 17;
using ShuffleList = std::array<int8_t, kShuffleMax + 1>;

void SeedRandom(RandomGen& gen, uint64_t seed);
// The next 24-bit draw k; r = k / 2^24.
uint32_t NextDraw(RandomGen& gen);
// A draw r in [0, 1).
double RandomDraw(RandomGen& gen);
// The whole part of n x r + 1: an integer 1..n.
int RandomInt(RandomGen& gen, int n);
// Fills list(1..n) with a permutation of 1..n: n exchanges of RandomInt(n),
// RandomInt(n) drawn in this order.
void Shuffle(RandomGen& gen, ShuffleList& list, int n);

}  // namespace hj
