#pragma once
// The game's one pseudo-random generator. Draws come in pairs from one 64-bit
// output: output j is wyrand's multiply-mix of j, and draw s (s counts every
// draw made) is its top 24 bits when s is even, the next 24 bits when s is
// odd. A draw k gives r = k / 2^24 in [0, 1). As the state is a counter, any
// number of draws can be stepped over at once.
#include <array>
#include <bit>
#include <cstdint>

namespace hj {

struct RandomGen {
    uint64_t State = 0;  // the number of the next draw
};

// Shuffle lists hold entries 1..17 (2 x Cols + 1 at most); entry 0 is unused.
constexpr int kShuffleMax = 17;
using ShuffleList = std::array<int8_t, kShuffleMax + 1>;

inline uint64_t RandomOutput(uint64_t j) {
    const uint64_t z = (j + 1) * 0xa0761d6478bd642full;
    const unsigned __int128 product =
        static_cast<unsigned __int128>(z) * (z ^ 0xe7037ed1a0b428dbull);
    return static_cast<uint64_t>(product >> 64) ^ static_cast<uint64_t>(product);
}
constexpr uint32_t HighDraw(uint64_t output) {
    return static_cast<uint32_t>(output >> 40);
}
constexpr uint32_t LowDraw(uint64_t output) {
    return static_cast<uint32_t>(output >> 16) & 0xFFFFFFu;
}

// Nearby seeds (times of day) start far apart in the stream.
inline void SeedRandom(RandomGen& gen, uint64_t seed) {
    gen.State = RandomOutput(seed ^ 0x5eedull);
}

// Draw number s.
inline uint32_t DrawAt(uint64_t s) {
    const uint64_t output = RandomOutput(s >> 1);
    return s & 1 ? LowDraw(output) : HighDraw(output);
}

// The next 24-bit draw k; r = k / 2^24.
inline uint32_t NextDraw(RandomGen& gen) {
    return DrawAt(gen.State++);
}

// Moves on as if `count` draws had been made.
inline void SkipDraws(RandomGen& gen, uint64_t count) {
    gen.State += count;
}

// A draw r in [0, 1).
inline double RandomDraw(RandomGen& gen) {
    return NextDraw(gen) / 16777216.0;
}

// The whole part of n x r + 1, computed exactly: an integer 1..n.
inline uint32_t ScaleDraw(uint32_t k, uint32_t n) {
    return static_cast<uint32_t>((uint64_t{k} * n) >> 24) + 1;
}
inline int RandomInt(RandomGen& gen, int n) {
    return static_cast<int>(ScaleDraw(NextDraw(gen), static_cast<uint32_t>(n)));
}

// The two list places 1..n of one exchange, from its two 24-bit draws ka
// and kb: both scaled by one multiply, ka in the low and kb in the high 32
// bits (ka x n < 2^29 never reaches the high half). Returns a - 1 and b - 1.
struct ExchangePlaces {
    uint32_t A;
    uint32_t B;
};
inline ExchangePlaces ScaleExchange(uint64_t packed, uint64_t n) {
    const uint64_t scaled = packed * n;
    return {static_cast<uint32_t>(scaled >> 24) & 31u, static_cast<uint32_t>(scaled >> 56)};
}
// ka, kb of an exchange whose draws both come from `output` (HighDraw first)...
inline uint64_t PackedDraws(uint64_t output) {
    return (output >> 40) | (std::rotl(output, 16) & 0x00FFFFFF00000000ull);
}
// ... or from the low draw of `output` and the high draw of the next one.
inline uint64_t PackedDraws(uint64_t output, uint64_t next) {
    return ((output >> 16) & 0xFFFFFFull) | ((next >> 8) & 0x00FFFFFF00000000ull);
}

constexpr ShuffleList kShuffleIdentity{0, 1,  2,  3,  4,  5,  6,  7,  8,
                                       9, 10, 11, 12, 13, 14, 15, 16, 17};

// One exchange of list(a) and list(b), its draws packed as PackedDraws gives
// them.
inline void Exchange(ShuffleList& list, uint64_t packed, uint64_t n) {
    const ExchangePlaces at = ScaleExchange(packed, n);
    int8_t* const entry = list.data() + 1;
    const int8_t t = entry[at.A];
    entry[at.A] = entry[at.B];
    entry[at.B] = t;
}

// Fills list(1..n) with a permutation of 1..n: n exchanges of list(a) and
// list(b), a = RandomInt(n) and b = RandomInt(n) drawn in this order. Each
// exchange takes its two draws from one output.
inline void Shuffle(RandomGen& gen, ShuffleList& list, int n) {
    list = kShuffleIdentity;
    const uint64_t un = static_cast<uint64_t>(n);
    uint64_t j = gen.State >> 1;
    auto exchange = [&](uint64_t packed) { Exchange(list, packed, un); };
    if (gen.State & 1) {
        // Out of step: each exchange spans two outputs.
        uint64_t output = RandomOutput(j);
        for (int i = 0; i < n; ++i) {
            const uint64_t next = RandomOutput(++j);
            exchange(PackedDraws(output, next));
            output = next;
        }
    } else {
        for (int i = 0; i < n; ++i) exchange(PackedDraws(RandomOutput(j++)));
    }
    gen.State += 2 * static_cast<uint64_t>(n);
}

// places(v) = the place of v in the list Shuffle(gen, list, n) makes, for v
// in 1..n, with the same draws. The list is the exchanges composed in draw
// order, so its inverse is the same exchanges made on 1..n in reverse order:
// no list is built and inverted.
inline void ShufflePlaces(RandomGen& gen, ShuffleList& places, int n) {
    places = kShuffleIdentity;
    const uint64_t un = static_cast<uint64_t>(n);
    auto exchange = [&](uint64_t packed) { Exchange(places, packed, un); };
    // Exchange i takes draws State + 2i and State + 2i + 1.
    uint64_t j = (gen.State >> 1) + static_cast<uint64_t>(n);
    if (gen.State & 1) {
        uint64_t next = RandomOutput(j);
        for (int i = 0; i < n; ++i) {
            const uint64_t output = RandomOutput(--j);
            exchange(PackedDraws(output, next));
            next = output;
        }
    } else {
        for (int i = 0; i < n; ++i) exchange(PackedDraws(RandomOutput(--j)));
    }
    gen.State += 2 * static_cast<uint64_t>(n);
}

// ShufflePlaces of `first` (n1 entries), then of `second` (n2 entries), with
// the same draws. The two lists' exchanges do not depend on each other, so
// from an even state they are made in one loop, one of each in turn, where
// the processor overlaps the two chains of exchanges.
inline void ShufflePlacesTwo(RandomGen& gen, ShuffleList& first, int n1, ShuffleList& second,
                             int n2) {
    if (gen.State & 1) {
        ShufflePlaces(gen, first, n1);
        ShufflePlaces(gen, second, n2);
        return;
    }
    first = kShuffleIdentity;
    second = kShuffleIdentity;
    const uint64_t u1 = static_cast<uint64_t>(n1);
    const uint64_t u2 = static_cast<uint64_t>(n2);
    uint64_t j1 = (gen.State >> 1) + u1;
    uint64_t j2 = j1 + u2;
    const uint64_t end1 = j1 - u1;
    const uint64_t end2 = j2 - u2;
    while (j1 != end1 && j2 != end2) {
        Exchange(first, PackedDraws(RandomOutput(--j1)), u1);
        Exchange(second, PackedDraws(RandomOutput(--j2)), u2);
    }
    while (j1 != end1) Exchange(first, PackedDraws(RandomOutput(--j1)), u1);
    while (j2 != end2) Exchange(second, PackedDraws(RandomOutput(--j2)), u2);
    gen.State += 2 * (u1 + u2);
}

}  // namespace hj
