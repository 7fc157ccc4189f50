/*
 * Draws the text around the board from the match state, rules and colours in Game. DrawFrame
 * clears the screen and writes the standing parts, and each Write function can also refresh its
 * own part alone, since it places the cursor and sets its colours itself and leaves the normal
 * colour behind. The turn line, header and notice line are not part of DrawFrame and have to be
 * written after it, because its Cls wipes them.
 */
#include "match/status_lines.h"

#include <string>
#include <string_view>

#include "game/game.h"
#include "interaction/board_geometry.h"
#include "interaction/mouse.h"
#include "interaction/number_format.h"
#include "match/screen_rows.h"

namespace hj {

namespace {

constexpr int kTurnRow = 1;
// The longest header, "HOPJIG TWO-C", has 12 characters and fills columns 69 to 80 exactly.
constexpr int kHeaderCol = 69;
constexpr int kNoticeRow = 2;
constexpr int kPauseRow = 23, kPauseCol = 77;
constexpr int kTallyRow = 24;
// A mark takes four columns, three for the key label and one for the face: 45 to 48 and 50 to 53,
// just short of the player labels at 55.
constexpr int kWhiteMarkCol = 45, kBlackMarkCol = 50;
constexpr int kPlayerCol = 55;
constexpr int kKeyRow = 25;
constexpr int kSoundCol = 9, kPlayerKeysCol = 18, kHelpCol = 36, kLevelCol = 46;
// Code page 437 faces: WHITE's pieces are the filled one, BLACK's the outlined one.
constexpr char kFilledFace = 2, kOutlinedFace = 1;

// The label of a player type; a type the program does not know shows nothing.
const std::string& TypeName(const MatchState& s, int type) {
    // An unknown type becomes entry 0 before the lookup, so a stray value cannot index outside the
    // names.
    return s.PlayerTypeName[type == kKeyboardPlayer || type == kComputerPlayer ? type : 0];
}

// One side's tally on row 24: "  WHITE:####". A count of five digits takes
// one of the blanks before the name, so the segment keeps its 12 columns and
// never reaches the colour marks after it.
std::string TallySegment(std::string_view name, int count) {
    constexpr std::size_t kSegmentWidth = 12;
    std::string text = std::string(name) + ":" + FormatCount(count, 4);
    // The test must come first: the subtraction is unsigned and would wrap to a huge count for a
    // text longer than 12.
    if (text.size() < kSegmentWidth) text.insert(0, kSegmentWidth - text.size(), ' ');
    return text;
}

void WriteKeyRow(Game& g) {
    NormalColour(g);
    g.m.screen.Locate(kKeyRow, 1);
    g.m.screen.Print("F1=QUIT ");
    WriteSoundLabel(g);
    g.m.screen.Locate(kKeyRow, kPlayerKeysCol);
    g.m.screen.Print("F3/F4=WHITE/BLACK");
    g.m.screen.Locate(kKeyRow, kHelpCol);
    g.m.screen.Print("  F5=HELP  ");
}

}  // namespace

void DrawFrame(Game& g) {
    Colours& c = g.colours;
    // The pointer is not shown again here; that is left to the callers.
    MouseHide(g.m.mouse, g.mouse);
    g.m.screen.Color(c.TextColor, c.Background, c.BorderColor);
    g.m.screen.Cls();
    // The key row has to precede the level label: its help text fills columns 36 to 46, and the
    // last blank would wipe out the label's first character at 46.
    WriteKeyRow(g);
    WritePlayerLabel(g);
    WritePauseTime(g);
    WriteLevelLabel(g);
    if (g.match.ColorMode) {
        WriteColourMark(g, WHITE);
        WriteColourMark(g, BLACK);
    } else {
        // Monochrome gets no colour marks, and its fixed colours are set before WriteTallyLine
        // prints in them.
        c.BlackColor = c.ColRed;
        c.WhiteColor = c.ColCyan;
        c.NeutralColor = c.ColGreen;
        c.MarkColor = c.ColMagenta;
    }
    WriteTallyLine(g);
    NormalColour(g);
}

void WriteTurnLine(Game& g) {
    const MatchState& s = g.match;
    NormalColour(g);
    g.m.screen.Locate(kTurnRow, 1);
    g.m.screen.Print("GAME:" + FormatCount(s.GameNumber, 5) +
                     "  ROUND:" + FormatCount(s.RoundNumber, 5) +
                     "  MOVE:" + FormatCount(s.MoveNumber, 5) + "  PLAYER: ");
    g.m.screen.Color(g.colours.OfSide(s.SideToMove), g.colours.Background);
    // Both names have five letters, so the new one covers the old without clearing the row.
    g.m.screen.Print(s.SideToMove == WHITE ? "WHITE" : "BLACK");
    NormalColour(g);
}

void WriteHeader(Game& g) {
    const RuleState& rules = g.play.Rules;
    NormalColour(g);
    g.m.screen.Locate(kTurnRow, kHeaderCol);
    g.m.screen.Print(rules.RuleTwo ? "HOPJIG TWO" : "HOPJIG ONE");
    if (rules.CaptureOption) g.m.screen.Print("-C");
}

void WriteNoticeLine(Game& g) {
    NormalColour(g);
    // Cleared first, as a short title would leave the ends of a longer one standing.
    ClearRow(g.m.screen, kNoticeRow);
    // Black on the background: seen in colour mode only.
    g.m.screen.Color(g.colours.ColBlack, g.colours.Background);
    PrintCentred(g.m.screen, kNoticeRow, g.titleLine.empty() ? std::string("HOPJIG") : g.titleLine);
    NormalColour(g);
}

void WriteTallyLine(Game& g) {
    const Colours& c = g.colours;
    const auto& tally = g.match.MatchTally;
    g.m.screen.Locate(kTallyRow, 1);
    g.m.screen.Color(c.ColMagenta, c.Background);
    g.m.screen.Print("MATCHES: ");
    g.m.screen.Color(c.NeutralColor, c.Background);
    g.m.screen.Print("TIE:" + FormatField(tally[0], 6));
    g.m.screen.Color(c.WhiteColor, c.Background);
    // The side constants index the tally directly; entry 0 holds the ties, just as TurnLoop sets
    // Winner to 0 for a draw.
    g.m.screen.Print(TallySegment("WHITE", tally[WHITE]));
    g.m.screen.Color(c.BlackColor, c.Background);
    g.m.screen.Print(TallySegment("BLACK", tally[BLACK]));
    NormalColour(g);
}

void WriteLevelLabel(Game& g) {
    // Raises the stored level itself, not just the number shown.
    if (g.match.Level < 1) g.match.Level = 1;
    NormalColour(g);
    g.m.screen.Locate(kKeyRow, kLevelCol);
    g.m.screen.Print("F7/F8=LEVEL (" + FormatField(g.match.Level, 1) + ")");
}

void WritePlayerLabel(Game& g) {
    const MatchState& s = g.match;
    g.m.screen.Locate(kTallyRow, kPlayerCol);
    g.m.screen.Color(g.colours.WhiteColor, g.colours.Background);
    g.m.screen.Print("F3:WHITE=" + TypeName(s, s.PlayerType[WHITE]));
    g.m.screen.Color(g.colours.BlackColor, g.colours.Background);
    g.m.screen.Print(" F4:BLACK=" + TypeName(s, s.PlayerType[BLACK]));
    NormalColour(g);
}

void WriteSoundLabel(Game& g) {
    NormalColour(g);
    g.m.screen.Locate(kKeyRow, kSoundCol);
    // The blank after MUTE pads it to the eight characters of the other label, so switching leaves
    // no stray letter.
    g.m.screen.Print(g.match.SoundOn ? "F2=MUTE " : "F2=SOUND");
}

void WritePauseTime(Game& g) {
    NormalColour(g);
    g.m.screen.Locate(kPauseRow, kPauseCol);
    g.m.screen.Print(FormatUsing("#.#", g.match.PauseTime));
}

void WriteColourMark(Game& g, int side) {
    const Colours& c = g.colours;
    NormalColour(g);
    g.m.screen.Locate(kTallyRow, side == WHITE ? kWhiteMarkCol : kBlackMarkCol);
    g.m.screen.Print(side == WHITE ? "F6=" : "F9=");
    const int colour = g.colours.OfSide(side);
    // A face in the background's own colour would vanish: show it on black.
    g.m.screen.Color(colour, colour == c.Background ? c.ColBlack : c.Background);
    g.m.screen.PrintChar(side == WHITE ? kFilledFace : kOutlinedFace);
    NormalColour(g);
}

}  // namespace hj
