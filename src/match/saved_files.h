#pragma once
// "HOPJIG.TMP" (the unfinished game) and "HOPJIG.SET" (the player's settings)
// as the game uses them.
#include <string>
#include <string_view>

namespace hj {

struct Game;

constexpr std::string_view kSettingsFile = "HOPJIG.SET";

void LoadSavedGame(Game& g);  // sets Resumed only when the whole file was read
void SaveGame(Game& g);
void DeleteSavedGame(Game& g);

std::string WriteSettings(Game& g);
void ReadSettings(Game& g, std::string_view text);
void LoadSettings(Game& g);
void SaveSettings(Game& g);
void ColourCheck(Game& g);

}  // namespace hj
