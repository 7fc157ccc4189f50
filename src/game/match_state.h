#pragma once
// The match state: whose turn it is, who plays each side, the counters, the
// result of a game and the flags that steer the loop of games and turns.
#include <array>
#include <cstdint>
#include <string>

#include "rules/board.h"

namespace hj {

constexpr int kKeyboardPlayer = 1;
constexpr int kComputerPlayer = 2;
// How long a computer move is held on screen, in seconds.
constexpr float kMinPauseTime = 0.1f;
constexpr float kMaxPauseTime = 9.9f;

struct MatchState {
    int16_t SideToMove = WHITE;
    int16_t StartingSide = WHITE;
    std::array<int16_t, 3> PlayerType{0, kKeyboardPlayer, kComputerPlayer};  // by side
    std::array<std::string, 3> PlayerTypeName{"", "KBD", "CMP"};             // by type
    int16_t Level = 0;
    float PauseTime = 1.0f;  // seconds, 0.1 .. 9.9
    bool ColorMode = true;
    bool SoundOn = true;
    bool NoMouse = false;
    int16_t TraceLevel = 0;
    bool QuitRequested = false;
    bool GameInProgress = false;
    bool Resumed = false;
    bool GameOver = false;
    int16_t Winner = 0;  // 0 draw, 1 WHITE, 2 BLACK
    // The counts are wider than the screen's fields: an endless match must not
    // wrap them round.
    int32_t GameNumber = 0;
    int32_t RoundNumber = 0;
    int32_t MoveNumber = 0;
    std::array<int16_t, 3> MatchTally{};  // 0 ties, 1 WHITE wins, 2 BLACK wins
    bool ComputerDrawOffers = false;
};

// No person plays: the computer has both sides.
inline bool BothComputerPlayed(const MatchState& s) {
    return s.PlayerType[WHITE] == kComputerPlayer && s.PlayerType[BLACK] == kComputerPlayer;
}

// The game clock, in whole seconds.
struct ClockState {
    double TotalTime = 0;
    std::array<double, 3> SideTime{};  // by side
    std::array<double, 3> MoveTime{};  // by side
};

}  // namespace hj
