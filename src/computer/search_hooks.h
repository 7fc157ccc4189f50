#pragma once
// What the search needs from outside: keyboard checks and the thinking
// display. SearchHooks is the interface the game implements; NullSearchHooks
// does nothing and compiles away.
#include <cstdint>

#include "computer/search_state.h"
#include "rules/play_state.h"

namespace hj {

class SearchHooks {
  public:
    virtual ~SearchHooks() = default;
    // The trace level now in force; copied into TraceWork at every node.
    virtual int16_t TraceLevel() { return 0; }
    // Start of a search: discard typed-ahead keys, clear the best-line places.
    virtual void FlushKeys() {}
    virtual void ClearBestLine(const SearchState&) {}
    // At the first move tried and then every 4th; may set StopThink and StopReason.
    virtual void CheckKeys(SearchState&) {}
    // A keyboard check that looks at the keyboard now: made by a search whose
    // own thread waits for its helpers, every few milliseconds.
    virtual void PollKeys(SearchState& state) { CheckKeys(state); }
    // The root's best move changed (BestLine, Best[1], Depth, MaxDepth are current).
    virtual void ShowBestLine(const SearchState&) {}
    // After every leaf evaluation (Evals[0] is current).
    virtual void ShowEvals(const SearchState&) {}

    // Trace points, called only while TraceWork > 0. The ply's position is in
    // play.PlyBoard[ply] when ShowPlyBoard and MakeTryProblem are called.
    virtual void ShowPlyBoard(const PlayState&, int /*ply*/) {}
    // Before a move is tried: MoveLists[ply].Entries[TryIndex[ply]], and whether
    // its legality re-test passed.
    virtual void ShowTry(const PlayState&, const SearchState&, int /*ply*/, bool /*legal*/) {}
    // After a move is made: Lo[ply], Hi[ply] beside the board.
    virtual void ShowWindow(const SearchState&, int /*ply*/) {}
    // Trace level 2: wait for a key after each move made.
    virtual void TracePause() {}
    // A listed move failed its re-test (diagnostic line, board, wait for a key).
    virtual void MakeTryProblem(const PlayState&, const SearchState&, int /*ply*/) {}
    // The move at this ply was taken back.
    virtual void DimTry(int /*ply*/) {}
    // After each move at an interior node: Value, Lo, Hi, Best of the ply.
    virtual void ShowStatus(const SearchState&, int /*ply*/) {}
};

struct NullSearchHooks {
    static constexpr int16_t TraceLevel() { return 0; }
    void FlushKeys() {}
    void ClearBestLine(const SearchState&) {}
    void CheckKeys(SearchState&) {}
    void PollKeys(SearchState&) {}
    void ShowBestLine(const SearchState&) {}
    void ShowEvals(const SearchState&) {}
    void ShowPlyBoard(const PlayState&, int) {}
    void ShowTry(const PlayState&, const SearchState&, int, bool) {}
    void ShowWindow(const SearchState&, int) {}
    void TracePause() {}
    void MakeTryProblem(const PlayState&, const SearchState&, int) {}
    void DimTry(int) {}
    void ShowStatus(const SearchState&, int) {}
};

}  // namespace hj
