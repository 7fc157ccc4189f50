// The QUIT dialog of F1: a shaded box in the middle of the screen asking
// "QUIT?", restored cell for cell afterwards.
#include "match/quit_dialog.h"

#include <array>
#include <string>

#include "game/game.h"
#include "interaction/mouse.h"
#include "match/quit_now.h"

namespace hj {

namespace {

constexpr int kBoxTop = 11, kBoxBottom = 13, kBoxLeft = 35, kBoxRight = 45;
// Both edges count: 45 - 35 + 1 gives 11 columns, and with 3 rows SavedBox holds 33 cells.
constexpr int kBoxWidth = kBoxRight - kBoxLeft + 1;
constexpr int kPromptRow = 12, kPromptCol = 37;
constexpr int kQuitRow = 1, kQuitCol = 77;
constexpr char kShade = static_cast<char>(177);
constexpr int kMaxTraceLevel = 2;

using SavedBox = std::array<ScreenCell, (kBoxBottom - kBoxTop + 1) * kBoxWidth>;

void Beep(Game& g, double frequency_hz) {
    if (!g.match.SoundOn) return;
    g.m.speaker.Tone(frequency_hz, 1);
}

// Reads row by row from the top left. RestoreBox must walk in the same order, as the position in
// the array is all that ties a cell to its place.
SavedBox SaveBox(const TextScreen& screen) {
    SavedBox box;
    std::size_t i = 0;
    for (int row = kBoxTop; row <= kBoxBottom; ++row) {
        for (int col = kBoxLeft; col <= kBoxRight; ++col) box[i++] = screen.ReadCell(row, col);
    }
    return box;
}

void RestoreBox(TextScreen& screen, const SavedBox& box) {
    std::size_t i = 0;
    for (int row = kBoxTop; row <= kBoxBottom; ++row) {
        for (int col = kBoxLeft; col <= kBoxRight; ++col) screen.WriteCell(row, col, box[i++]);
    }
}

}  // namespace

void QuitDialog(Game& g) {
    TextScreen& screen = g.m.screen;
    const bool colour = g.match.ColorMode;
    // Neither key may interrupt the dialog while its box is open.
    g.m.SetTrap(Trap::F1, TrapMode::Off);
    g.m.SetTrap(Trap::F5, TrapMode::Off);
    const bool pointerShown = g.mouse.MouseVisible;
    // Hidden before the cells are read, and shown again at the end only if it was visible on
    // entry.
    if (pointerShown) MouseHide(g.m.mouse, g.mouse);
    Beep(g, 1900);
    const ScreenState saved = screen.SaveState();

    const SavedBox box = SaveBox(screen);
    screen.Color(15, colour ? 4 : 0);
    for (int row = kBoxTop; row <= kBoxBottom; ++row) {
        screen.Locate(row, kBoxLeft);
        screen.Print(std::string(kBoxWidth, kShade));
    }
    screen.Locate(kPromptRow, kPromptCol);

    g.m.WaitMusic();
    Beep(g, 2000);
    g.m.WaitMusic();

    if (colour) {
        screen.Color(31, 4);
    } else {
        screen.Color(16, 7);
    }
    screen.Print("QUIT?  ");
    // The text fills columns 37 to 43, so one step back from 44 puts the answer on 43, inside the
    // box.
    screen.Locate(screen.CursorRow(), screen.CursorCol() - 1);

    g.m.FlushKeys();
    int key = UpperCase(g.m.NextKey());
    if (key == KeyCtrlD) {
        g.match.TraceLevel = static_cast<int16_t>(g.match.TraceLevel + 1);
        if (g.match.TraceLevel > kMaxTraceLevel) g.match.TraceLevel = 0;
        // Ctrl-D steps TraceLevel through 0, 1, 2 and back to 0, then counts as a no.
        key = 'N';
    }
    if (key == 'Y' || key == 'Q' || key == KeyEsc) {
        screen.Print("Y");
        screen.Color(g.colours.TextColor + g.colours.BrightAdd + 16, g.colours.Background);
        screen.Locate(kQuitRow, kQuitCol);
        screen.Print("QUIT");
        g.match.QuitRequested = true;
        // The throw skips the restoring below. With a game in progress the dialog closes normally
        // and TurnLoop acts on QuitRequested.
        if (!g.match.GameInProgress) throw QuitNow();
    } else {
        screen.Print("N");
    }

    RestoreBox(screen, box);
    screen.RestoreState(saved);
    if (pointerShown) MouseShow(g.m.mouse, g.mouse);
    g.m.SetTrap(Trap::F5, TrapMode::On);
    // F1 comes back last, when the screen is whole again and the dialog can be reopened.
    g.m.SetTrap(Trap::F1, TrapMode::On);
}

}  // namespace hj
