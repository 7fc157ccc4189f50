// Board placement, square colours and glyphs, message lines and side panels.
#include "interaction/board_display.h"

#include "interaction/board_geometry.h"
#include "interaction/init_display.h"
#include "interaction_fixture.h"

namespace hj {
namespace {

using BoardDisplayTest = InteractionTest;

// The smallest rectangle of cells that differ from the blank screen.
struct Box {
    // The start values lie outside any cell's reach, so the first differing cell sets all four
    // edges. A blank screen leaves top at 99 and bottom at 0.
    int top = 99, bottom = 0, left = 99, right = 0;
};
Box PaintedBox(const TextScreen& screen) {
    Box box;
    for (int r = 1; r <= TextScreen::kRows; ++r) {
        for (int c = 1; c <= TextScreen::kCols; ++c) {
            // A default ScreenCell is what an untouched cell holds, so a cell painted to look the
            // same does not count.
            if (screen.ReadCell(r, c) == ScreenCell{}) continue;
            box.top = std::min(box.top, r);
            box.bottom = std::max(box.bottom, r);
            box.left = std::min(box.left, c);
            box.right = std::max(box.right, c);
        }
    }
    return box;
}

// A square takes 3 rows by 5 columns and the board starts at column 29. Thus 4 x 4 fills rows 8 to
// 19 (12 rows) and columns 29 to 48, and 6 x 8 fills rows 4 to 21 and columns 29 to 68.
TEST_F(BoardDisplayTest, BoardCoversItsRowsAndColumnsInBothOrientations) {
    struct Case {
        int rows, cols, top, bottom, right;
    } cases[] = {{4, 4, 8, 19, 48}, {5, 6, 6, 20, 58}, {6, 8, 4, 21, 68}};
    for (const Case& c : cases) {
        for (bool atBottom : {false, true}) {
            // Each case needs its own blank machine; the remains of a larger board would widen the
            // box of a smaller one.
            SimMachine fresh;
            Game game(fresh.machine);
            game.match.ColorMode = true;
            InitDisplay(game);
            // Set after InitDisplay, so that nothing InitDisplay does to the colours can decide
            // the orientation under test.
            game.colours.WhiteHomeAtBottom = atBottom;
            // The size must be in the rules before NewGame, which receives the same rules to fill
            // the position.
            SetBoardSize(game.play.Rules, c.rows, c.cols);
            NewGame(game.play.Rules, game.position);
            DrawBoard(game, game.position);
            const Box box = PaintedBox(fresh.machine.screen);
            EXPECT_EQ(box.top, c.top) << c.rows << "x" << c.cols << " bottom " << atBottom;
            EXPECT_EQ(box.bottom, c.bottom) << c.rows << "x" << c.cols;
            EXPECT_EQ(box.left, 29);
            EXPECT_EQ(box.right, c.right);
        }
    }
}

TEST_F(BoardDisplayTest, OrientationDecidesWhereWhiteAppears) {
    SetUpGame(4, 4, true, false);
    DrawBoard(g, g.position);
    EXPECT_EQ(Char(SquareRow(1), SquareCol(1)), 2) << "WHITE's face on the top row";
    EXPECT_EQ(Char(SquareRow(4), SquareCol(1)), 1) << "BLACK's face on the bottom row";

    g.colours.WhiteHomeAtBottom = true;
    DrawBoard(g, g.position);
    EXPECT_EQ(Char(SquareRow(1), SquareCol(1)), 1);
    EXPECT_EQ(Char(SquareRow(4), SquareCol(1)), 2);
    // The flip mirrors rows within the board: with four rows, row r goes to 5 - r. It applies here
    // because WHITE's home is now at the bottom.
    EXPECT_EQ(FNFlipRow(g, 1), 4);
    EXPECT_EQ(FNFlipRow(g, 4), 1);
}

TEST_F(BoardDisplayTest, MessageLinesSitAboveAndBelowTheBoard) {
    // Five rows of squares cover screen rows 6 to 20, so the message lines are the rows just
    // outside, 5 and 21. They change sides with the orientation.
    SetUpGame(5, 5);
    int row = 0, col = 0;
    MsgPos(g, WHITE, row, col);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(col, 29);
    MsgPos(g, BLACK, row, col);
    EXPECT_EQ(row, 21);

    g.colours.WhiteHomeAtBottom = true;
    MsgPos(g, WHITE, row, col);
    EXPECT_EQ(row, 21);
    MsgPos(g, BLACK, row, col);
    EXPECT_EQ(row, 5);

    // Information lines grow away from the board.
    InfoPos(g, 1, BLACK);
    // InfoPos is checked by where it leaves the cursor, whereas MsgPos hands back its row and
    // column.
    EXPECT_EQ(Screen().CursorRow(), 5);
    EXPECT_EQ(Screen().CursorCol(), 29);
    InfoPos(g, 3, BLACK);
    EXPECT_EQ(Screen().CursorRow(), 9);
    EXPECT_EQ(Screen().CursorCol(), 1);
    InfoPos(g, 2, WHITE);
    EXPECT_EQ(Screen().CursorRow(), 18);
    EXPECT_EQ(Screen().CursorCol(), 12);

    int top = 0, bottom = 0;
    BoardEdges(g, top, bottom);
    EXPECT_EQ(top, 8);
    EXPECT_EQ(bottom, 18);
}

// One square painted from a given code, read back at its three lines.
struct Painted {
    // Holds the square's three lines of five characters. Colours are sampled at two points because
    // a piece can have other colours than the fill around it.
    std::string lines[3];
    int middleFg = 0, middleBg = 0;  // of the middle character
    int edgeFg = 0, edgeBg = 0;      // of the top-left character
};

class SquareTest : public InteractionTest {
  protected:
    // Draws one square on an otherwise empty board and reads it back through the same row flip and
    // screen mapping that place it. SetUpGame must have run first, as both depend on the game's
    // state. DrawSquare must return the code it found, even for codes that paint nothing.
    Painted Paint(int code, int r, int c) {
        Grid board{};
        board[r][c] = static_cast<Cell>(code);
        EXPECT_EQ(DrawSquare(g, board, r, c), code);
        const int top = FNScrRow(g, FNFlipRow(g, r));
        const int left = FNScrCol(g, c);
        Painted p;
        for (int line = 0; line < 3; ++line) p.lines[line] = Text(top + line, left, 5);
        p.middleFg = Fg(top + 1, left + 2);
        p.middleBg = Bg(top + 1, left + 2);
        p.edgeFg = Fg(top, left);
        p.edgeBg = Bg(top, left);
        return p;
    }
};

// Takes int codes so that values above 127, such as 240, can be listed without a narrowing error
// where char is signed.
std::string Chars(std::initializer_list<int> codes) {
    std::string s;
    for (int code : codes) s += static_cast<char>(code);
    return s;
}

TEST_F(SquareTest, ColourModeGlyphsAndColours) {
    SetUpGame(4, 4, true);
    const Colours& k = g.colours;
    // (1, 1) is a light square, (1, 2) a dark one.
    Painted p = Paint(-1, 1, 1);
    // The sign of a code gives the side, negative for WHITE and positive for BLACK. Kind 1 is
    // drawn as a face, character 2 for WHITE and 1 for BLACK.
    EXPECT_EQ(p.lines[1], Chars({' ', ' ', 2, ' ', ' '}));
    EXPECT_EQ(p.middleFg, k.WhiteColor);
    EXPECT_EQ(p.middleBg, k.SquareColor);
    EXPECT_EQ(p.lines[0], "     ");

    // 100 added to the size of a code marks the square: -101 is WHITE's kind 1 on a marked square,
    // and only the background changes from the unmarked one.
    p = Paint(-101, 1, 1);
    EXPECT_EQ(p.lines[1], Chars({' ', ' ', 2, ' ', ' '}));
    EXPECT_EQ(p.middleFg, k.WhiteColor);
    EXPECT_EQ(p.middleBg, k.MarkColor);

    p = Paint(100, 1, 1);
    EXPECT_EQ(p.lines[1], "     ");
    EXPECT_EQ(p.middleBg, k.MarkColor);
    EXPECT_EQ(p.middleFg, k.BlackColor) << "a positive code takes BLACK's colour";

    p = Paint(1, 1, 2);
    EXPECT_EQ(p.lines[1], Chars({' ', ' ', 1, ' ', ' '}));
    EXPECT_EQ(p.middleFg, k.BlackColor);
    EXPECT_EQ(p.middleBg, k.ColBlack);

    p = Paint(0, 1, 2);
    EXPECT_EQ(p.edgeFg, k.NeutralColor);
    EXPECT_EQ(p.edgeBg, k.ColBlack);

    // Kinds 2 and 3 show the letters R and Q between two characters 240, in the colour of their
    // side.
    p = Paint(2, 1, 1);
    EXPECT_EQ(p.lines[1], Chars({' ', 240, 'R', 240, ' '}));
    EXPECT_EQ(p.middleFg, k.BlackColor);
    p = Paint(-3, 1, 2);
    EXPECT_EQ(p.lines[1], Chars({' ', 240, 'Q', 240, ' '}));
    EXPECT_EQ(p.middleFg, k.WhiteColor);

    // Afterwards the current colour is the normal text colour.
    EXPECT_EQ(Screen().Fg(), k.TextColor);
    EXPECT_EQ(Screen().Bg(), k.Background);
}

// Without colours the fill character tells the squares apart: 177 for an empty light square,
// spaces for a dark one, and 178 or 176 for the marked ones tried here.
TEST_F(SquareTest, MonochromeFillsAndLetters) {
    SetUpGame(4, 4, false);
    const std::string shade(5, static_cast<char>(177));
    Painted p = Paint(0, 1, 1);
    EXPECT_EQ(p.lines[0], shade);
    EXPECT_EQ(p.lines[1], shade);
    EXPECT_EQ(p.edgeFg, 0);
    EXPECT_EQ(p.edgeBg, 7);

    EXPECT_EQ(Paint(100, 1, 1).lines[1], std::string(5, static_cast<char>(178)));
    EXPECT_EQ(Paint(-100, 1, 2).lines[1], std::string(5, static_cast<char>(176)));
    EXPECT_EQ(Paint(0, 1, 2).lines[1], "     ");

    // Kind 1 is the letter P here, not a face. Its cell is drawn on black while the fill around it
    // keeps 0 on 7, so middle and edge are checked apart.
    p = Paint(-1, 1, 1);
    EXPECT_EQ(p.lines[1], Chars({177, 177, 'P', 177, 177}));
    EXPECT_EQ(p.middleFg, 15) << "WHITE's letter in bright white";
    EXPECT_EQ(p.middleBg, 0);
    EXPECT_EQ(p.edgeFg, 0);
    EXPECT_EQ(p.edgeBg, 7);

    p = Paint(2, 1, 2);
    EXPECT_EQ(p.lines[1], Chars({' ', 240, 'R', 240, ' '}));
    EXPECT_EQ(p.middleFg, 1) << "BLACK's letter in blue";
    // The character 240 stands one column left of the letter, hence the + 1 where the letter is at
    // + 2.
    EXPECT_EQ(Fg(FNScrRow(g, 1) + 1, FNScrCol(g, 2) + 1), 7) << "the marks in the square colour";

    p = Paint(103, 1, 1);
    // 103 is kind 3 plus the mark of 100, so the marked fill 178 surrounds the Q and its two side
    // characters.
    EXPECT_EQ(p.lines[1], Chars({178, 240, 'Q', 240, 178}));
}

TEST_F(SquareTest, CrossedSquaresAndUnknownCodes) {
    for (bool colour : {true, false}) {
        SetUpGame(4, 4, colour);
        for (int r : {1, 2}) {
            // 1000 crosses out the whole square, all three lines, with no fill or glyph showing.
            const Painted p = Paint(1000, r, 1);
            for (const std::string& line : p.lines) EXPECT_EQ(line, "XXXXX");
            EXPECT_EQ(p.middleFg, colour ? 1 : 0);
            EXPECT_EQ(p.middleBg, 7);
        }
    }
    // Codes beyond 1000 and unknown kinds leave the square as it was.
    SetUpGame(4, 4, true);
    // Gives the square a known look first. The codes below must leave it so: 104 is a mark plus
    // the unknown kind 4, and not even its mark colour may appear.
    Paint(0, 1, 1);
    for (int code : {1001, -1005, 4, 104}) {
        const Painted p = Paint(code, 1, 1);
        EXPECT_EQ(p.lines[1], "     ") << code;
        EXPECT_EQ(p.middleBg, g.colours.SquareColor) << code;
    }
}

TEST_F(BoardDisplayTest, InitDisplaySetsColourAndMonochromeValues) {
    SetUpGame(4, 4, true);
    // A reference, so after the second SetUpGame below the same name reads the monochrome values.
    const Colours& k = g.colours;
    EXPECT_EQ(k.PromptColor, 14.0f);
    EXPECT_EQ(k.BlackColor, 4);
    EXPECT_EQ(k.WhiteColor, 7);
    EXPECT_EQ(k.NeutralColor, 2);
    EXPECT_EQ(k.SquareColor, 3);
    EXPECT_EQ(k.MarkColor, 5);
    EXPECT_EQ(k.Background, 1);
    EXPECT_EQ(k.BorderColor, 1);
    EXPECT_EQ(g.match.PlayerType[WHITE], kKeyboardPlayer);
    EXPECT_EQ(g.match.PlayerType[BLACK], kComputerPlayer);
    EXPECT_EQ(g.match.PauseTime, 1.0f);
    EXPECT_EQ(g.match.Level, 0);
    // Either side may start, so only membership can be tested.
    EXPECT_TRUE(g.match.StartingSide == WHITE || g.match.StartingSide == BLACK);

    SetUpGame(4, 4, false);
    EXPECT_EQ(k.PromptColor, 15.0f);
    EXPECT_EQ(k.ColGreen, 7);
    EXPECT_EQ(k.ColBrown, 7);
    EXPECT_EQ(k.BlackColor, 7);
    EXPECT_EQ(k.WhiteColor, 7);
    EXPECT_EQ(k.SquareColor, 7);
    EXPECT_EQ(k.MarkColor, 7);
    EXPECT_EQ(k.Background, 0);
    EXPECT_EQ(k.BorderColor, 0);
    // Blue stays 1 while green and brown fall back to 7.
    EXPECT_EQ(k.ColBlue, 1);
}

TEST_F(BoardDisplayTest, SidePanelsBesideTheHomeRows) {
    SetUpGame(4, 4, true);
    // Index 1 is WHITE and index 2 is BLACK; index 0 is not a side.
    g.play.SideScore = {0, 120, -35};
    g.play.PieceCount = {0, 4, 3};
    DrawSidePanels(g);
    // WHITE's home row is at the top: score on row 8, count below it.
    EXPECT_EQ(Text(8, 22, 6), "   120");
    EXPECT_EQ(Text(9, 22, 6), "     4");
    EXPECT_EQ(Fg(8, 22), g.colours.WhiteColor);
    EXPECT_EQ(Text(19, 22, 6), "   -35");
    EXPECT_EQ(Text(18, 22, 6), "     3");
    EXPECT_EQ(Fg(19, 27), g.colours.BlackColor);

    g.colours.WhiteHomeAtBottom = true;
    DrawSidePanels(g);
    // The same cells are written again with the sides exchanged. The fixed width of six lets a
    // shorter number cover the old one completely.
    EXPECT_EQ(Text(8, 22, 6), "   -35");
    EXPECT_EQ(Text(9, 22, 6), "     3");
    EXPECT_EQ(Text(19, 22, 6), "   120");
    EXPECT_EQ(Text(18, 22, 6), "     4");
}

}  // namespace
}  // namespace hj
