// The help viewer: its window and bars, the pages, the wrap to the top, the
// sounds, and the exact restore of the screen under it.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "help_viewer/display_help.h"
#include "platform/keys.h"
#include "platform/sim/screen_text.h"
#include "platform/sim/sim_machine.h"

namespace hj {
namespace {

using Screen = std::array<ScreenCell, TextScreen::kRows * TextScreen::kCols>;

// Copies the screen's 1-based cells row by row into a 0-based array: row r, column c lands at (r -
// 1) * 80 + c - 1, so row 2, column 1 is index 80. The tests index snapshots by the same formula.
Screen Cells(const TextScreen& s) {
    Screen cells;
    for (int r = 1; r <= TextScreen::kRows; ++r) {
        for (int c = 1; c <= TextScreen::kCols; ++c) cells[(r - 1) * 80 + c - 1] = s.ReadCell(r, c);
    }
    return cells;
}

std::string Lines(int count, const std::string& prefix = "LINE ") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + "\r\n";
    return text;
}

// Runs the viewer on a simulated machine, with the document in its folder, the keys scheduled
// beforehand and the screen noted by a timer. DisplayHelp takes over until it closes, so a test
// sets up document and keys first and reads the snapshots afterwards.
class HelpViewerTest : public ::testing::Test {
  protected:
    HelpViewerTest() {
        // A game screen with every cell different, in many colours.
        TextScreen& s = g.m.screen;
        // The characters run from 33 to 122, never a space, so a cell the viewer blanked and did
        // not put back would show. Cell (1, 1) gets character 33 + 8 = 41 and attribute 18.
        for (int r = 1; r <= 25; ++r) {
            for (int c = 1; c <= 80; ++c) {
                s.WriteCell(r, c,
                            ScreenCell{static_cast<std::uint8_t>(33 + (r * 7 + c) % 90),
                                       static_cast<std::uint8_t>((r * 13 + c * 5) % 256)});
            }
        }
        // EscRestoresTheScreenCellForCell expects this cursor position and these colours back.
        s.Locate(12, 40);
        s.Color(14, 1);
        g.match.SoundOn = true;
    }

    // Binary mode keeps the line ends exactly as given. The stream is a temporary, so the file is
    // closed before the viewer opens it, and a second call replaces the first document.
    void WriteDocument(const std::string& text) {
        std::ofstream(sim.folder.Path() / "HOPJIG.DOC", std::ios::binary) << text;
    }
    // Keys at 1.5, 2.5, ... seconds; the timer trap notes the screen every second.
    void Script(const std::vector<int>& keys) {
        // Keys fall half a second after the timer ticks, so seen[0] is the screen before any key
        // and seen[n] the screen after n keys.
        for (std::size_t i = 0; i < keys.size(); ++i) sim.backend.KeyAt(1.5 + i, keys[i]);
        g.m.BindTrap(Trap::Timer, [this] { seen.push_back(Cells(g.m.screen)); });
        g.m.SetTrap(Trap::Timer, TrapMode::On);
    }
    // The row counts from 1 as on the screen, and all 80 columns are returned, so expected texts
    // must be padded to full width.
    std::string PageRow(const Screen& screen, int row) const {
        std::string text;
        for (int c = 1; c <= 80; ++c) text += static_cast<char>(screen[(row - 1) * 80 + c - 1].ch);
        return text;
    }
    // The text may hold at most 80 characters: the subtraction is unsigned and would wrap to a
    // huge count beyond that.
    static std::string Padded(const std::string& text) {
        return text + std::string(80 - text.size(), ' ');
    }
    // Gives the frequencies in playing order, gathered since the test began, so a second
    // DisplayHelp adds to those of the first.
    std::vector<double> Tones() const {
        std::vector<double> tones;
        for (const Note& note : sim.backend.Tones()) tones.push_back(note.frequency_hz);
        return tones;
    }

