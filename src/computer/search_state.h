#pragma once
// The search's ply-indexed arrays and single values.
#include <array>
#include <cstdint>

#include "rules/board.h"

namespace hj {

constexpr int kMaxLevel = 9;
constexpr int kMaxDepth = 10;
constexpr int kMaxSearchThreads = 64;

// Why the computer's turn stopped before its search ended.
enum class StopCause : int16_t {
    None = 0,
    Escape = 1,        // ESC: the thinking stopped, the player answers what next
    AbortGame = 2,     // '!': the game is aborted
    Quit = 3,          // QUIT was confirmed
    PlayBestMove = 5,  // the best move so far is played at once
};

struct SearchState {
    std::array<int16_t, kListCount> Lo{};
    std::array<int16_t, kListCount> Hi{};
    std::array<int16_t, kListCount> Best{};
    std::array<int16_t, kPlyCount> Value{};
    std::array<int16_t, kListCount> TryIndex{};
    // The root's best line: BestLine[1] is the best move, each later entry the
    // reply its node preferred to the one before; a move of kind 0 ends it.
    std::array<Move, kListCount> BestLine{};
    // Line[p][p..]: the line the node at ply p prefers, its best move followed
    // by the line of that move's child, up to a move of kind 0.
    std::array<std::array<Move, kPlyCount>, kListCount> Line{};
    // Leaf evaluations per leaf ply; Evals[0] is the total. Counted exactly.
    std::array<int64_t, kPlyCount> Evals{};
    // The root's value at the end of each iteration (index: its depth).
    std::array<int16_t, kMaxDepth + 1> IterationBest{};
    Move BestMove;
    int16_t BestScore = 0;
    int16_t Ply = 0;
    int16_t Depth = 0;
    int16_t MaxDepth = 0;
    bool StopThink = false;
    StopCause StopReason = StopCause::None;
    int16_t KeyCountdown = 0;
    int16_t TraceWork = 0;  // working copy of the trace level, taken at every node
    // The threads the search may use; 1 searches on the caller's thread alone.
    int Threads = 1;
};

// The reset before a computer turn: no best move, no best line, not stopped.
void ClearSearch(SearchState& state);

// RecordBest's line: `move` becomes the best of the node at `ply`, followed by
// the line of its child unless that child is a leaf of an iteration of
// `depth` plies; at the root the line becomes BestLine.
inline void RecordLine(SearchState& state, int ply, int depth, const Move& move) {
    auto& line = state.Line[ply];
    line[ply] = move;
    int q = ply + 1;
    if (q <= depth) {
        const auto& child = state.Line[q];
        for (; q <= depth && child[q].Kind != 0; ++q) line[q] = child[q];
    }
    line[q].Kind = 0;
    if (ply == 1) {
        for (int p = 1; p < kListCount; ++p) {
            if (p < q) {
                state.BestLine[p] = line[p];
            } else {
                state.BestLine[p].Kind = 0;
            }
        }
    }
}

}  // namespace hj
