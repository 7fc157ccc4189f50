#pragma once
// The fixed set of positions `hopjig-tool bench` searches: the openings of
// every rule variant on 6 x 8 and smaller boards, and middle-game positions
// reached from them.
#include <cstdint>
#include <string>
#include <vector>

#include "computer/search_state.h"
#include "rules/play_state.h"

namespace hj {

struct Variant {
    int Rows = 6;
    int Cols = 8;
    bool RuleTwo = false;
    bool Rook = false;
    bool Queen = false;
    bool Capture = false;
};

// A play state set up as the match flow sets up a new game of the variant.
PlayState NewGameEngine(const Variant& variant, Position& position);

struct BenchPosition {
    std::string Name;
    PlayState Setup;  // rule state and an empty ply stack
    Position Board{};
    int SideToMove = WHITE;
};

std::vector<BenchPosition> BenchSuite();
// The seven openings of the larger boards whose search times the bench
// reports first: each rule set and piece kind (WHITE to move).
std::vector<BenchPosition> TargetOpenings();

struct BenchResult {
    SearchState State;
    double Seconds = 0;
};
// Searches one position at a level with the random generator seeded first, on
// `threads` search threads.
BenchResult SearchBenchPosition(const BenchPosition& position, int level, uint64_t seed,
                                int threads = 1);

}  // namespace hj
