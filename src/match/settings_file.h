#pragma once
// "HOPJIG.SET", the player's settings: sound, players, level, pause time and
// colours.
#include <string>
#include <string_view>

namespace hj {

struct Game;

constexpr std::string_view kSettingsFile = "HOPJIG.SET";

std::string WriteSettings(Game& g);
void ReadSettings(Game& g, std::string_view text);
void LoadSettings(Game& g);
void SaveSettings(Game& g);
void ColourCheck(Game& g);

}  // namespace hj
