#include "match/main_flow.h"

#include "game/game.h"
#include "interaction/board_display.h"
#include "interaction/init_display.h"
#include "interaction/mouse.h"
#include "match/end_of_game.h"
#include "match/function_keys.h"
#include "match/game_clock.h"
#include "match/options_dialog.h"
#include "match/quit_now.h"
#include "match/saved_files.h"
#include "match/score_file.h"
#include "match/settings_file.h"
#include "match/status_lines.h"
#include "match/terminate_save.h"
#include "match/turn_loop.h"
#include "rules/counts.h"
#include "rules/history.h"
#include "rules/new_game.h"
#include "rules/savegame.h"

namespace hj {

namespace {

bool AsksQuestions(const MatchState& s) {
    return s.GameNumber == 1 || !BothComputerPlayed(s);
}

void SetTimerAndMusic(Machine& m, TrapMode mode) {
    m.SetTrap(Trap::Timer, mode);
    m.SetTrap(Trap::Music, mode);
}

// What a save cut short by a crash or a kill left of the data files goes
// before they are loaded.
void RemoveStrayTemporaryFiles(DataFiles& files) {
    for (std::string_view name : {kSettingsFile, kSavedGameFile, kScoreFile}) {
        files.RemoveStrayTemporaries(name);
    }
}

void StartUp(Game& g) {
    MatchState& s = g.match;
    s.TraceLevel = 0;
    s.GameInProgress = false;
    s.QuitRequested = false;
    // No board size is known before the first game.
    g.play.Rules.Rows = 0;
    g.play.Rules.Cols = 0;
    MouseInit(g);
    InitDisplay(g);
    InstallEvents(g);
    InstallTerminateSave(g);
    RemoveStrayTemporaryFiles(g.m.files);
    LoadSettings(g);
    s.Resumed = false;
    LoadSavedGame(g);
    s.MatchTally = {0, 0, 0};
    LoadScoreFile(g.m.files, g.match);
    s.GameNumber = 0;
}

}  // namespace

void GameSetUp(Game& g) {
    MatchState& s = g.match;
    RuleState& rules = g.play.Rules;
    SetTimerAndMusic(g.m, TrapMode::Off);
    SetKeyTraps(g.m, false);
    g.m.WaitMusic();
    CountUp(s.GameNumber);
    s.GameInProgress = false;

    DrawFrame(g);
    SetKeyTraps(g.m, true);
    ShowTimeAndTick(g);
    g.m.SetTrap(Trap::Timer, TrapMode::On);

    if (!s.Resumed) AskBoardSize(g);
    if (!s.Resumed && AsksQuestions(g.match)) AskRuleOptions(g);
    // New or resumed, the game's derived rules follow from its own size and
    // options, never from the game before.
    DeriveGameRules(rules);
    if (!s.Resumed) {
        // The countdown of a refused offer belongs to the game it was refused
        // in; only a resumed game keeps it, and then the draw question is
        // answered with no.
        g.draw.DrawRefused = false;
        g.draw.DrawRefuser = 0;
        g.draw.DrawDeadline = 0;
    }
    if (AsksQuestions(g.match)) AskDrawOffers(g);
    WriteNoticeLine(g);
    if (!s.Resumed) NewGame(rules, g.position);
    WriteHeader(g);
    DrawBoard(g, g.position);

    g.m.SetTrap(Trap::F7, TrapMode::Off);
    g.m.SetTrap(Trap::F8, TrapMode::Off);
    if (AsksQuestions(g.match)) AskLevel(g);
    WriteLevelLabel(g);
    g.m.SetTrap(Trap::F8, TrapMode::On);
    g.m.SetTrap(Trap::F7, TrapMode::On);

    if (!s.Resumed) {
        // Successive games are opened by alternate sides.
        s.StartingSide = static_cast<int16_t>(Opponent(s.StartingSide));
        s.SideToMove = s.StartingSide;
        s.RoundNumber = 0;
        s.MoveNumber = 0;
        ClearHistory(g.play.History);
        g.clock.TotalTime = 0;
    }
    g.clock.SideTime[WHITE] = 0;
    g.clock.SideTime[BLACK] = 0;
    ShowGameTime(g);
    ShowClocks(g);
    s.GameInProgress = true;
    s.GameOver = false;
}

void ShutDown(Game& g) {
    MouseHide(g.m.mouse, g.mouse);
    SetTimerAndMusic(g.m, TrapMode::Off);
    SetKeyTraps(g.m, false);
    g.m.WaitMusic();
    if (g.match.GameInProgress) SaveGame(g);
    SaveScoreFile(g.m.files, g.match);
    SaveSettings(g);
    // The screen is left as it is; only the colours go back to grey on black.
    g.m.screen.Color(7, 0, 0);
}

void RunMatch(Game& g) {
    try {
        StartUp(g);
        for (;;) {
            GameSetUp(g);
            if (TurnLoop(g)) break;
            EndOfGame(g);
        }
    } catch (const QuitNow&) {
        // QUIT confirmed while no game was in progress.
    }
    ShutDown(g);
}

}  // namespace hj
