#pragma once
// How a PC text cell looks on a terminal: colours, brightness, blink and the
// monochrome display's rules. No terminal library here, so it can be tested.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace hj {

// Terminal colour numbers are the ANSI ones: 0 black, 1 red, 2 green,
// 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white; 8-15 their bright forms.
enum class Palette {
    None,     // no colours: attributes only
    Eight,    // 8 colours, bright foreground as bold
    Sixteen,  // 16 foreground colours
};

struct CellLook {
    int fg = 7, bg = 0;  // terminal colour numbers
    bool bold = false, underline = false, reverse = false, blink = false;
    bool hidden = false;  // shown as a blank
    bool operator==(const CellLook&) const = default;
};

// The terminal colour of a PC colour 0..15.
int TerminalColour(int pcColour, Palette palette);
// The look of an attribute byte; `colour` false gives the monochrome display.
CellLook LookOf(std::uint8_t attr, bool colour, Palette palette);

// Where the 80 x 25 screen stands in a terminal of `lines` by `cols`.
struct Layout {
    bool fits = false;
    int top = 0, left = 0;  // terminal row and column of screen cell (1, 1), from 0
};
Layout LayoutFor(int lines, int cols);
// The frame in the border colour: this many columns and rows beside the screen.
constexpr int kFrameCols = 2;
constexpr int kFrameRows = 1;

// The screen as text with SGR colour codes, one line per row, for the normal
// screen after the program ends.
std::string FinalScreenText(const TextScreen& screen, Palette palette);

// Notice shown while the terminal is too small, broken into lines of `cols`
// characters between words (a size such as "80 x 25" stays whole).
std::vector<std::string> SmallTerminalNotice(int lines, int cols);

}  // namespace hj
