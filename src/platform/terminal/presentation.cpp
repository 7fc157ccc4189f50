/*
 * Translates PC attribute bytes into terminal looks, and a whole screen into text with escape
 * codes. LookOf decodes an attribute and maps its colours through TerminalColour; FinalScreenText
 * asks it for each cell and lets AppendSgr write a code where the look changes. The layout and the
 * notice are worked out separately, from the terminal's size alone.
 */
#include "platform/terminal/presentation.h"

#include "platform/attribute.h"
#include "platform/cp437.h"

namespace hj {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in
// terminal colour numbers.
constexpr int kTerminalOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The leading 0 clears the previous look, so nothing has to be switched off singly. Foreground 12
// on background 4 gives "0;94;44".
void AppendSgr(std::string& out, const CellLook& look, Palette palette) {
    out += "\033[0";
    if (palette != Palette::None) {
        out += ';';
        out += std::to_string(look.fg >= 8 ? 90 + look.fg - 8 : 30 + look.fg);
        out += ';';
        out += std::to_string(40 + (look.bg & 7));
    }
    if (look.bold) out += ";1";
    if (look.underline) out += ";4";
    if (look.blink) out += ";5";
    if (look.reverse) out += ";7";
    out += "m";
}

}  // namespace

int TerminalColour(int pcColour, Palette palette) {
    const int base = kTerminalOfPc[pcColour & 7];
    // PC colour 12 maps through its low three bits to 1, then to 9 with sixteen colours. Other
    // palettes lose the brightness here, and LookOf makes up for it with bold.
    return (pcColour & 8) && palette == Palette::Sixteen ? base + 8 : base;
}

CellLook LookOf(std::uint8_t attr, bool colour, Palette palette) {
    const Attribute a = DecodeAttribute(attr);
    CellLook look;
    look.blink = a.blink;
    // Without a palette even a colour screen takes the monochrome path below, since AppendSgr then
    // writes no colours and only attributes can tell cells apart.
    if (colour && palette != Palette::None) {
        look.fg = TerminalColour(a.fg, palette);
        look.bg = TerminalColour(a.bg, palette);
        look.bold = (a.fg & 8) && palette == Palette::Eight;
        return look;
    }
    // The monochrome display: grey on black in two brightnesses (bold where the
    // terminal has no bright grey), reverse video, or nothing.
    const MonochromeLook mono = MonochromeLookOf(attr);
    look.hidden = mono.hidden;
    look.reverse = mono.reverse;
    look.underline = mono.underline;
    look.fg = TerminalColour(mono.bright ? 15 : 7, palette);
    look.bold = mono.bright && palette != Palette::Sixteen;
    return look;
}

Layout LayoutFor(int lines, int cols) {
    Layout layout;
    // The frame is not counted, so exactly 80 x 25 fits with no room for it. With 30 lines and 100
    // columns the screen starts at row 2, column 10; an odd spare line falls below.
    layout.fits = lines >= TextScreen::kRows && cols >= TextScreen::kCols;
    if (layout.fits) {
        layout.top = (lines - TextScreen::kRows) / 2;
        layout.left = (cols - TextScreen::kCols) / 2;
    }
    return layout;
}

std::string FinalScreenText(const TextScreen& screen, Palette palette) {
    const bool colour = screen.ColourBurst();
    std::string out;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        CellLook last;
        bool first = true;
        for (int col = 1; col <= TextScreen::kCols; ++col) {
            const ScreenCell cell = screen.ReadCell(row, col);
            const CellLook look = LookOf(cell.attr, colour, palette);
            // The first cell of a row needs its code even if it equals the default look, because
            // the previous row ended with a reset.
            if (first || !(look == last)) AppendSgr(out, look, palette);
            first = false;
            last = look;
            // AppendSgr has no code for hidden, so the character itself is replaced by a blank.
            AppendUtf8(out, look.hidden ? U' ' : Cp437ToUnicode(cell.ch));
        }
        // Resetting before the line break keeps the last cell's background from running on past
        // the row.
        out += "\033[0m\n";
    }
    return out;
}

std::vector<std::string> SmallTerminalNotice(int lines, int cols) {
    const std::string size = std::to_string(cols) + " x " + std::to_string(lines) + ".";
    const std::vector<std::string> words = {"HOPJIG", "needs", "a",    "terminal", "of", "80 x 25",
                                            "or",     "more;", "this", "one",      "is", size};
    // One empty line to start with, so that back() is valid for the first word.
    std::vector<std::string> out(1);
    for (const std::string& word : words) {
        std::string& line = out.back();
        if (line.empty()) {
            line = word;
        } else if (static_cast<int>(line.size() + 1 + word.size()) <= cols) {
            line += ' ' + word;
        } else {
            // At 12 columns "HOPJIG needs" just fits and "a" starts a new line. A word longer than
            // `cols` stands uncut on its own line.
            out.push_back(word);
        }
    }
    return out;
}

}  // namespace hj
