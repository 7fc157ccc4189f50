#pragma once
// The last ten real positions of a game, for the repetition tests.
#include <array>
#include <cstdint>

#include "rules/board.h"

namespace hj {

constexpr int kHistorySlots = 10;

struct PositionHistory {
    std::array<Grid, kHistorySlots + 1> Slot{};  // slots 1..10
    int16_t Index = 0;                           // slot written last, 0 when none
    friend bool operator==(const PositionHistory&, const PositionHistory&) = default;
};

void ClearHistory(PositionHistory& history);
void RecordPosition(PositionHistory& history, const Position& position);
// True when the latest recorded position occurs at least `times` more times
// among the window - 1 positions recorded before it.
bool IsRepetition(const PositionHistory& history, int window, int times);

}  // namespace hj
