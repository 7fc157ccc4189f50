/*
 * Sets the depth limit for a level and offers SearchMove for three kinds of caller, all ending in
 * SearchMoveWith. The NullSearchHooks overload compiles the search without virtual hook calls, and
 * the call without hooks goes through it.
 */
#include "computer/search.h"

#include <algorithm>

#include "computer/evaluation.h"
#include "computer/search_fast.h"

namespace hj {

int MaxDepthFor(const Engine& engine, int level) {
    const RuleState& rules = engine.Rules;
    level = std::clamp(level, 1, kMaxLevel);
    // With 5 columns the first test needs a combined goal count of 7, from 2 * 5 - 3.
    if (level == 1) {
        // One move from the end of the game the lowest level looks a ply deeper.
        if (!rules.RuleTwo &&
            GoalCount(engine, WHITE, 0) + GoalCount(engine, BLACK, 0) >= 2 * rules.Cols - 3) {
            return 3;
        }
        // ManySide is checked before it selects a header column.
        if (rules.RuleTwo && (rules.ManySide == WHITE || rules.ManySide == BLACK) &&
            engine.PlyBoard[0][0][HeaderCountCol(rules.ManySide)] == rules.MinManyPieces) {
            return 3;
        }
    }
    return level + 1;
}

void SearchMove(Engine& engine, SearchState& state, int level, SearchHooks& hooks) {
    SearchMoveWith(engine, state, level, hooks);
}

void SearchMove(Engine& engine, SearchState& state, int level, NullSearchHooks& hooks) {
    SearchMoveWith(engine, state, level, hooks);
}

void SearchMove(Engine& engine, SearchState& state, int level) {
    NullSearchHooks hooks;
    SearchMove(engine, state, level, hooks);
}

}  // namespace hj
