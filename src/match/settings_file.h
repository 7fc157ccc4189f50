#pragma once
// "HOPJIG.SET", the player's settings: sound, players, level, pause time and
// colours.
#include <string>
#include <string_view>

namespace hj {

struct Game;
struct Colours;
struct MatchState;

constexpr std::string_view kSettingsFile = "HOPJIG.SET";

// Writing checks the colours first (ColourCheck), as the file holds only sound ones.
std::string WriteSettings(const MatchState& m, Colours& colours);
void ReadSettings(MatchState& m, Colours& colours, std::string_view text);
void LoadSettings(Game& g);
void SaveSettings(Game& g);
// Puts each colour back in its range; in monochrome sets the fixed ones.
void ColourCheck(Colours& c, bool colorMode);

}  // namespace hj
