#pragma once
// "HOPJIG.SCR": the match tally of ties, WHITE wins and BLACK wins.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hj {

class DataFiles;
struct MatchState;

constexpr std::string_view kScoreFile = "HOPJIG.SCR";

std::string WriteScore(const std::array<int16_t, 3>& tally);
// Reads as many counts as it can, in order; stops silently at the first error.
void ReadScore(std::string_view text, std::array<int16_t, 3>& tally);

void LoadScoreFile(DataFiles& files, MatchState& match);
void SaveScoreFile(DataFiles& files, const MatchState& match);

}  // namespace hj
