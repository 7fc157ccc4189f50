#pragma once
// "HOPJIG.TMP", the unfinished game, as the game uses it.
#include <string_view>

namespace hj {

struct Game;
class DataFiles;

void LoadSavedGame(Game& g);  // sets Resumed only when the whole file was read
// The same from the file's text.
void LoadSavedGameText(Game& g, std::string_view text);
void SaveGame(Game& g);
void DeleteSavedGame(DataFiles& files);

}  // namespace hj
