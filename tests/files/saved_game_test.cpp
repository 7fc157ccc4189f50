// "HOPJIG.TMP": its bytes, resuming from it, its corrections and damaged files.
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "game_builder.h"
#include "match/saved_files.h"
#include "rules/savegame.h"

namespace hj {
namespace {

// Checks the saved-game text in both directions: what SaveGame writes is compared with a
// hand-written file, and what the loaders make of good, altered and shortened texts is compared
// with expected game state. Some tests go through the simulated machine's folder, others hand a
// string straight to LoadSavedGameText. The altered texts mostly start from the fixture, with one
// line replaced or the end cut off. Through them runs one rule: values read before the trouble
// stay in the game, corrected where needed, but Resumed is set only when the whole text is
// accepted.
class SavedGameTest : public FilesTest {};

// The text with its line `index` (from 0) replaced; the reader does not mind
// the layout of the numbers.
std::string ReplaceLine(std::string text, int index, const std::string& line) {
    std::size_t start = 0;
    // Each step moves past one line end, the 2 being the length of "\r\n"; index 3 therefore
    // reaches the fourth line. The text must have at least that many line ends.
    for (int i = 0; i < index; ++i) start = text.find("\r\n", start) + 2;
    // The old line end stays in place, so the new line is passed without one and may be of any
    // length.
    return text.replace(start, text.find("\r\n", start) - start, line);
}

// Everything the file carries, compared between two games.
void ExpectSameSavedState(const Game& a, const Game& b) {
    // These times are compared exactly, with no tolerance, so a value such as 1800.5 must survive
    // being written and read unchanged.
    EXPECT_EQ(a.clock.TotalTime, b.clock.TotalTime);
    EXPECT_EQ(a.clock.SideTime, b.clock.SideTime);
    EXPECT_EQ(a.match.SideToMove, b.match.SideToMove);
    EXPECT_EQ(a.match.StartingSide, b.match.StartingSide);
    EXPECT_EQ(a.match.MoveNumber, b.match.MoveNumber);
    EXPECT_EQ(a.match.RoundNumber, b.match.RoundNumber);
    const RuleState& ra = a.play.Rules;
    const RuleState& rb = b.play.Rules;
    EXPECT_EQ(ra.Rows, rb.Rows);
    EXPECT_EQ(ra.Cols, rb.Cols);
    EXPECT_EQ(ra.GoalRow, rb.GoalRow);
    EXPECT_EQ(ra.RuleTwo, rb.RuleTwo);
    EXPECT_EQ(ra.RookOption, rb.RookOption);
    EXPECT_EQ(ra.QueenOption, rb.QueenOption);
    EXPECT_EQ(ra.CaptureOption, rb.CaptureOption);
    EXPECT_EQ(ra.PlainPieces, rb.PlainPieces);
    // The kind is not stored in the file, so equality here shows that loading worked it out again
    // from the options.
    EXPECT_EQ(ra.PieceKind, rb.PieceKind);
    EXPECT_EQ(ra.LoneSide, rb.LoneSide);
    EXPECT_EQ(ra.ManySide, rb.ManySide);
    EXPECT_EQ(ra.MinManyPieces, rb.MinManyPieces);
    EXPECT_EQ(ra.StartManyCount, rb.StartManyCount);
    EXPECT_EQ(ra.BaseBoard, rb.BaseBoard);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.play.History.Index, b.play.History.Index);
    EXPECT_EQ(a.play.History.Slot, b.play.History.Slot);
    EXPECT_EQ(a.draw.DrawRefused, b.draw.DrawRefused);
    EXPECT_EQ(a.draw.DrawRefuser, b.draw.DrawRefuser);
    EXPECT_EQ(a.draw.DrawDeadline, b.draw.DrawDeadline);
    EXPECT_EQ(a.draw.RefusalInfo, b.draw.RefusalInfo);
}

TEST_F(SavedGameTest, WritesTheHandWrittenLayoutByteForByte) {
    BuildFixtureGame(g);
    SaveGame(g);
    EXPECT_EQ(FileBytes("HOPJIG.TMP"), FixtureBytes("HOPJIG.TMP"));
}

// The expected state comes from the same builder as in the writing test, which ties writer and
// reader to one file: a change of layout has to change both and the fixture.
TEST_F(SavedGameTest, ResumesTheHandWrittenFile) {
    PutFile("HOPJIG.TMP", FixtureBytes("HOPJIG.TMP"));
    LoadSavedGame(g);
    EXPECT_TRUE(g.match.Resumed);
    SimMachine other;
    Game expected(other.machine);
    BuildFixtureGame(expected);
    ExpectSameSavedState(g, expected);
}

TEST_F(SavedGameTest, RoundTripOfGamesUnderEveryRuleSet) {
    struct Options {
        bool ruleTwo, rook, queen, capture;
        int rows, cols;
    };
    const Options options[] = {
        {false, false, false, false, 6, 8}, {false, true, false, false, 4, 5},
        {true, false, false, true, 5, 6},   {true, true, false, true, 6, 7},
        {true, false, true, false, 4, 4},
    };
    for (const Options& o : options) {
        SCOPED_TRACE(::testing::Message() << o.ruleTwo << o.rook << o.queen << o.capture);
        // Two machines give two separate folders, so the copied file is the only way state can
        // pass from one game to the other.
        SimMachine one, two;
        Game saved(one.machine), resumed(two.machine);
        RuleState& rules = saved.play.Rules;
        SetBoardSize(rules, o.rows, o.cols);
        rules.RuleTwo = o.ruleTwo;
        rules.RookOption = o.rook;
        rules.QueenOption = o.queen;
        rules.CaptureOption = o.capture;
        // Kept in step with the two options by hand: plain pieces only when neither rook nor queen
        // is on, so the second row of the table gives false.
        rules.PlainPieces = !(o.rook || o.queen);
        PlayRandomMoves(saved, 13);
        saved.match.StartingSide = BLACK;
        // After 13 moves the 14th is due, and with two moves to a round, moves 13 and 14 make up
        // round 7.
        saved.match.MoveNumber = 14;
        saved.match.RoundNumber = 7;
        saved.clock.TotalTime = 3725;
        // The sides index this array from 1, so the first entry belongs to neither; the half
        // second checks that fractions are kept.
        saved.clock.SideTime = {0, 1800.5, 1924};
        // Filled by position, so reordering the members of the draw state would change what these
        // values mean.
        saved.draw = {false, true, BLACK, 17, {0, 3, 4}};
        SaveGame(saved);

        std::filesystem::copy_file(one.folder.Path() / "HOPJIG.TMP",
                                   two.folder.Path() / "HOPJIG.TMP");
        LoadSavedGame(resumed);
        EXPECT_TRUE(resumed.match.Resumed);
        ExpectSameSavedState(resumed, saved);
    }
}

TEST_F(SavedGameTest, PieceKindComesFromTheRookAndQueenOptions) {
    const std::string fixture = FixtureBytes("HOPJIG.TMP");
    // Line 4 with the queen option on: the kind is not in the file.
    const std::string queen = ReplaceLine(fixture, 3, "0 -1 0 0 0 0 1 2 2");
    // Neither this old value nor the 1 of a plain game may remain; the queen option has to give 3.
    g.play.Rules.PieceKind = 2;  // left over from an earlier game
    LoadSavedGameText(g, queen);
    EXPECT_TRUE(g.match.Resumed);
    EXPECT_TRUE(g.play.Rules.QueenOption);
    EXPECT_EQ(g.play.Rules.PieceKind, 3);
}

// Bad values on the first three lines are corrected without giving up the resume. Times of -75 and
// -40 become 0 while 35 is kept, sides 0 and 3 both become WHITE, and counts of 0 and -4 become 1.
TEST_F(SavedGameTest, CorrectionsOfTheSidesCountersAndTimes) {
    std::string text = FixtureBytes("HOPJIG.TMP");
    text = ReplaceLine(text, 0, "-75 -40 35");
    text = ReplaceLine(text, 1, "0 3");
    text = ReplaceLine(text, 2, "0 -4");
    LoadSavedGameText(g, text);
    EXPECT_TRUE(g.match.Resumed);
    EXPECT_EQ(g.clock.TotalTime, 0);
    EXPECT_EQ(g.clock.SideTime[WHITE], 0);
    EXPECT_EQ(g.clock.SideTime[BLACK], 35);
    EXPECT_EQ(g.match.SideToMove, WHITE);
    EXPECT_EQ(g.match.StartingSide, WHITE);
    EXPECT_EQ(g.match.MoveNumber, 1);
    EXPECT_EQ(g.match.RoundNumber, 1);
}

TEST_F(SavedGameTest, BoardSizeIsKeptInRangeAndAShortFileIsNotResumed) {
    // The size line asks for 9 x 2, which is brought to 6 x 4, and the text then ends after three
    // numbers of the board.
    LoadSavedGameText(g, "5 6 7\r\n2 2\r\n9 8\r\n0 0 -1 0 0 0 1 2 2\r\n9 2\r\n 0 0 0");
    EXPECT_FALSE(g.match.Resumed);
    EXPECT_EQ(Rows(g), 6);
    EXPECT_EQ(Cols(g), 4);
    // The goal row follows the corrected 6 rows, not the 9 in the text.
    EXPECT_EQ(g.play.Rules.GoalRow[WHITE], 6);
    // What came before the end stands.
    EXPECT_EQ(g.clock.TotalTime, 5);
    EXPECT_EQ(g.match.SideToMove, BLACK);
    EXPECT_EQ(g.match.MoveNumber, 9);
}

// The size is corrected only when it has been read: a text ending before it leaves 0 x 0 rather
// than raising it to the smallest board.
TEST_F(SavedGameTest, AFileCutBeforeTheSizeLeavesTheSizeOfNoGameYet) {
    g.play.Rules.Rows = 0;  // as the start-up leaves it
    g.play.Rules.Cols = 0;
    LoadSavedGameText(g, "1 2 3\r\n1 5\r\n");
    EXPECT_EQ(Rows(g), 0);
    EXPECT_EQ(Cols(g), 0);
    EXPECT_EQ(g.match.SideToMove, WHITE);
    EXPECT_EQ(g.match.StartingSide, WHITE);  // 5 was read: the side check still applies
}

TEST_F(SavedGameTest, OnlyAWholeFileResumes) {
    const std::string fixture = FixtureBytes("HOPJIG.TMP");
    // The final "\r\n" starts at size - 2, so searching back from size - 3 skips it and finds the
    // line end before; two further on is the start of the last line.
    const std::size_t lastLine = fixture.rfind("\r\n", fixture.size() - 3) + 2;
    // The last cut drops the line end, the trailing blank and the last digit, one character more
    // than the cut that still resumes below.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{40}, fixture.size() / 2,
                            lastLine, fixture.size() - 4}) {
        SCOPED_TRACE(cut);
        // A new game for each cut, so that a flag set by one pass cannot show up in the next.
        SimMachine fresh;
        Game h(fresh.machine);
        LoadSavedGameText(h, fixture.substr(0, cut));
        EXPECT_FALSE(h.match.Resumed);
    }
    // The last number needs neither its trailing blank nor the line end.
    LoadSavedGameText(g, fixture.substr(0, fixture.size() - 3));
    EXPECT_TRUE(g.match.Resumed);
}