    SimMachine sim;
    // Declared after sim because it is built on sim's machine; members are constructed in this
    // order and destroyed in reverse.
    Game g{sim.machine};
    // Passed to each DisplayHelp call and kept between them, so a test that calls it twice shows
    // the second call what the first one left.
    bool initialised = false;
    std::vector<Screen> seen;
};

TEST_F(HelpViewerTest, PagesOfTwentyLinesThenBackToTheTop) {
    WriteDocument(Lines(45));
    // A space, a letter and a function key each turn one page; only Esc closes.
    Script({' ', 'x', KeyF1, KeyEsc});
    DisplayHelp(g, initialised);
    ASSERT_GE(seen.size(), 4u);
    const int firstLines[] = {1, 21, 41, 1};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        for (int i = 0; i < 20; ++i) {
            const int line = firstLines[page] + i;
            EXPECT_EQ(PageRow(seen[page], i + 2),
                      Padded(line <= 45 ? "LINE " + std::to_string(line) : ""));
        }
    }
    // Opening sound, a low note for each page turn, the opening sound again at
    // the wrap, the closing sound.
    EXPECT_EQ(Tones(), (std::vector<double>{2000, 55, 55, 55, 2000, 2000}));
}

TEST_F(HelpViewerTest, WindowBarsAndColours) {
    WriteDocument(Lines(3));
    Script({KeyEsc});
    DisplayHelp(g, initialised);
    ASSERT_FALSE(seen.empty());
    const Screen& shown = seen.front();
    // The bars fill the row: 34 + 12 + 34 and 22 + 36 + 22 are both 80.
    const std::string blocks34(34, '\xDB'), blocks22(22, '\xDB');
    EXPECT_EQ(PageRow(shown, 1), blocks34 + "INSTRUCTIONS" + blocks34);
    EXPECT_EQ(PageRow(shown, 22), blocks22 + "HIT SPACE BAR TO SCROLL, ESC TO EXIT" + blocks22);
    EXPECT_EQ(shown[0].attr, TextScreen::MakeAttr(4, 7));
    EXPECT_EQ(shown[21 * 80 + 79].attr, TextScreen::MakeAttr(4, 7));
    EXPECT_TRUE(initialised);
    EXPECT_EQ(g.help.HelpFg, 15);
    // Only the range of the background is fixed, so the attribute checks below use the value
    // actually chosen.
    EXPECT_GE(g.help.HelpBg, 3);
    EXPECT_LE(g.help.HelpBg, 6);
    for (int row = 2; row <= 21; ++row) {
        EXPECT_EQ(shown[(row - 1) * 80].attr, TextScreen::MakeAttr(15, g.help.HelpBg)) << row;
        EXPECT_EQ(shown[(row - 1) * 80 + 79].attr, TextScreen::MakeAttr(15, g.help.HelpBg)) << row;
    }
    // Rows 23 to 25 are not covered.
    const Screen before = Cells(g.m.screen);  // restored by now
    for (int i = 22 * 80; i < 25 * 80; ++i) EXPECT_EQ(shown[i], before[i]) << i;
}

TEST_F(HelpViewerTest, EscRestoresTheScreenCellForCell) {
    WriteDocument(Lines(45));
    const Screen before = Cells(g.m.screen);
    Script({' ', KeyEsc});
    const ScreenState state = g.m.screen.SaveState();
    DisplayHelp(g, initialised);
    g.m.screen.RestoreState(state);  // as the F5 handler does
    EXPECT_EQ(Cells(g.m.screen), before);
    EXPECT_EQ(g.m.screen.CursorRow(), 12);
    EXPECT_EQ(g.m.screen.CursorCol(), 40);
    EXPECT_EQ(g.m.screen.Fg(), 14);
    EXPECT_EQ(g.m.screen.Bg(), 1);
}

TEST_F(HelpViewerTest, MissingOrEmptyDocumentClosesAtOnce) {
    // No key is scripted: a viewer that waited would end the simulated run.
    const Screen before = Cells(g.m.screen);
    DisplayHelp(g, initialised);
    // No restore by the test comes first: DisplayHelp itself must leave the cells unchanged.
    EXPECT_EQ(Cells(g.m.screen), before);
    EXPECT_EQ(Tones(), (std::vector<double>{2000}));  // the closing sound only

    WriteDocument("");
    DisplayHelp(g, initialised);
    EXPECT_EQ(Cells(g.m.screen), before);
    // One tone is left from the missing document, so the empty one added two.
    EXPECT_EQ(Tones(), (std::vector<double>{2000, 2000, 2000}));
}

