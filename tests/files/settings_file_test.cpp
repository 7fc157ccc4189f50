// "HOPJIG.SET": its bytes, the checks made when it is read, the colour check.
#include "match/settings_file.h"

#include <gtest/gtest.h>

#include "files_fixture.h"

namespace hj {
namespace {

// Checks the settings text as it is written and read back, and the corrections made on the way in.
// Its first line holds the player types, pause time and level, the second the orientation, the
// third the colours. Tests either go through the simulated machine's file or call ReadSettings and
// WriteSettings on strings. A read that stops early leaves the remaining fields alone, so many
// expectations depend on what the game held beforehand. The colour tests depend on the display
// mode too, since monochrome does not take its colours from the file.
class SettingsFileTest : public FilesTest {
  protected:
    // Sets the state that the hand-written settings file describes. The writing test compares
    // bytes made from it and the reading test expects the same values, so all three must change
    // together.
    void SetFixtureSettings() {
        g.match.PlayerType = {0, kKeyboardPlayer, kComputerPlayer};
        g.match.PauseTime = 2.5f;
        g.match.Level = 3;
        g.colours.WhiteHomeAtBottom = true;
        g.colours.WhiteColor = 6;
        g.colours.BlackColor = 4;
        g.colours.NeutralColor = 2;
        g.colours.SquareColor = 3;
    }
};

TEST_F(SettingsFileTest, WritesTheHandWrittenLayoutByteForByte) {
    SetFixtureSettings();
    SaveSettings(g);
    EXPECT_EQ(FileBytes("HOPJIG.SET"), FixtureBytes("HOPJIG.SET"));
}

TEST_F(SettingsFileTest, ReadsTheHandWrittenFile) {
    PutFile("HOPJIG.SET", FixtureBytes("HOPJIG.SET"));
    // The types start the wrong way round, so the expected ones can only have come from the file.
    g.match.PlayerType = {0, kComputerPlayer, kKeyboardPlayer};
    LoadSettings(g);
    EXPECT_EQ(g.match.PlayerType[WHITE], kKeyboardPlayer);
    EXPECT_EQ(g.match.PlayerType[BLACK], kComputerPlayer);
    EXPECT_FLOAT_EQ(g.match.PauseTime, 2.5f);
    EXPECT_EQ(g.match.Level, 3);
    EXPECT_TRUE(g.colours.WhiteHomeAtBottom);
    EXPECT_EQ(g.colours.WhiteColor, 6);
    EXPECT_EQ(g.colours.BlackColor, 4);
    EXPECT_EQ(g.colours.NeutralColor, 2);
    EXPECT_EQ(g.colours.SquareColor, 3);
}

TEST_F(SettingsFileTest, RoundTripKeepsEveryValue) {
    g.match.PlayerType = {0, kComputerPlayer, kKeyboardPlayer};
    g.match.PauseTime = 0.1f;
    // Adding 0.1f thirteen times gives about 1.4 with the rounding error of repeated addition,
    // which the written text has to cope with.
    for (int i = 0; i < 13; ++i) g.match.PauseTime += 0.1f;  // as the Up key leaves it
    g.match.Level = 9;
    g.colours.WhiteColor = 5;
    g.colours.BlackColor = 2;
    g.colours.NeutralColor = 6;
    g.colours.SquareColor = 7;
    const std::string text = WriteSettings(g.match, g.colours);

    SimMachine other;
    Game h(other.machine);
    ReadSettings(h.match, h.colours, text);
    EXPECT_EQ(h.match.PlayerType, g.match.PlayerType);
    EXPECT_FLOAT_EQ(h.match.PauseTime, g.match.PauseTime);
    EXPECT_EQ(h.match.Level, 9);
    EXPECT_FALSE(h.colours.WhiteHomeAtBottom);
    EXPECT_EQ(h.colours.WhiteColor, 5);
    EXPECT_EQ(h.colours.BlackColor, 2);
    EXPECT_EQ(h.colours.NeutralColor, 6);
    EXPECT_EQ(h.colours.SquareColor, 7);
    // Writing the loaded values must give the same text again, so repeated saves do not let the
    // pause time drift.
    EXPECT_EQ(WriteSettings(h.match, h.colours), text);
}

TEST_F(SettingsFileTest, SmallPauseTimesAreWrittenWithoutALeadingZero) {
    g.match.PauseTime = 0.5f;
    // Items start 14 columns apart, so the third one, the pause time, begins at column 28; its
    // first blank stands where a sign would go.
    EXPECT_EQ(WriteSettings(g.match, g.colours).substr(28, 6), " .5   ");
}

// One first line of the file and the values expected after correction.
struct LineOneCase {
    const char* text;
    int whiteType, blackType;
    float pauseTime;
    int level;
};

TEST_F(SettingsFileTest, LineOneValuesAreCorrected) {
    // Types other than 1 and 2 fall back to keyboard for WHITE and computer for BLACK, as "0 3 1
    // 9" shows. The pause time is held to 0.1 to 9.9, so 1E1, which is 10, becomes 9.9, and the
    // level to 1 to 9, so -3 becomes 1 and 10 becomes 9.
    const LineOneCase cases[] = {
        {"1 2 12 5", 1, 2, 9.9f, 5},      {"1 2 0 0", 1, 2, 0.1f, 1},
        {"2 1 .05 -3", 2, 1, 0.1f, 1},    {"2 2 9.9 10", 2, 2, 9.9f, 9},
        {"0 3 1 9", 1, 2, 1.0f, 9},       {"-1 -2 0.1 1", 1, 2, 0.1f, 1},
        {"2,1,4.5,7", 2, 1, 4.5f, 7},     {"1 2 1E1 32767", 1, 2, 9.9f, 9},
        {"1 2 -5 -32768", 1, 2, 0.1f, 1},
    };
    for (const LineOneCase& c : cases) {
        SCOPED_TRACE(c.text);
        SimMachine fresh;
        Game h(fresh.machine);
        ReadSettings(h.match, h.colours, c.text);
        EXPECT_EQ(h.match.PlayerType[WHITE], c.whiteType);
        EXPECT_EQ(h.match.PlayerType[BLACK], c.blackType);
        EXPECT_FLOAT_EQ(h.match.PauseTime, c.pauseTime);
        EXPECT_EQ(h.match.Level, c.level);
    }
}

TEST_F(SettingsFileTest, AFileEndingEarlyKeepsWhatCameBeforeAndTheRestAsItWas) {
    g.match.Level = 0;  // as the display set-up leaves it
    // Only WHITE's type is present. The level stays 0 instead of being raised to 1, because a
    // value that was not read is not corrected.
    ReadSettings(g.match, g.colours, " 2 \r\n");
    EXPECT_EQ(g.match.PlayerType[WHITE], kComputerPlayer);
    EXPECT_EQ(g.match.PlayerType[BLACK], kComputerPlayer);
    EXPECT_FLOAT_EQ(g.match.PauseTime, 1.0f);
    EXPECT_EQ(g.match.Level, 0);

    // Only line 1: orientation and colours stay as they were.
    ReadSettings(g.match, g.colours, " 1  2  3  4 \r\n");
    EXPECT_EQ(g.match.Level, 4);
    EXPECT_FALSE(g.colours.WhiteHomeAtBottom);
    EXPECT_EQ(g.colours.WhiteColor, 7);
    EXPECT_EQ(g.colours.SquareColor, 3);
}

TEST_F(SettingsFileTest, AMalformedNumberStopsTheReadThere) {
    // "4x" ends the read, so the level is not taken as 4 and the -1 on the next line never reaches
    // the orientation.
    ReadSettings(g.match, g.colours, "1 2 3.5 4x 6\r\n-1\r\n");
    EXPECT_FLOAT_EQ(g.match.PauseTime, 3.5f);
    EXPECT_EQ(g.match.Level, 0);
    EXPECT_FALSE(g.colours.WhiteHomeAtBottom);
}

TEST_F(SettingsFileTest, MissingFileLeavesEverything) {
    LoadSettings(g);
    EXPECT_EQ(g.match.PlayerType[WHITE], kKeyboardPlayer);
    EXPECT_FLOAT_EQ(g.match.PauseTime, 1.0f);
    EXPECT_EQ(g.match.Level, 0);
}

// A third line of the file and the four colours expected once it has been checked.
struct ColourCase {
    const char* line3;
    int white, black, neutral, square;
};

TEST_F(SettingsFileTest, ColourCheckInColourMode) {
    // In each row the square colour ends as 3 or 7 and differs from WHITE's. In "3 4 2 3" the
    // square's 3 is a valid choice but WHITE has it, so it becomes 7; in "7 7 7 7" it gives way to
    // 3 for the same reason.
    const ColourCase cases[] = {
        {"6 4 2 3", 6, 4, 2, 3},
        {"1 8 0 5", 3, 4, 2, 7},  // out of range: ColCyan, ColRed, ColGreen, TextColor
        {"7 7 7 7", 7, 7, 7, 3},  // saved in monochrome: the square takes ColCyan
        {"3 4 2 3", 3, 4, 2, 7},  // square equal to WHITE's ColCyan: TextColor
        {"5 6 -1 99", 5, 6, 2, 7},
        {"7 2 5 3", 7, 2, 5, 3},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.line3);
        SimMachine fresh;
        Game h(fresh.machine);
        // Two good lines come first so that the numbers under test are read as the colour line.
        ReadSettings(h.match, h.colours, std::string("1 2 1 1\r\n0\r\n") + c.line3 + "\r\n");
        EXPECT_EQ(h.colours.WhiteColor, c.white);
        EXPECT_EQ(h.colours.BlackColor, c.black);
        EXPECT_EQ(h.colours.NeutralColor, c.neutral);
        EXPECT_EQ(h.colours.SquareColor, c.square);
    }
}

TEST_F(SettingsFileTest, AColourLineEndingEarlyStillGetsTheColourCheck) {
    // 99 is out of range and becomes ColCyan, while BLACK's colour, never reached, keeps its 4.
    ReadSettings(g.match, g.colours, "1 2 1 1\r\n0\r\n 99 ");
    EXPECT_EQ(g.colours.WhiteColor, g.colours.ColCyan);
    EXPECT_EQ(g.colours.BlackColor, 4);
}

TEST_F(SettingsFileTest, MonochromeIgnoresTheFileColoursAndSavesItsOwnSet) {
    UseMonochrome();
    // The mark colour is not among the four in the file, yet the read must bring it to 7 with the
    // others.
    g.colours.MarkColor = 3;
    ReadSettings(g.match, g.colours, "1 2 1 1\r\n-1\r\n6 4 2 3\r\n");
    EXPECT_TRUE(g.colours.WhiteHomeAtBottom);
    for (int colour : {g.colours.WhiteColor, g.colours.BlackColor, g.colours.NeutralColor,
                       g.colours.SquareColor, g.colours.MarkColor}) {
        EXPECT_EQ(colour, 7);
    }
    g.colours.WhiteColor = 2;  // whatever happened meanwhile, the save writes the set
    const std::string text = WriteSettings(g.match, g.colours);
    const std::string line3 = text.substr(text.find("\r\n", text.find("\r\n") + 2) + 2);
    EXPECT_EQ(line3, " 7" + std::string(13, ' ') + "7" + std::string(13, ' ') + "7" +
                         std::string(13, ' ') + "7 \r\n");
}

}  // namespace
}  // namespace hj
