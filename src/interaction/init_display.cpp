/*
 * Sets the colour numbers and the opening settings of a match. The basic hues are chosen by
 * ColorMode, which has to be set beforehand, and the colours for pieces and squares are then
 * derived from them.
 */
#include "interaction/init_display.h"

#include "game/game.h"

namespace hj {

namespace {

// The colour variables as a colour display shows them.
void SetColourValues(Colours& k) {
    k.ColBlack = 0;
    k.ColBlue = 1;
    k.ColGreen = 2;
    k.ColCyan = 3;
    k.ColRed = 4;
    k.ColMagenta = 5;
    k.ColBrown = 6;
    k.Background = 1;
    k.BorderColor = 1;
}

// On a monochrome display every hue but black and blue becomes light grey.
void SetMonochromeValues(Colours& k) {
    k.ColBlack = 0;
    k.ColBlue = 1;
    k.ColGreen = 7;
    k.ColCyan = 7;
    k.ColRed = 7;
    k.ColMagenta = 7;
    k.ColBrown = 7;
    k.Background = 0;
    k.BorderColor = 0;
}

}  // namespace

void InitDisplay(Game& g) {
    Colours& k = g.colours;
    if (g.match.ColorMode) {
        SetColourValues(k);
    } else {
        SetMonochromeValues(k);
    }
    k.TextColor = 7;
    k.BrightAdd = 8;
    // This is 8 + 6 = 14 on a colour display and 8 + 7 = 15 on a monochrome one.
    k.PromptColor = static_cast<float>(k.BrightAdd + k.ColBrown);
    // These are copies, so the hues must be filled in first; on a monochrome display all five come
    // out as 7.
    k.BlackColor = k.ColRed;
    k.WhiteColor = k.TextColor;
    k.NeutralColor = k.ColGreen;
    k.SquareColor = k.ColCyan;
    k.MarkColor = k.ColMagenta;
    k.GlyphSpace = 32;
    k.WhiteHomeAtBottom = false;

    g.match.PlayerTypeName = {"", "KBD", "CMP"};
    g.match.PlayerType[WHITE] = kKeyboardPlayer;
    g.match.PlayerType[BLACK] = kComputerPlayer;
    g.match.PauseTime = 1.0f;
    g.match.Level = 0;
    g.match.StartingSide = static_cast<int16_t>(RandomInt(g, 2));
    g.play.Rules.RuleTwo = false;
    g.play.Rules.RookOption = false;
    g.play.Rules.QueenOption = false;
}

}  // namespace hj
