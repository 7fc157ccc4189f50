// "HOPJIG.SET": player types, PauseTime, level, board orientation, colours.
#include "match/settings_file.h"

#include <algorithm>

#include "computer/search_state.h"
#include "game/game.h"
#include "rules/number_layout.h"

namespace hj {

namespace {

// Who plays a side when nothing else says so: WHITE the keyboard, BLACK the computer.
int16_t InitialPlayerType(int side) {
    return side == WHITE ? kKeyboardPlayer : kComputerPlayer;
}

// Reads the four colours of line 3 as far as they go; returns how many were read.
int ReadColours(NumberReader& in, Colours& c) {
    int count = 0;
    for (int16_t* colour : {&c.WhiteColor, &c.BlackColor, &c.NeutralColor, &c.SquareColor}) {
        int16_t value = 0;
        if (!in.ReadInteger(value)) break;
        *colour = value;
        ++count;
    }
    return count;
}

}  // namespace

void ColourCheck(Colours& c, bool colorMode) {
    if (!colorMode) {
        c.WhiteColor = c.ColCyan;
        c.BlackColor = c.ColRed;
        c.NeutralColor = c.ColGreen;
        c.SquareColor = c.TextColor;
        c.MarkColor = c.ColMagenta;
        return;
    }
    if (!Colours::IsSideColour(c.BlackColor)) c.BlackColor = c.ColRed;
    if (!Colours::IsSideColour(c.WhiteColor)) c.WhiteColor = c.ColCyan;
    if (!Colours::IsSideColour(c.NeutralColor)) c.NeutralColor = c.ColGreen;
    if (c.SquareColor != c.ColCyan && c.SquareColor != c.TextColor) c.SquareColor = c.TextColor;
    if (c.SquareColor == c.WhiteColor) {
        c.SquareColor = c.SquareColor == c.TextColor ? c.ColCyan : c.TextColor;
    }
}

std::string WriteSettings(const MatchState& m, Colours& colours) {
    std::string text = ItemLine()
                           .Add(FormatInteger(m.PlayerType[WHITE]))
                           .Add(FormatInteger(m.PlayerType[BLACK]))
                           .Add(FormatSingle(m.PauseTime))
                           .Add(FormatInteger(m.Level))
                           .Text();
    text += ItemLine().Add(FormatFlag(colours.WhiteHomeAtBottom)).Text();
    ColourCheck(colours, m.ColorMode);
    const Colours& c = colours;
    text += ItemLine()
                .Add(FormatInteger(c.WhiteColor))
                .Add(FormatInteger(c.BlackColor))
                .Add(FormatInteger(c.NeutralColor))
                .Add(FormatInteger(c.SquareColor))
                .Text();
    return text;
}

// Each value is checked as soon as it is read, so that a file that ends early
// never leaves a value outside its range.
void ReadSettings(MatchState& m, Colours& colours, std::string_view text) {
    NumberReader in(text);
    for (int side = WHITE; side <= BLACK; ++side) {
        int16_t type = 0;
        if (!in.ReadInteger(type)) return;
        m.PlayerType[side] =
            type == kKeyboardPlayer || type == kComputerPlayer ? type : InitialPlayerType(side);
    }
    float pauseTime = 0;
    if (!in.ReadSingle(pauseTime)) return;
    m.PauseTime = std::clamp(pauseTime, kMinPauseTime, kMaxPauseTime);
    int16_t level = 0;
    if (!in.ReadInteger(level)) return;
    m.Level = std::clamp<int16_t>(level, 1, kMaxLevel);
    bool whiteHomeAtBottom = false;
    if (!in.ReadFlag(whiteHomeAtBottom)) return;
    colours.WhiteHomeAtBottom = whiteHomeAtBottom;
    // The colour check also follows a line 3 that ends early, so that no colour
    // read from the file stays outside its range.
    if (ReadColours(in, colours) > 0) ColourCheck(colours, m.ColorMode);
}

void LoadSettings(Game& g) {
    if (const auto text = g.m.files.Read(kSettingsFile)) ReadSettings(g.match, g.colours, *text);
}

void SaveSettings(Game& g) {
    g.m.files.Write(kSettingsFile, WriteSettings(g.match, g.colours));
}

}  // namespace hj
