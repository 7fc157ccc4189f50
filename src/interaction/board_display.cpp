/*
 * Paints the board as blocks of three text rows by five columns, and the side panels next to it. A
 * cell code carries the side in its sign and the kind of piece in its size, with a mark added on
 * top. DrawSquare takes these apart, StyleOf turns them into colours and a fill character, and
 * PaintPiece writes the middle line of a piece.
 */
#include "interaction/board_display.h"

#include <string>

#include "game/game.h"
#include "interaction/board_geometry.h"
#include "interaction/number_format.h"

namespace hj {

namespace {

constexpr int kCrossedCode = 1000;  // a square shown crossed out
constexpr std::uint8_t kWhiteFace = 2;
constexpr std::uint8_t kBlackFace = 1;
constexpr std::uint8_t kPieceMark = 240;
constexpr std::uint8_t kLightShade = 176;
constexpr std::uint8_t kMediumShade = 177;
constexpr std::uint8_t kDarkShade = 178;

struct Paint {
    int fg = 0, bg = 0;
};

// The colours and fill character of one square, and the colours of the letter
// a monochrome display draws in the middle of a piece.
struct SquareStyle {
    Paint square;
    Paint letter;
    std::uint8_t fill = ' ';
};

// A colour display fills with GlyphSpace, so the background carries the square's shade and its
// mark, and the foreground shows in the piece figures. A monochrome display tells the squares
// apart by the fill character instead.
SquareStyle StyleOf(const Colours& k, bool colorMode, int v, int r, int c, bool marked) {
    SquareStyle s;
    const bool light = (r + c) % 2 == 0;
    s.square = light ? Paint{k.ColBlack, k.SquareColor} : Paint{k.TextColor, k.ColBlack};
    const bool ordinary = Abs(v) < kCrossedCode;
    if (colorMode) {
        s.fill = static_cast<std::uint8_t>(k.GlyphSpace);
        s.square.fg = k.NeutralColor;
        if (ordinary) {
            if (marked) s.square.bg = k.MarkColor;
            if (v < 0) s.square.fg = k.WhiteColor;
            if (v > 0) s.square.fg = k.BlackColor;
        }
        s.letter = s.square;
    } else {
        s.fill = light ? kMediumShade : static_cast<std::uint8_t>(k.GlyphSpace);
        // Medium shade turns dark and blank turns light, so a marked square still shows which
        // shade it had.
        if (marked) s.fill = s.fill == kMediumShade ? kDarkShade : kLightShade;
        s.letter = Paint{k.TextColor, k.ColBlack};
        if (ordinary) {
            if (v < 0) s.letter.fg = k.TextColor + k.BrightAdd;
            // Foreground 1 shows as underlined text on a monochrome adapter, which sets Black's
            // letter apart from White's bright one.
            if (v > 0) s.letter.fg = k.ColBlue;
        }
    }
    return s;
}

void Put(TextScreen& s, const Paint& paint, const std::string& text) {
    s.Color(paint.fg, paint.bg);
    s.Print(text);
}

// The middle line of a piece: its figure between fill characters.
void PaintPiece(TextScreen& screen, bool colorMode, const SquareStyle& s, int v, int kind) {
    const std::string fill1(1, static_cast<char>(s.fill));
    // Both branches write five characters, 2 + 1 + 2 here and five single ones below, to match the
    // fill lines above and under them.
    if (kind == 1) {
        Put(screen, s.square, fill1 + fill1);
        if (colorMode) {
            const char face = static_cast<char>(v < 0 ? kWhiteFace : kBlackFace);
            Put(screen, s.square, std::string(1, face));
        } else {
            Put(screen, s.letter, "P");
        }
        Put(screen, s.square, fill1 + fill1);
        return;
    }
    const std::string mark(1, static_cast<char>(kPieceMark));
    const std::string letter = kind == 2 ? "R" : "Q";
    Put(screen, s.square, fill1 + mark);
    Put(screen, colorMode ? s.square : s.letter, letter);
    Put(screen, s.square, mark + fill1);
}

}  // namespace

void DrawBoard(Game& g, const Grid& board) {
    for (int r = 1; r <= Rows(g); ++r) {
        for (int c = 1; c <= Cols(g); ++c) DrawSquare(g, board, r, c);
    }
}

int DrawSquare(Game& g, const Grid& board, int r, int c) {
    TextScreen& screen = g.m.screen;
    const int v = board[r][c];
    const int top = FNScrRow(g, FNFlipRow(g, r));
    const int left = FNScrCol(g, c);
    int kind = Abs(v);
    const bool marked = kind >= kMarkedCode && kind < kCrossedCode;
    // The remainder strips the mark and leaves the kind, where 0 is an empty square.
    if (marked) kind %= kMarkedCode;

    const SquareStyle s = StyleOf(g.colours, g.match.ColorMode, v, r, c, marked);
    const std::string fillLine(5, static_cast<char>(s.fill));
    // Codes other than 0 to 3 and the crossed code paint nothing, and the square keeps what was on
    // the screen.
    if (kind >= 0 && kind <= 3) {
        screen.Locate(top, left);
        Put(screen, s.square, fillLine);
        screen.Locate(top + 1, left);
        if (kind == 0) {
            Put(screen, s.square, fillLine);
        } else {
            PaintPiece(screen, g.match.ColorMode, s, v, kind);
        }
        screen.Locate(top + 2, left);
        Put(screen, s.square, fillLine);
    } else if (kind == kCrossedCode) {
        const Paint cross{g.match.ColorMode ? 1 : 0, 7};
        for (int line = 0; line < 3; ++line) {
            screen.Locate(top + line, left);
            Put(screen, cross, "XXXXX");
        }
    }
    NormalColour(g);
    return v;
}

void DrawSidePanels(Game& g) {
    int top = 0, bottom = 0;
    BoardEdges(g, top, bottom);
    // This is column 22, so a field six wide ends at 27 and column 28 stays free before the board
    // at 29.
    const int col = FNScrCol(g, 1) - 7;
    for (int side = WHITE; side <= BLACK; ++side) {
        // With five rows BoardEdges gives 8 and 18. The side at the top gets its score on row 6
        // and its count on 7, the other side its score on 20 and its count on 19, both beside the
        // end rows of the board.
        const bool homeAtTop = FNFlipRow(g, StartRow(g.play.Rules, side)) == 1;
        const int scoreRow = homeAtTop ? top - 2 : bottom + 2;
        const int countRow = homeAtTop ? scoreRow + 1 : scoreRow - 1;
        SideColor(g, side, SideColourMode::Plain);
        g.m.screen.Locate(scoreRow, col);
        g.m.screen.Print(FormatField(g.play.SideScore[side], 6));
        g.m.screen.Locate(countRow, col);
        g.m.screen.Print(FormatField(g.play.PieceCount[side], 6));
    }
    NormalColour(g);
}

}  // namespace hj
