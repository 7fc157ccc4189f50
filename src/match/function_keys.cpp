/*
 * Gives the function and cursor keys their actions. InstallEvents binds each trap to its handler
 * and SetKeyTraps switches the key traps on or off together. The handlers change the shared match
 * settings or colours in the Game and rewrite the labels that show them. As a trap can run while
 * other code is part way through its output, handlers that print put the cursor and colour back.
 */
#include "match/function_keys.h"

#include <initializer_list>

#include "game/game.h"
#include "help_viewer/display_help.h"
#include "interaction/mouse.h"
#include "match/game_clock.h"
#include "match/quit_dialog.h"
#include "match/status_lines.h"

namespace hj {

namespace {

constexpr float kPauseStep = 0.1f;
constexpr int kLastBorder = 7;

// Runs `action` with the cursor and the current colour put back afterwards.
template <typename Action>
void KeepingScreenState(TextScreen& s, Action action) {
    const ScreenState saved = s.SaveState();
    action();
    s.RestoreState(saved);
}

void SetTraps(Machine& m, std::initializer_list<Trap> traps, TrapMode mode) {
    for (Trap trap : traps) m.SetTrap(trap, mode);
}

}  // namespace

void ToggleSound(Game& g) {
    KeepingScreenState(g.m.screen, [&] {
        g.match.SoundOn = !g.match.SoundOn;
        WriteSoundLabel(g);
    });
}

void SwitchPlayer(Game& g, int side) {
    auto& type = g.match.PlayerType[side];
    // Swaps the two player types 1 and 2: 3 - 1 = 2 and 3 - 2 = 1.
    type = static_cast<int16_t>(3 - type);
    WritePlayerLabel(g);
}

void ShowHelp(Game& g) {
    // F5 and F1 stay off while help is up, so neither a second help screen nor the quit dialog can
    // open over it.
    SetTraps(g.m, {Trap::F5, Trap::F1}, TrapMode::Off);
    // Remembered so that a pointer hidden before the help stays hidden after it.
    const bool pointerShown = g.mouse.MouseVisible;
    if (pointerShown) MouseHide(g.m.mouse, g.mouse);
    KeepingScreenState(g.m.screen, [&] { DisplayHelp(g, g.help.Initialised); });
    if (pointerShown) MouseShow(g.m.mouse, g.mouse);
    SetTraps(g.m, {Trap::F1, Trap::F5}, TrapMode::On);
}

void ChangeLevel(Game& g, int step) {
    KeepingScreenState(g.m.screen, [&] {
        // Held within 1 to kMaxLevel: F7 at level 1 gives 0, which goes back to 1.
        int level = g.match.Level + step;
        if (level < 1) level = 1;
        if (level > kMaxLevel) level = kMaxLevel;
        g.match.Level = static_cast<int16_t>(level);
        WriteLevelLabel(g);
    });
}

void NextBorder(Game& g) {
    Colours& c = g.colours;
    if (g.match.ColorMode) {
        // Runs from 0 to kLastBorder and round again: 7 becomes 8, then 0.
        c.BorderColor = static_cast<int16_t>(c.BorderColor + 1);
        if (c.BorderColor > kLastBorder) c.BorderColor = 0;
    } else {
        c.BorderColor = 0;
    }
    g.m.screen.Color(c.TextColor, c.Background, c.BorderColor);
}

void ChangePauseTime(Game& g, int step) {
    KeepingScreenState(g.m.screen, [&] {
        // One step is a tenth of a second, and the limits stop the value at either end.
        float pause = g.match.PauseTime + static_cast<float>(step) * kPauseStep;
        if (pause < kMinPauseTime) pause = kMinPauseTime;
        if (pause > kMaxPauseTime) pause = kMaxPauseTime;
        g.match.PauseTime = pause;
        WritePauseTime(g);
    });
}

void NextColour(Game& g, int side) {
    if (!g.match.ColorMode) return;
    Colours& c = g.colours;
    // The colour keys and the player keys rewrite the same labels, so all four are off until this
    // change is complete.
    SetTraps(g.m, {Trap::F3, Trap::F4, Trap::F6, Trap::F9}, TrapMode::Off);
    KeepingScreenState(g.m.screen, [&] {
        // A reference, so stepping it changes the side's own colour, and the checks further down
        // already see the new value.
        int16_t& colour = c.OfSide(side);
        const int other = c.OfSide(Opponent(side));
        // The side colours go round their range and never equal each other or the mark colour.
        do {
            // A value below the range goes to its highest colour, and one past the highest wraps
            // to the lowest. The loop can end only if the range holds a colour besides the other
            // side's and the mark's.
            ++colour;
            if (colour < Colours::kLowestSideColour) colour = Colours::kHighestSideColour;
            if (colour > Colours::kHighestSideColour) colour = Colours::kLowestSideColour;
        } while (colour == other || colour == c.MarkColor);
        // Squares in white's new colour change to the text colour, or to cyan if they already had
        // the text colour.
        if (c.SquareColor == c.WhiteColor) {
            c.SquareColor = c.SquareColor == c.TextColor ? c.ColCyan : c.TextColor;
        }
        // The neutral colour gives way to the sides, not the reverse: it is drawn again until it
        // differs from both of them and from the mark.
        while (c.NeutralColor == c.WhiteColor || c.NeutralColor == c.BlackColor ||
               c.NeutralColor == c.MarkColor) {
            c.NeutralColor = static_cast<int16_t>(1 + RandomInt(g, 6));
        }
        WriteColourMark(g, side);
        WriteTallyLine(g);
        WritePlayerLabel(g);
    });
    SetTraps(g.m, {Trap::F4, Trap::F3, Trap::F6, Trap::F9}, TrapMode::On);
}

// The handlers hold the Game by reference, so it must outlive the bindings.
void InstallEvents(Game& g) {
    Machine& m = g.m;
    m.BindTrap(Trap::F1, [&g] { QuitDialog(g); });
    m.BindTrap(Trap::F2, [&g] { ToggleSound(g); });
    m.BindTrap(Trap::F3, [&g] { SwitchPlayer(g, WHITE); });
    m.BindTrap(Trap::F4, [&g] { SwitchPlayer(g, BLACK); });
    m.BindTrap(Trap::F5, [&g] { ShowHelp(g); });
    m.BindTrap(Trap::F6, [&g] { NextColour(g, WHITE); });
    m.BindTrap(Trap::F7, [&g] { ChangeLevel(g, -1); });
    m.BindTrap(Trap::F8, [&g] { ChangeLevel(g, +1); });
    m.BindTrap(Trap::F9, [&g] { NextColour(g, BLACK); });
    m.BindTrap(Trap::F10, [&g] { NextBorder(g); });
    m.BindTrap(Trap::Up, [&g] { ChangePauseTime(g, +1); });
    m.BindTrap(Trap::Down, [&g] { ChangePauseTime(g, -1); });
    // Caught so that they never reach an input routine.
    m.BindTrap(Trap::Left, [] {});
    m.BindTrap(Trap::Right, [] {});
    m.BindTrap(Trap::Timer, [&g] { TimerEvent(g); });
}

void SetKeyTraps(Machine& m, bool on) {
    // Relies on the key traps being numbered without gaps from F1 to Right; a trap added between
    // them would be switched too.
    for (int trap = static_cast<int>(Trap::F1); trap <= static_cast<int>(Trap::Right); ++trap) {
        m.SetTrap(static_cast<Trap>(trap), on ? TrapMode::On : TrapMode::Off);
    }
}

}  // namespace hj
