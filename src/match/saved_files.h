#pragma once
// "HOPJIG.TMP" (the unfinished game) and "HOPJIG.SET" (the player's settings)
// as the game uses them.
#include <string>
#include <string_view>

namespace hj {

struct Game;

constexpr std::string_view kSettingsFile = "HOPJIG.SET";

void LoadSavedGame(Game& g);  // sets Resumed only when the whole file was read
// The same from the file's text.
void LoadSavedGameText(Game& g, std::string_view text);
void SaveGame(Game& g);
void DeleteSavedGame(Game& g);

std::string WriteSettings(Game& g);
void ReadSettings(Game& g, std::string_view text);
void LoadSettings(Game& g);
void SaveSettings(Game& g);
void ColourCheck(Game& g);

// Deletes what a save cut short by a crash or a kill left of the three data
// files; called at start-up before they are loaded.
void RemoveStrayTemporaryFiles(Game& g);

// An end by signal (SIGHUP, SIGTERM, SIGINT) saves what a confirmed QUIT would:
// the game when one is in progress, the score and the settings. The machine
// runs the hook at its next event check; install it once at start-up.
void InstallTerminateSave(Game& g);
void SaveAtTerminate(Game& g);
// When the program is ended while a move is being shown (applied to the game
// position but the turn not yet passed), passes the turn as the turn loop would
// next, so that the saved game does not let the mover move twice.
void CompleteMoveBeingShown(Game& g);

}  // namespace hj
