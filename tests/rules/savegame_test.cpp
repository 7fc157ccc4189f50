// The saved-game file "HOPJIG.TMP".
#include "rules/savegame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "rules/number_layout.h"

namespace hj {
namespace {

// Binary mode keeps each CR LF pair as it stands, since the tests compare whole texts and search
// for line ends. A file that cannot be opened gives an empty string and no error, so the first
// test checks for that before it compares.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(HOPJIG_RULES_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The fixture is written by hand from the layout: a 4 x 4 game of rule set ONE
// with plain pieces after WHITE's first move (1,2)->(2,2), BLACK to move.
SavedGame FixtureGame() {
    SavedGame g;
    g.TotalTime = 83.5;
    // Element 0 belongs to neither side; WHITE and BLACK index elements 1 and 2, so the 0.5 is
    // WHITE's time.
    g.SideTime = {0, 0.5, 0};
    g.SideToMove = BLACK;
    g.StartingSide = WHITE;
    g.MoveNumber = 1;
    g.RoundNumber = 1;
    g.PlainPieces = true;
    g.LoneSide = WHITE;
    g.ManySide = BLACK;
    g.MinManyPieces = 2;
    g.Rows = 4;
    g.Cols = 4;
    g.Board[0] = {0, 0, 0, 4, 4};
    // WHITE's pieces are -1 and BLACK's are 1, and the squares count from 1. The move (1,2)->(2,2)
    // has left a 0 in column 2 of row 1 and put the -1 in column 2 of row 2.
    g.Board[1] = {0, -1, 0, -1, -1};
    g.Board[2] = {0, 0, -1, 0, 0};
    g.Board[4] = {0, 1, 1, 1, 1};
    g.History.Index = 1;
    // The slots count from 1: the position after the first move is in slot 1, and Index names that
    // slot.
    g.History.Slot[1] = g.Board;
    return g;
}

TEST(SavedGame, ByteLayoutMatchesTheHandWrittenFixture) {
    const std::string fixture = ReadFixture("one_plain_4x4.tmp");
    ASSERT_FALSE(fixture.empty());
    SavedGame game = FixtureGame();
    EXPECT_EQ(WriteSavedGame(game), fixture);
    SavedGame read;
    EXPECT_TRUE(ReadSavedGame(fixture, read));
    // The comparison is with a new FixtureGame(), not with the variable passed to the writer, so a
    // change made to that variable while writing could not hide a difference.
    EXPECT_EQ(read, FixtureGame());
}

TEST(SavedGame, WhatTheProgramWritesReadsBackTheSame) {
    SavedGame game;
    game.TotalTime = 4321.0;
    game.SideTime = {0, 1234.5, 2086.25};
    game.SideToMove = WHITE;
    game.StartingSide = BLACK;
    game.MoveNumber = 57;
    game.RoundNumber = 29;
    game.QueenOption = true;
    game.PlainPieces = false;
    game.RuleTwo = true;
    game.CaptureOption = true;
    game.StartManyCount = 8;
    game.MinManyPieces = 6;
    game.Rows = 6;
    game.Cols = 8;
    game.BaseBoard[3][4] = 100;
    for (int r = 0; r <= 6; ++r) {
        // The values run from -3 to 3 and also fill row 0 and column 0, because the file holds
        // those cells too. For example, cell (0,0) gets 0 % 7 - 3 = -3 and cell (1,0) gets 9 % 7 -
        // 3 = -1.
        for (int c = 0; c <= 8; ++c) game.Board[r][c] = static_cast<Cell>((r * 9 + c) % 7 - 3);
    }
    game.History.Index = 10;
    for (int s = 1; s <= 10; ++s) {
        game.History.Slot[s] = game.Board;
        // One changed cell makes every slot differ from Board and from the other slots, so slots
        // saved in the wrong order or saved twice would be noticed. Slot 1 gets -1 at (2,2), slot
        // 10 gets -10 at (5,3).
        game.History.Slot[s][s % 6 + 1][s % 8 + 1] = static_cast<Cell>(-s);
    }
    game.DrawRefused = true;
    game.DrawRefuser = BLACK;
    game.DrawDeadline = 39;
    game.RefusalInfo = {0, 3, 5};
    SavedGame copy = game;
    const std::string text = WriteSavedGame(copy);
    EXPECT_EQ(copy, game) << "the checks change nothing the program keeps";
    SavedGame read;
    ASSERT_TRUE(ReadSavedGame(text, read));
    EXPECT_EQ(read, game);
    // Writing the game that was read must give the same text again, so nothing is lost or changed
    // on the second round either.
    EXPECT_EQ(WriteSavedGame(read), text);
    // 5 + 2 x (Rows + 1) + 1 + 10 + 1 lines, each ending in CR LF.
    int lines = 0;
    for (std::size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", i + 2)) {
        ++lines;
    }
    // With 6 rows each of the two grids takes 7 lines, row 0 included, which makes 31 lines in
    // all.
    EXPECT_EQ(lines, 5 + 2 * 7 + 1 + 10 + 1);
}

TEST(SavedGame, CountsBeyond16BitsReadBackWhole) {
    struct Case {
        int moves, rounds, deadline;
        std::string line3;  // the second count starts 14 characters in
    };
    // 32768 is the first count too large for a signed 16-bit number. Its text " 32768" is 6
    // characters, and 9 blanks bring the line to 15; the last of these blanks, at offset 14, is
    // the sign place of the second number.
    const Case cases[] = {
        {32768, 16384, 16394, " 32768" + std::string(9, ' ') + "16384 \r\n"},
        {2000000001, 1000000001, 1000000011,
         " 2000000001" + std::string(4, ' ') + "1000000001 \r\n"},
    };
    for (const Case& c : cases) {
        SavedGame game = FixtureGame();
        game.MoveNumber = c.moves;
        game.RoundNumber = c.rounds;
        game.DrawRefused = true;
        game.DrawRefuser = WHITE;
        game.DrawDeadline = c.deadline;
        const std::string text = WriteSavedGame(game);
        const std::size_t line3 = text.find("\r\n", text.find("\r\n") + 2) + 2;
        EXPECT_EQ(text.substr(line3, c.line3.size()), c.line3);
        SavedGame read;
        ASSERT_TRUE(ReadSavedGame(text, read)) << c.moves;
        EXPECT_EQ(read, game);
    }
    // A count past what the program can hold is a damaged file: reading stops there.
    std::string text = ReadFixture("one_plain_4x4.tmp");
    const std::size_t line3 = text.find("\r\n", text.find("\r\n") + 2) + 2;
    text = text.substr(0, line3) + " 2147483648   1 " + text.substr(text.find("\r\n", line3));
    SavedGame read;
    read.MoveNumber = 9;
    EXPECT_FALSE(ReadSavedGame(text, read));
    EXPECT_EQ(read.MoveNumber, 9);
}

TEST(SavedGame, CorrectionsWhenRead) {
    std::string text = ReadFixture("one_plain_4x4.tmp");
    // Line 1 negative times, line 2 sides 0 and 3, line 3 counters 0 and -4.
    const std::size_t line3 = text.find("\r\n", text.find("\r\n", text.find("\r\n") + 2) + 2) + 2;
    text = "-5 -.5 7\r\n0 3\r\n0 -4\r\n" + text.substr(line3);
    SavedGame read;
    // Values out of range are corrected and do not count as errors: reading goes on to the end and
    // succeeds.
    ASSERT_TRUE(ReadSavedGame(text, read));
    EXPECT_EQ(read.TotalTime, 0);
    EXPECT_EQ(read.SideTime[WHITE], 0);
    EXPECT_EQ(read.SideTime[BLACK], 7);
    EXPECT_EQ(read.SideToMove, WHITE);
    EXPECT_EQ(read.StartingSide, WHITE);
    EXPECT_EQ(read.MoveNumber, 1);
    EXPECT_EQ(read.RoundNumber, 1);
}

TEST(SavedGame, SizeAndIndexCorrections) {
    // Rows 9 and columns 2 become 6 and 4; a history index out of its slots
    // is set right so that nothing points outside the tables.
    std::string text = "0 0 0\r\n1 1\r\n1 1\r\n0 0 -1 -1 0 2 1 2 2\r\n9 2\r\n";
    // The grids are written for the corrected size, 7 lines of 5 cells. They fit only if the size
    // is corrected before the grids are read; otherwise the 12 would not be taken as the history
    // index.
    for (int grid = 0; grid < 2; ++grid) {
        for (int r = 0; r <= 6; ++r) text += " 0  0  0  0  0 \r\n";
    }
    text += " 12 \r\n";
    // Each slot line is as long as 7 x 5 cells of 3 characters but blank, so the reader finds no
    // number and stops after the index has been corrected.
    for (int s = 0; s < 10; ++s) text += std::string(35 * 3, ' ') + "\r\n";
    SavedGame read;
    EXPECT_FALSE(ReadSavedGame(text, read)) << "the slots hold no numbers";
    EXPECT_EQ(read.Rows, 6);
    EXPECT_EQ(read.Cols, 4);
    EXPECT_EQ(read.LoneSide, WHITE);
    EXPECT_EQ(read.ManySide, BLACK);
    EXPECT_EQ(read.History.Index, 0);
}

TEST(SavedGame, AnItemIsKeptInRangeWhenTheFileEndsRightAfterIt) {
    // The fixture up to the start of its line `line` (0 = the first), then a cut line.
    const std::string fixture = ReadFixture("one_plain_4x4.tmp");
    const auto upToLine = [&](int line) {
        std::size_t at = 0;
        for (int i = 0; i < line; ++i) at = fixture.find("\r\n", at) + 2;
        return fixture.substr(0, at);
    };
    // Lines 0-4: times, sides, counters, options, size; then the two 4x4 grids
    // (5 lines each), the history index, its 10 slots and the draw state.
    const int historyLine = 5 + 2 * 5;
    const int drawLine = historyLine + 1 + 10;
    using Item = double (*)(const SavedGame&);
    struct Case {
        const char* what;
        std::string text;
        // A lambda without captures converts to this function pointer only if it returns exactly
        // double, so those that read other types of member state the return type.
        Item item;
        double expected;
    } cases[] = {
        {"total time", "-5", [](const SavedGame& s) { return s.TotalTime; }, 0},
        {"side to move", upToLine(1) + "7",
         [](const SavedGame& s) -> double { return s.SideToMove; }, WHITE},
        {"starting side", upToLine(1) + "2 -3",
         [](const SavedGame& s) -> double { return s.StartingSide; }, WHITE},
        {"move number", upToLine(2) + "0",
         [](const SavedGame& s) -> double { return s.MoveNumber; }, 1},
        {"round number", upToLine(2) + "5 -2",
         [](const SavedGame& s) -> double { return s.RoundNumber; }, 1},
        {"lone side", upToLine(3) + "0 0 -1 -1 0 2 9",
         [](const SavedGame& s) -> double { return s.LoneSide; }, WHITE},
        {"many side", upToLine(3) + "0 0 -1 -1 0 2 1 0",
         [](const SavedGame& s) -> double { return s.ManySide; }, BLACK},
        {"rows", upToLine(4) + "40", [](const SavedGame& s) -> double { return s.Rows; }, 6},
        {"columns", upToLine(4) + "4 1", [](const SavedGame& s) -> double { return s.Cols; }, 4},
        {"history index", upToLine(historyLine) + "11",
         [](const SavedGame& s) -> double { return s.History.Index; }, 0},
        {"refuser", upToLine(drawLine) + "-1 9",
         [](const SavedGame& s) -> double { return s.DrawRefuser; }, 0},
    };
    for (const Case& c : cases) {
        SavedGame read;
        // The text is used up right after the tested item, so reading fails. A correction made
        // only at the end of the line or of the file would not be reached, and the wrong value
        // would stay.
        EXPECT_FALSE(ReadSavedGame(c.text, read)) << c.what;
        EXPECT_EQ(c.item(read), c.expected) << c.what;
    }
}

TEST(SavedGame, StopsSilentlyAtTheFirstError) {
    const std::string fixture = ReadFixture("one_plain_4x4.tmp");
    SavedGame before;
    before.CaptureOption = true;  // a value the fixture would change
    before.Rows = 6;
    // Cut after line 3: the first three lines are taken, the rest stays.
    std::size_t cut = 0;
    for (int i = 0; i < 3; ++i) cut = fixture.find("\r\n", cut) + 2;
    SavedGame read = before;
    EXPECT_FALSE(ReadSavedGame(fixture.substr(0, cut), read));
    EXPECT_EQ(read.TotalTime, 83.5);
    EXPECT_EQ(read.SideToMove, BLACK);
    EXPECT_TRUE(read.CaptureOption);
    EXPECT_EQ(read.Rows, 6);
    // A malformed number in the position grid: the cells before it are read,
    // the grid's own clean-up after reading is not made.
    std::string bad = fixture;
    const std::size_t at = bad.find(" 0 -1  0 -1 -1 ");
    // Skipping the 3 characters of " 0 " leads to the cell (1,1), whose -1 becomes -x. Row 0 and
    // the cell (1,0) come before it and are still read.
    bad.replace(at + 3, 2, "-x");
    read = before;
    // This cell lies outside the 4 x 4 board of the fixture, so it shows whether the clean-up
    // after the grid has run.
    read.Board[6][8] = 5;
    EXPECT_FALSE(ReadSavedGame(bad, read));
    EXPECT_EQ(read.Board[0][4], 4);
    EXPECT_EQ(read.Board[1][0], 0);
    EXPECT_EQ(read.Board[6][8], 5);
    EXPECT_EQ(read.History.Index, 0);
}

TEST(SavedGame, RulesTakeThePieceKindFromTheOptions) {
    SavedGame game = FixtureGame();
    struct Case {
        bool rook, queen;
        int kind;
    };
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 2}, Case{false, true, 3}}) {
        game.RookOption = c.rook;
        game.QueenOption = c.queen;
        game.PlainPieces = !(c.rook || c.queen);
        RuleState rules;
        // 7 is none of the expected kinds, so a conversion that left the kind unset would fail the
        // check.
        rules.PieceKind = 7;
        Position position;
        PositionHistory history;
        SavedGameToRules(game, rules, position, history);
        EXPECT_EQ(rules.PieceKind, c.kind);
        EXPECT_EQ(rules.Rows, 4);
        // WHITE's goal is the last row, so it follows Rows, while BLACK's goal is row 1.
        EXPECT_EQ(rules.GoalRow[WHITE], 4);
        EXPECT_EQ(rules.GoalRow[BLACK], 1);
        EXPECT_EQ(position, game.Board);
        EXPECT_EQ(history, game.History);
        SavedGame back;
        SavedGameFromRules(back, rules, position, history);
        EXPECT_EQ(back.RookOption, c.rook);
        EXPECT_EQ(back.Board, game.Board);
    }
}

}  // namespace
}  // namespace hj
