#include "match/saved_files.h"

#include "game/game.h"
#include "rules/savegame.h"

namespace hj {

namespace {

SavedGame FromGame(const Game& g) {
    SavedGame saved;
    saved.TotalTime = g.clock.TotalTime;
    saved.SideTime = g.clock.SideTime;
    saved.SideToMove = g.match.SideToMove;
    saved.StartingSide = g.match.StartingSide;
    saved.MoveNumber = g.match.MoveNumber;
    saved.RoundNumber = g.match.RoundNumber;
    SavedGameFromRules(saved, g.play.Rules, g.position, g.play.History);
    saved.DrawRefused = g.draw.DrawRefused;
    saved.DrawRefuser = g.draw.DrawRefuser;
    saved.DrawDeadline = g.draw.DrawDeadline;
    saved.RefusalInfo = g.draw.RefusalInfo;
    return saved;
}

void ToGame(const SavedGame& saved, Game& g) {
    g.clock.TotalTime = saved.TotalTime;
    g.clock.SideTime = saved.SideTime;
    g.match.SideToMove = saved.SideToMove;
    g.match.StartingSide = saved.StartingSide;
    g.match.MoveNumber = saved.MoveNumber;
    g.match.RoundNumber = saved.RoundNumber;
    SavedGameToRules(saved, g.play.Rules, g.position, g.play.History);
    g.draw.DrawRefused = saved.DrawRefused;
    g.draw.DrawRefuser = saved.DrawRefuser;
    g.draw.DrawDeadline = saved.DrawDeadline;
    g.draw.RefusalInfo = saved.RefusalInfo;
}

// A square of a game holds nothing but these codes; the game never writes
// others, and the board display and move making rely on it.
bool IsBaseCode(int code) {
    return code == 0 || code == kMarkedCode;
}
bool IsSquareCode(int code) {
    const int a = Abs(code);
    return a <= 3 || (a >= kMarkedCode && a <= kMarkedCode + 3);
}

bool HoldsGameCells(const SavedGame& saved) {
    for (int r = 1; r <= saved.Rows; ++r) {
        for (int c = 1; c <= saved.Cols; ++c) {
            if (!IsBaseCode(saved.BaseBoard[r][c]) || !IsSquareCode(saved.Board[r][c])) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void LoadSavedGame(Game& g) {
    if (const auto text = g.m.files.Read(kSavedGameFile)) LoadSavedGameText(g, *text);
}

void LoadSavedGameText(Game& g, std::string_view text) {
    // Items the file does not reach keep the values they have (before the
    // first game the board size is still 0 by 0); every item read is in range.
    SavedGame saved = FromGame(g);
    const SavedGame before = saved;
    bool whole = ReadSavedGame(text, saved);
    if (whole && !HoldsGameCells(saved)) {
        // A damaged board counts as the first error: it and what follows it
        // are not taken.
        whole = false;
        saved.BaseBoard = before.BaseBoard;
        saved.Board = before.Board;
        saved.History = before.History;
        saved.DrawRefused = before.DrawRefused;
        saved.DrawRefuser = before.DrawRefuser;
        saved.DrawDeadline = before.DrawDeadline;
        saved.RefusalInfo = before.RefusalInfo;
    }
    const RuleState rulesBefore = g.play.Rules;
    ToGame(saved, g);
    if (saved.Rows == before.Rows && saved.Cols == before.Cols) {
        // The size was not read: the rules keep theirs, also the 0 by 0 of no
        // game yet, which setting the size would raise to the smallest board.
        RuleState& rules = g.play.Rules;
        rules.Rows = rulesBefore.Rows;
        rules.Cols = rulesBefore.Cols;
        rules.GoalRow = rulesBefore.GoalRow;
    }
    if (whole) g.match.Resumed = true;
}

void SaveGame(Game& g) {
    SavedGame saved = FromGame(g);
    g.m.files.Write(kSavedGameFile, WriteSavedGame(saved));
}

void DeleteSavedGame(DataFiles& files) {
    files.Remove(kSavedGameFile);
}

}  // namespace hj
