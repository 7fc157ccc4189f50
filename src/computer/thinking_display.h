#pragma once
// The search hooks of the running game: keyboard checks, best line, evaluation
// counter and the trace display.
#include "computer/search_hooks.h"

namespace hj {

struct Game;

class GameSearchHooks final : public SearchHooks {
  public:
    explicit GameSearchHooks(Game& g) : g_(g) {}
    int16_t TraceLevel() override;
    void FlushKeys() override;
    void ClearBestLine(const SearchState& state) override;
    void CheckKeys(SearchState& state) override;
    void ShowBestLine(const SearchState& state) override;
    void ShowEvals(const SearchState& state) override;
    void ShowPlyBoard(const Engine& engine, int ply) override;
    void ShowTry(const Engine& engine, const SearchState& state, int ply, bool legal) override;
    void ShowWindow(const SearchState& state, int ply) override;
    void TracePause() override;
    void MakeTryProblem(const Engine& engine, const SearchState& state, int ply) override;
    void DimTry(int ply) override;
    void ShowStatus(const SearchState& state, int ply) override;

  private:
    Game& g_;
};

// Clears row 2 and leaves the cursor at its column 1.
void ClearMessageArea(Game& g);

}  // namespace hj