TEST_F(HelpViewerTest, LongLinesAreCutAndAnyLineEndCounts) {
    const std::string longLine(200, 'a');
    std::string megabyteLine(1 << 20, 'c');
    // A different first character proves that the row shows the start of the long line and not a
    // later piece of it.
    megabyteLine.front() = 'b';
    // AFTER ends in LF, "LF ONLY" in CR and "CR ONLY" in CR LF; the next CR LF makes an empty
    // line, and LAST has no line end at all.
    WriteDocument(longLine + "\r\n" + megabyteLine + "\r\nAFTER\nLF ONLY\rCR ONLY\r\n\r\nLAST");
    Script({KeyEsc});
    DisplayHelp(g, initialised);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(PageRow(seen[0], 2), std::string(80, 'a'));
    EXPECT_EQ(PageRow(seen[0], 3), megabyteLine.substr(0, 80));
    EXPECT_EQ(PageRow(seen[0], 4), Padded("AFTER"));
    EXPECT_EQ(PageRow(seen[0], 5), Padded("LF ONLY"));
    EXPECT_EQ(PageRow(seen[0], 6), Padded("CR ONLY"));
    EXPECT_EQ(PageRow(seen[0], 7), Padded(""));
    EXPECT_EQ(PageRow(seen[0], 8), Padded("LAST"));
}

TEST_F(HelpViewerTest, CharacterTwentySixIsShownLikeAnyOtherCharacter) {
    // The byte opens the document and its second page, and stands inside a
    // line and alone on one.
    const std::string z(1, '\x1a');
    std::vector<std::string> lines{z + "FIRST"};
    for (int i = 2; i <= 19; ++i) lines.push_back("LINE " + std::to_string(i));
    lines[9] = "MID" + z + "DLE";
    lines.insert(lines.end(), {z, z + "SECOND PAGE", "LAST"});
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteDocument(text);
    Script({' ', ' ', KeyEsc});
    DisplayHelp(g, initialised);
    ASSERT_GE(seen.size(), 3u);
    // The second space wraps to the top, so snapshots 0 and 2 must both show page one.
    for (const int page : {0, 2}) {
        SCOPED_TRACE(page);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(PageRow(seen[page], i + 2), Padded(lines[i]));
    }
    EXPECT_EQ(PageRow(seen[1], 2), Padded(z + "SECOND PAGE"));
    EXPECT_EQ(PageRow(seen[1], 3), Padded("LAST"));
    for (int row = 4; row <= 21; ++row) EXPECT_EQ(PageRow(seen[1], row), Padded("")) << row;
    // Two pages, then the wrap to the top only after the last line of the file.
    EXPECT_EQ(Tones(), (std::vector<double>{2000, 55, 55, 2000, 2000}));
}

TEST_F(HelpViewerTest, MonochromeColoursAndNoSoundWhenMuted) {
    g.match.ColorMode = false;
    g.match.SoundOn = false;
    WriteDocument(Lines(2));
    Script({KeyEsc});
    DisplayHelp(g, initialised);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0][0].attr, TextScreen::MakeAttr(15, 0));
    // Index 80 is the first cell of row 2, the first row of the page itself.
    EXPECT_EQ(seen[0][80].attr, TextScreen::MakeAttr(0, 7));
    EXPECT_TRUE(Tones().empty());
}

TEST_F(HelpViewerTest, ColoursAreChosenOnceAndKept) {
    WriteDocument("");
    DisplayHelp(g, initialised);
    const int background = g.help.HelpBg;
    // A background picked anew from 3 to 6 at each call would hardly stay the same twenty times.
    // The empty document lets each call end without a key.
    for (int i = 0; i < 20; ++i) {
        DisplayHelp(g, initialised);
        EXPECT_EQ(g.help.HelpBg, background);
    }
}

}  // namespace
}  // namespace hj
