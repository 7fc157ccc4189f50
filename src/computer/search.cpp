/*
 * Picks the depth limit and thread counts and passes every SearchMove overload to one template,
 * compiled separately for virtual hooks and for hooks that do nothing.
 */
#include "computer/search.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "computer/evaluation.h"
#include "computer/fast/entry_points.h"

namespace hj {

int MaxDepthFor(const PlayState& play, int level) {
    const RuleState& rules = play.Rules;
    level = std::clamp(level, 1, kMaxLevel);
    if (level == 1) {
        // One move from the end of the game the lowest level looks a ply deeper.
        if (!rules.RuleTwo &&
            GoalCount(play, WHITE, 0) + GoalCount(play, BLACK, 0) >= 2 * rules.Cols - 3) {
            // With 5 columns this takes 7 pieces counted over both sides, 2 * 5 - 3.
            return 3;
        }
        if (rules.RuleTwo && (rules.ManySide == WHITE || rules.ManySide == BLACK) &&
            play.PlyBoard[0][0][HeaderCountCol(rules.ManySide)] == rules.MinManyPieces) {
            return 3;
        }
    }
    return level + 1;
}

int SearchThreadsFrom(const char* text, int fallback) {
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it, so a stale error would
    // reject a good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // Trailing text as in "4x", zero, negatives and overflow all give the fallback; a merely large
    // count is capped below, before narrowing to int.
    if (*end != '\0' || errno != 0 || value < 1) return fallback;
    return static_cast<int>(std::min<long>(value, kMaxSearchThreads));
}

int HardwareThreads() {
#if HJ_SEARCH_THREADS
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxSearchThreads);
#else
    return 1;
#endif
}

void SearchMove(PlayState& play, SearchState& state, int level, SearchHooks& hooks) {
    SearchMoveWith(play, state, level, hooks);
}

void SearchMove(PlayState& play, SearchState& state, int level, NullSearchHooks& hooks) {
    SearchMoveWith(play, state, level, hooks);
}

void SearchMove(PlayState& play, SearchState& state, int level) {
    NullSearchHooks hooks;
    SearchMove(play, state, level, hooks);
}

}  // namespace hj