TEST_F(SavedGameTest, ABoardWithCodesTheGameNeverWritesIsNotResumed) {
    std::string text = FixtureBytes("HOPJIG.TMP");
    const std::size_t row4 = text.find(" 0  1  1  1  1 ");
    // One number is swapped for another, so the count of numbers stays right and only the value
    // 5000 can cause the refusal.
    text.replace(row4, 15, " 0  1  1 5000 1 ");
    g.clock.TotalTime = 0;
    LoadSavedGameText(g, text);
    EXPECT_FALSE(g.match.Resumed);
    EXPECT_EQ(g.position, Position{});  // the board stays as it was
    EXPECT_EQ(g.clock.TotalTime, 75);   // what came before the board stands
}

TEST_F(SavedGameTest, MissingFileChangesNothing) {
    g.clock.TotalTime = 12;
    LoadSavedGame(g);
    EXPECT_FALSE(g.match.Resumed);
    EXPECT_EQ(g.clock.TotalTime, 12);
}

TEST_F(SavedGameTest, DeleteRemovesTheFileAndToleratesItsAbsence) {
    BuildFixtureGame(g);
    SaveGame(g);
    ASSERT_TRUE(g.m.files.Exists("HOPJIG.TMP"));
    DeleteSavedGame(g.m.files);
    EXPECT_FALSE(g.m.files.Exists("HOPJIG.TMP"));
    // The second call finds no file and must pass quietly.
    DeleteSavedGame(g.m.files);
    EXPECT_FALSE(g.m.files.Exists("HOPJIG.TMP"));
}

}  // namespace
}  // namespace hj
