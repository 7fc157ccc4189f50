/*
 * Builds the positions of the benchmark and times one search on each. An opening is a fresh game
 * of a variant; a middle-game position is an opening played on by shallow searches from a fixed
 * seed. Each position carries its own rule state, and every search works on a copy of it, so the
 * positions can be searched in any order and again at other levels.
 */
#include "bench_suite.h"

#include <chrono>
#include <memory>

#include "computer/search.h"
#include "rules/make_move.h"
#include "rules/new_game.h"

namespace hj {

namespace {

// Middle-game positions come from the opening by level-1 play at this seed.
constexpr uint64_t kMiddleGameSeed = 20240601;
constexpr int kMiddleGamePlies = 10;

BenchPosition Opening(const std::string& name, const Variant& variant) {
    BenchPosition position;
    position.Name = name;
    position.Setup = NewGameEngine(variant, position.Board);
    position.SideToMove = WHITE;
    return position;
}

// Plays up to ten plies, five a side, from a copy of the opening. The generator is seeded once
// before the loop, so its state runs on from ply to ply, while the search state starts clean at
// each one.
BenchPosition MiddleGame(const BenchPosition& opening) {
    BenchPosition position = opening;
    position.Name += "-mid";
    auto play = std::make_unique<PlayState>(opening.Setup);
    SeedRandom(play->Random, kMiddleGameSeed);
    for (int ply = 0; ply < kMiddleGamePlies; ++ply) {
        SearchState state;
        ClearSearch(state);
        LoadPosition(*play, position.Board, position.SideToMove);
        SearchMove(*play, state, 1);
        // Stops before playing when there is no move of Kind 1 or the search finds the game
        // decided, so the position kept is the last one before that point.
        if (state.BestMove.Kind != 1 || Abs(state.Best[1]) == kWon) break;
        PreparePlies(*play, position.Board, position.SideToMove);
        MakeMove(*play, 1, position.SideToMove, state.BestMove);
        // The board after the move is taken from ply 1 and becomes the root of the next search.
        position.Board = play->PlyBoard[1];
        position.SideToMove = Opponent(position.SideToMove);
    }
    return position;
}

}  // namespace

PlayState NewGameEngine(const Variant& variant, Position& position) {
    PlayState play;
    RuleState& rules = play.Rules;
    SetBoardSize(rules, variant.Rows, variant.Cols);
    rules.RuleTwo = variant.RuleTwo;
    rules.RookOption = variant.Rook;
    // The rook wins when a variant asks for both: Rook and Queen true give RookOption alone.
    // PlainPieces is then true just when neither is set.
    rules.QueenOption = variant.Queen && !variant.Rook;
    rules.CaptureOption = variant.Capture;
    rules.PlainPieces = !(rules.RookOption || rules.QueenOption);
    NewGame(rules, position);
    return play;
}

std::vector<BenchPosition> TargetOpenings() {
    // The values in braces are Rows, Cols, RuleTwo, Rook, Queen and Capture, in that order, so {6,
    // 6, true, true, false, true} is rule two with rooks and capture.
    return {
        Opening("one-plain-6x8", {6, 8, false, false, false, false}),
        Opening("one-rook-6x8", {6, 8, false, true, false, false}),
        Opening("one-queen-5x6", {5, 6, false, false, true, false}),
        Opening("two-plain-6x8", {6, 8, true, false, false, false}),
        Opening("two-plain-capture-6x8", {6, 8, true, false, false, true}),
        Opening("two-rook-capture-6x6", {6, 6, true, true, false, true}),
        Opening("two-queen-6x8", {6, 8, true, false, true, false}),
    };
}

std::vector<BenchPosition> BenchSuite() {
    std::vector<BenchPosition> suite = TargetOpenings();
    suite.push_back(Opening("one-plain-4x4", {4, 4, false, false, false, false}));
    suite.push_back(Opening("one-queen-4x5", {4, 5, false, false, true, false}));
    suite.push_back(Opening("two-plain-capture-5x5", {5, 5, true, false, false, true}));
    suite.push_back(Opening("two-rook-4x6", {4, 6, true, true, false, false}));
    suite.push_back(Opening("two-queen-capture-6x6", {6, 6, true, false, true, true}));
    // The indexes point into the target openings at the front of the suite, so reordering those
    // changes which ones get a middle game. Index 3, two-plain-6x8, has none. The suite comes to 7
    // + 5 + 6 = 18 positions.
    for (int i : {0, 1, 2, 4, 5, 6}) suite.push_back(MiddleGame(suite[i]));
    return suite;
}

BenchResult SearchBenchPosition(const BenchPosition& position, int level, uint64_t seed,
                                int threads) {
    // The search changes the play state, so it gets a copy and the caller's position stays as it
    // was.
    auto play = std::make_unique<PlayState>(position.Setup);
    Position board = position.Board;
    SeedRandom(play->Random, seed);
    BenchResult result;
    ClearSearch(result.State);
    result.State.Threads = threads;
    LoadPosition(*play, board, position.SideToMove);
    // Just the search is timed; copying, seeding and loading are done before the clock starts.
    const auto start = std::chrono::steady_clock::now();
    SearchMove(*play, result.State, level);
    result.Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace hj
