#pragma once
// The counts a match keeps (games, rounds, moves, seconds of the game clock)
// and their limit: a count stops there rather than wrap round, and a saved
// game holds none beyond it.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace hj {

constexpr int32_t kCountLimit = std::numeric_limits<int32_t>::max();

inline void CountUp(int32_t& count) {
    if (count < kCountLimit) ++count;
}
inline void CountUp(double& seconds) {
    if (seconds < kCountLimit) seconds = std::min(seconds + 1, static_cast<double>(kCountLimit));
}

// Rounds a refused draw offer gives the offering side before the game is a draw.
constexpr int32_t kDrawRounds = 10;

// The round at which the countdown of an offer refused in `round` runs out.
constexpr int32_t DrawDeadlineAfter(int32_t round) {
    return round > kCountLimit - kDrawRounds ? kCountLimit : round + kDrawRounds;
}

}  // namespace hj
