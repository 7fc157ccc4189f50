#pragma once
// The search hooks of the running game: keyboard checks, best line, evaluation
// counter and the trace display.
#include <cstdint>
#include <string>

#include "computer/search_hooks.h"
#include "game/game.h"

namespace hj {

class GameSearchHooks final : public SearchHooks {
  public:
    explicit GameSearchHooks(Game& g) : g_(g) {}
    // The search calls these three at every node, leaf or fourth move: they
    // are defined here so that a search instantiated on this class inlines them.
    int16_t TraceLevel() override { return g_.match.TraceLevel; }
    void CheckKeys(SearchState& state) override {
        if (g_.match.QuitRequested) {
            state.StopReason = StopCause::Quit;
            state.StopThink = true;
            return;
        }
        // Keys and events reach the machine only when it is polled, so between
        // polls there is nothing new to read.
        if (--checksToPoll_ > 0 && state.TraceWork == 0) return;
        checksToPoll_ = kChecksPerPoll;
        ShowEvalsNow(state);
        ReadKey(state);
    }
    void PollKeys(SearchState& state) override {
        checksToPoll_ = 0;
        CheckKeys(state);
    }
    // Without trace the counter is written at the keyboard checks, which come
    // every few leaves, and once more when the search ends: the screen is shown
    // only at event checks, so the player sees the same count.
    void ShowEvals(const SearchState& state) override {
        if (state.TraceWork > 0) ShowEvalsNow(state);
    }

    void FlushKeys() override;
    void ClearBestLine(const SearchState& state) override;
    void ShowBestLine(const SearchState& state) override;
    void ShowPlyBoard(const PlayState& play, int ply) override;
    void ShowTry(const PlayState& play, const SearchState& state, int ply, bool legal) override;
    void ShowWindow(const SearchState& state, int ply) override;
    void TracePause() override;
    void MakeTryProblem(const PlayState& play, const SearchState& state, int ply) override;
    void DimTry(int ply) override;
    void ShowStatus(const SearchState& state, int ply) override;

    // Brings the evaluation counter on the screen up to date; the search's
    // caller runs it once the search has ended.
    void ShowEvalsNow(const SearchState& state);

    // Keyboard checks that are answered from the flags alone before the
    // machine is asked for events and keys again. At ten million leaves a
    // second this still looks at the keyboard every few dozen microseconds.
    static constexpr int kChecksPerPoll = 64;
    // What a search may rely on: with the trace off ShowEvals does nothing and
    // TraceLevel changes only inside keyboard checks, so the nodes above the
    // leaves may be searched without calls per leaf and with one keyboard
    // check per node.
    static constexpr bool kQuietLeaves = true;

  private:
    void ReadKey(SearchState& state);
    void AskAcceptBestMove(SearchState& state);
    void AskAbortGame(SearchState& state);

    Game& g_;
    int checksToPoll_ = 0;
    int64_t evalsShown_ = 0;
};

// Clears row 2 and leaves the cursor at its column 1.
void ClearMessageArea(Game& g);

// The screen row of the trace lines of `ply`: from the board's top row down,
// kept within the board's first row and row 22.
int TraceRow(const Game& g, int ply);

// "EVALS:#########" with the count; a count too wide for the field is
// printed whole.
std::string EvalsText(int64_t evals);

}  // namespace hj
