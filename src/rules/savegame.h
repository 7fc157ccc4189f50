#pragma once
// The saved-game file "HOPJIG.TMP": everything it holds, and the bytes of it.
// Pure: the caller reads and writes the file and copies to and from its state.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/board.h"
#include "rules/history.h"
#include "rules/play_state.h"

namespace hj {

constexpr std::string_view kSavedGameFile = "HOPJIG.TMP";

struct SavedGame {
    double TotalTime = 0;
    std::array<double, 3> SideTime{};  // indexed by side
    int16_t SideToMove = WHITE;
    int16_t StartingSide = WHITE;
    // The counts and the deadline (a round number) are written whole, however
    // many digits they have.
    int32_t MoveNumber = 1;
    int32_t RoundNumber = 1;
    bool RookOption = false;
    bool QueenOption = false;
    bool PlainPieces = true;
    bool RuleTwo = false;
    bool CaptureOption = false;
    int16_t StartManyCount = 0;
    int16_t LoneSide = WHITE;
    int16_t ManySide = BLACK;
    int16_t MinManyPieces = 2;
    int16_t Rows = 6;
    int16_t Cols = 8;
    Grid BaseBoard{};
    Position Board{};
    PositionHistory History;
    bool DrawRefused = false;
    int16_t DrawRefuser = 0;
    int32_t DrawDeadline = 0;
    std::array<int16_t, 3> RefusalInfo{};  // entries 1..2
    friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

// The file's bytes. The corrections run on `game` as they do when reading and
// change nothing in values the program keeps.
std::string WriteSavedGame(SavedGame& game);
// Reads items into `game` in file order, applying the corrections, and stops
// silently at the first error, keeping what was read. True when the whole file
// was read.
bool ReadSavedGame(std::string_view text, SavedGame& game);

// Copies between a saved game and the play state's rule state, game position and
// history. ToRules also derives the goal rows, PlainPieces and PieceKind from
// the size and the rook and queen options (DeriveGameRules).
void SavedGameFromRules(SavedGame& game, const RuleState& rules, const Position& position,
                        const PositionHistory& history);
void SavedGameToRules(const SavedGame& game, RuleState& rules, Position& position,
                      PositionHistory& history);

}  // namespace hj
