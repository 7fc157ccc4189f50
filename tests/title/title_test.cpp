// The title screen and the display mode, on the simulated machine.
#include "title/title.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/sim/screen_text.h"
#include "platform/sim/sim_machine.h"
#include "program/program.h"
#include "title/display_mode.h"

namespace hj {
namespace {

// RowText without columns gives the whole row, so the padding also makes a comparison check that
// the rest of the row is blank.
std::string Padded(std::string_view text) {
    std::string row(text);
    row.resize(TextScreen::kCols, ' ');
    return row;
}

// One look at the spinner's cell, as the player saw it.
struct SpinnerView {
    double time_s;
    ScreenCell cell;
};

TEST(TitleScreenTest, ColourTitleWaitsDiscardsSpinsAndSounds) {
    SimMachine sim;
    std::vector<SpinnerView> views;
    // The hook notes the cell just after the 25 columns of the prompt whenever the screen is
    // shown, with the virtual time, so the spinner can be checked after StartUp has returned.
    sim.backend.SetPresentHook([&](const TextScreen& screen, const MouseDriver&) {
        views.push_back({sim.backend.VirtualTime(), screen.ReadCell(6, 26)});
    });
    sim.backend.KeyAt(0.5, ' ');  // typed during the one-second wait: discarded
    sim.backend.KeyAt(3.0, 'q');  // any key ends it
    sim.backend.KeyAt(3.0, 'z');  // and only that key is taken
    const StartUpResult result = StartUp(sim.machine);
    const TextScreen& screen = sim.machine.screen;

    EXPECT_TRUE(result.colorMode);
    EXPECT_TRUE(result.soundOn);
    EXPECT_FALSE(result.noMouse);
    EXPECT_TRUE(screen.ColourBurst());
    EXPECT_GE(sim.backend.VirtualTime(), 3.0);
    EXPECT_LT(sim.backend.VirtualTime(), 3.1);
    // The 'q' ended the title and was taken from the queue; the 'z' typed at the same moment must
    // still be there for the program.
    EXPECT_EQ(sim.machine.InKey(), 'z');
    EXPECT_EQ(sim.machine.TrapState(Trap::Timer), TrapMode::Off);

    EXPECT_EQ(RowText(screen, 1), Padded(std::string(kTitleLine) + "."));
    for (int row = 2; row <= 4; ++row) EXPECT_NE(RowText(screen, row), Padded("")) << row;
    EXPECT_EQ(RowText(screen, 5), Padded(""));
    EXPECT_EQ(RowText(screen, 6, 1, 25), kTitlePrompt);
    for (int row : {1, 6, 25}) {
        EXPECT_EQ(CellFg(screen, row, 1), 14) << row;
        EXPECT_EQ(CellBg(screen, row, 80), 1) << row;
    }
    EXPECT_EQ(screen.Border(), 1);

    // The prompt appears after a second; the spinner then turns at the clock's
    // 18.2 steps a second through its four characters in bright colours.
    std::vector<SpinnerView> steps;
    for (const SpinnerView& view : views) {
        // Blank cells come from before the prompt. After that a view counts as a step only if its
        // character or colour differs from the last one kept, since the same step may be shown
        // several times.
        if (view.cell.ch == ' ') continue;
        if (steps.empty() || !(steps.back().cell == view.cell)) steps.push_back(view);
    }
    ASSERT_FALSE(steps.empty());
    EXPECT_NEAR(steps.front().time_s, 1.0, 0.06);
    EXPECT_EQ(steps.front().cell.ch, '/');
    const double turning_s = 3.0 - steps.front().time_s;
    // About 2 seconds of turning at 18.2 steps a second give some 36 steps; the margin of 3 allows
    // for where the steps fall at the start and the end.
    EXPECT_NEAR(static_cast<double>(steps.size()), turning_s * 18.2, 3.0);
    const std::uint8_t order[4] = {'/', '\\', 179, 196};
    std::set<int> colours;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].cell.ch, order[i % 4]) << i;
        // The low four bits of the attribute are the text colour and the high four the background.
        // An attribute of 30, for example, gives colour 14 on background 1.
        const int fg = steps[i].cell.attr & 15;
        EXPECT_GE(fg, 9);
        EXPECT_EQ(steps[i].cell.attr >> 4, 1);
        colours.insert(fg);
    }
    EXPECT_GE(colours.size(), 5u) << "the colours change at random";

    // The 50 Hz tone for 0.1 tick and its rest, when the prompt appears.
    const auto& notes = sim.backend.Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].frequency_hz, 50);
    // A tick is 1/18.2 second, so the tone lasts about 0.0055 seconds. The second note, with
    // frequency 0, is the rest.
    EXPECT_NEAR(notes[0].length_s, 0.1 / 18.2, 1e-9);
    EXPECT_NEAR(notes[0].start_s, steps.front().time_s, 0.06);
    EXPECT_EQ(notes[1].frequency_hz, 0);
}

