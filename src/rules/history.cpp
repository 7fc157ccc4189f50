/*
 * Keeps recent positions in a ring and searches it backwards for repeats of the latest.
 */
#include "rules/history.h"

namespace hj {

void ClearHistory(PositionHistory& history) {
    history = PositionHistory{};
}

void RecordPosition(PositionHistory& history, const Position& position) {
    // After slot 10 the next position overwrites slot 1, the oldest.
    history.Index = static_cast<int16_t>(history.Index >= kHistorySlots ? 1 : history.Index + 1);
    history.Slot[history.Index] = position;
}

bool IsRepetition(const PositionHistory& history, int window, int times) {
    if (window <= 1 || window > kHistorySlots) return false;
    if (history.Index <= 0 || history.Index > kHistorySlots) return false;
    const int cur = history.Index;
    int k = cur;
    int found = 0;
    for (int i = 1; i < window; ++i) {
        // With the latest in slot 2, a window of 4 looks at slots 1, 10 and 9.
        k = k - 1 < 1 ? kHistorySlots : k - 1;
        if (history.Slot[k] == history.Slot[cur] && ++found >= times) return true;
    }
    return false;
}

}  // namespace hj
