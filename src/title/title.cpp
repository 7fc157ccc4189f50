/*
 * Shows the title page and holds it until a key is pressed. TitleScreen prints the title, the
 * notices and the prompt, then alternates between polling for a key and SpinStep, which draws one
 * spinner frame and waits for the timer value to change.
 */
#include "title/title.h"

#include "platform/machine.h"
#include "platform/waits.h"

namespace hj {
namespace {

constexpr char kSpinner[4] = {'/', '\\', '\xB3', '\xC4'};  // 179 and 196: lines

// Our notice lines under the title: rights, credit and trademark.
constexpr std::string_view kRightsNotice =
    "Free to play, copy and share; offered as it is, without any warranty.";
constexpr std::string_view kCreditNotice = "Written by the HOPJIG developers.";
constexpr std::string_view kTrademarkNotice =
    "HOPJIG is the name of this game, not a registered trademark.";

void PrintLine(Machine& machine, std::string_view text) {
    machine.screen.Print(text);
    machine.screen.NewLine();
}

}  // namespace

void SpinStep(Machine& machine, bool colour, int& spinIndex) {
    TextScreen& screen = machine.screen;
    // Runs 1, 2, 3, 4, 1; a starting value of 0 gives 1, so the index into kSpinner stays within
    // 0..3.
    spinIndex = spinIndex % 4 + 1;
    if (colour) screen.Color(machine.RandomNumber(7) + 8, screen.Bg());
    screen.PrintChar(static_cast<std::uint8_t>(kSpinner[spinIndex - 1]));
    // Steps back onto the character just printed, so the next frame overwrites it.
    screen.Locate(screen.CursorRow(), screen.CursorCol() - 1);
    const double tick = machine.Timer();
    while (machine.Timer() == tick) machine.Idle();
}

void TitleScreen(Machine& machine, bool colour, bool sound, std::string_view title) {
    TextScreen& screen = machine.screen;
    if (colour) {
        screen.Color(14, 1, 1);
    } else {
        screen.Color(7, 0, 0);
    }
    screen.Cls();
    screen.Locate(1, 1);
    screen.Print(title);
    if (title.empty() || title.back() != '.') screen.Print(".");
    screen.NewLine();
    PrintLine(machine, kRightsNotice);
    PrintLine(machine, kCreditNotice);
    PrintLine(machine, kTrademarkNotice);
    Pause(machine, 1.0);
    screen.NewLine();
    screen.Print(kTitlePrompt);
    int spinIndex = 0;
    SpinStep(machine, colour, spinIndex);
    if (sound) {
        machine.speaker.Tone(50, 0.1);
    }
    // Drops keys typed during the pause, so an early press does not end the screen.
    machine.FlushKeys();
    for (;;) {
        if (machine.InKey() != kNoKey) return;
        SpinStep(machine, colour, spinIndex);
    }
}

}  // namespace hj