TEST(TitleScreenTest, MonochromeWithoutSound) {
    SimMachine sim("ms");
    sim.backend.KeyAt(2.0, ' ');
    const StartUpResult result = StartUp(sim.machine);
    const TextScreen& screen = sim.machine.screen;
    EXPECT_FALSE(result.colorMode);
    EXPECT_FALSE(result.soundOn);
    EXPECT_FALSE(screen.ColourBurst());
    EXPECT_TRUE(sim.backend.Notes().empty());
    EXPECT_EQ(screen.Border(), 0);
    // Column 26 is the spinner's cell; the other two are the ends of its row.
    for (int col : {1, 26, 80}) {
        EXPECT_EQ(CellFg(screen, 6, col), 7) << "the spinner keeps the text colour";
        EXPECT_EQ(CellBg(screen, 6, col), 0);
    }
}

TEST(DisplayModeTest, LettersAndDisplayType) {
    struct Case {
        const char* commandLine;
        bool colourDisplay;
        bool colour, sound, noMouse;
    };
    // Letters count in either case and anywhere in the text: "nomad" holds an M and a D, so it
    // gives monochrome without the mouse. C wins over M in either order, and with neither letter
    // the type of display decides.
    const Case cases[] = {
        {"", true, true, true, false},      {"", false, false, true, false},
        {"M", true, false, true, false},    {"mC", true, true, true, false},
        {"MC", true, true, true, false},    {"ms", true, false, false, false},
        {"c", false, true, true, false},    {"  xsdx ", true, true, false, true},
        {"nomad", true, false, true, true}, {"D", false, false, true, true},
    };
    for (const Case c : cases) {
        SimOptions options;
        options.colourDisplay = c.colourDisplay;
        SimMachine sim(c.commandLine, options);
        // Both start as the opposite of what is expected, so a value that DisplayMode failed to
        // set would be noticed.
        bool colour = !c.colour, sound = !c.sound;
        DisplayMode(sim.machine, colour, sound);
        EXPECT_EQ(colour, c.colour) << '"' << c.commandLine << '"';
        EXPECT_EQ(sound, c.sound) << '"' << c.commandLine << '"';
        EXPECT_EQ(sim.machine.screen.ColourBurst(), c.colour);
        EXPECT_EQ(CommandLineHas(sim.machine, 'D'), c.noMouse) << '"' << c.commandLine << '"';
    }
}

TEST(TitleScreenTest, ATitleEndingInAFullStopGetsNoSecondOne) {
    SimMachine sim;
    // The key comes after the one-second wait; an earlier one would be discarded and the title
    // would go on waiting.
    sim.backend.KeyAt(1.5, ' ');
    TitleScreen(sim.machine, true, false, "GAME.");
    EXPECT_EQ(RowText(sim.machine.screen, 1), Padded("GAME."));
}

TEST(TitleScreenTest, WaitsForAKeyAsLongAsItTakes) {
    SimOptions options;
    options.idleLimit_s = 120;
    SimMachine sim("", options);
    // No key is scripted, so StartUp cannot return: the simulated machine ends the run with an
    // exception once its idle limit has passed.
    EXPECT_THROW(StartUp(sim.machine), SimRunEnded);
    EXPECT_EQ(RowText(sim.machine.screen, 6, 1, 25), kTitlePrompt);
    EXPECT_GT(sim.backend.VirtualTime(), 120);
}

TEST(ProgramTest, SeedsTheRandomGeneratorFromTheTimeOfDay) {
    std::set<std::uint32_t> seeds;
    // The same time twice must give the same seed and another time a different one, so three runs
    // leave two seeds in the set.
    for (double timeOfDay : {1000.0, 1000.0, 2000.0}) {
        SimOptions options;
        options.timeOfDayAtZero_s = timeOfDay;
        SimMachine sim("s", options);
        sim.backend.KeyAt(1.5, ' ');
        StartUp(sim.machine);
        seeds.insert(sim.machine.RandomSeed());
    }
    EXPECT_EQ(seeds.size(), 2u);
    // 1000 seconds x 18.2 ticks make 18200. The 1.5 seconds until the key are not in it, so the
    // seed comes from the time at the start of the run, not from when the title ends.
    EXPECT_TRUE(seeds.count(18200));
}

}  // namespace
}  // namespace hj
