#include "match/end_of_game.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/game.h"
#include "interaction/board_geometry.h"
#include "interaction/mouse.h"
#include "interaction/number_format.h"
#include "match/quit_now.h"
#include "match/saved_files.h"
#include "match/score_file.h"
#include "match/screen_rows.h"
#include "match/status_lines.h"
#include "platform/waits.h"
#include "rules/counts.h"
#include "rules/random.h"

namespace hj {

namespace {

constexpr int kPromptRow = 21, kMessageRow = 22;
constexpr std::string_view kNextGamePrompt = "PRESS ANY KEY FOR NEXT GAME    ";
constexpr double kNextGameWait_s = 600;
constexpr std::string_view kEndMelody = "MBMLT255L64O3C>C<C>C<C>C<C>C<C";

void RaiseTally(int16_t& count) {
    // A count stays at the largest 16-bit value rather than wrap round.
    if (count < std::numeric_limits<int16_t>::max()) ++count;
}

// Waits until the melody has finished, then discards the keys and clicks
// that came before.
void DrainMusicAndKeys(Machine& m) {
    m.WaitMusic();
    m.FlushKeys();
}

// The countdown to the next game: a key or a click ends it early.
void WaitForNextGame(Game& g, int countdownCol) {
    const Colours& c = g.colours;
    const int countdownFg = g.match.ColorMode ? c.ColRed : c.ColBlack;
    const double t0 = g.m.Timer();
    double remaining = kNextGameWait_s;
    for (;;) {
        const bool keyPressed = g.m.InKey() != kNoKey;
        if (remaining <= 0 || keyPressed) return;
        remaining = kNextGameWait_s - SecondsSince(g.m, t0);
        g.m.screen.Locate(kPromptRow, countdownCol);
        g.m.screen.Color(countdownFg, c.TextColor);
        g.m.screen.Print(FormatField(remaining, 3));
        NormalColour(g);
        MouseStatus(g);
        // A click takes effect on the next pass, after the quit request below has been checked.
        if (g.mouse.MouseButton != 0) remaining = 0;
        if (g.match.QuitRequested) throw QuitNow();
        if (remaining > 0) g.m.Idle();
    }
}

// A count written whole after the blank of its sign position, as the turn line
// writes it (the ordinary print format puts eight digits and more in exponent
// form).
std::string WholeCount(long long count) {
    std::string text(1, ' ');
    text += std::to_string(count);  // appended: GCC 12 warns wrongly about " " + string
    return text;
}

// The game time in whole seconds likewise; a fraction, which only a saved game
// written by hand holds, as the ordinary print format writes it.
std::string TimeInSeconds(double seconds) {
    if (seconds != std::trunc(seconds) || seconds > kCountLimit) return FormatStr(seconds);
    return WholeCount(std::llround(seconds));
}

}  // namespace

std::string ResultMessage(const MatchState& s, const ClockState& clock) {
    std::string text;
    if (s.Winner == 0) {
        text = "DRAW IN ";
    } else {
        text = s.Winner == WHITE ? "WHITE WINS " : "BLACK WINS ";
    }
    text += "GAME NUMBER" + WholeCount(s.GameNumber);
    text += " IN" + WholeCount(s.RoundNumber) + " ROUND";
    if (s.RoundNumber != 1) text += "S";
    text += " (TIME:" + TimeInSeconds(clock.TotalTime) + " SEC)";
    return text;
}

void EndOfGame(Game& g) {
    MatchState& s = g.match;
    const Colours& c = g.colours;
    g.m.SetTrap(Trap::F1, TrapMode::Off);
    s.GameInProgress = false;
    if (s.SoundOn) g.m.speaker.Play(kEndMelody);

    const std::string message = ResultMessage(g.match, g.clock);
    NormalColour(g);
    ClearRow(g.m.screen, kMessageRow);
    g.m.screen.Color(c.TextColor + c.BrightAdd + 16, c.Background);
    if (s.Winner == WHITE || s.Winner == BLACK)
        SideColor(g, s.Winner, SideColourMode::BrightBlinking);
    PrintCentred(g.m.screen, kMessageRow, message);
    Pause(g.m, s.PauseTime);

    const int winner = s.Winner >= 0 && s.Winner <= 2 ? s.Winner : 0;
    RaiseTally(s.MatchTally[winner]);
    WriteTallyLine(g);
    if (s.SoundOn) g.m.speaker.Tone(std::nearbyint(1555 + 300 * RandomDraw(g.play.Random)), 0.2);
    SaveScoreFile(g.m.files, g.match);

    g.m.SetTrap(Trap::F5, TrapMode::Off);
    DeleteSavedGame(g.m.files);
    g.m.SetTrap(Trap::F5, TrapMode::On);
    g.m.SetTrap(Trap::F1, TrapMode::On);

    NormalColour(g);
    ClearRow(g.m.screen, kPromptRow);
    g.m.screen.Color(s.ColorMode ? c.ColBlue : c.ColBlack, c.TextColor);
    PrintCentred(g.m.screen, kPromptRow, kNextGamePrompt);
    const int countdownCol = g.m.screen.CursorCol() - 3;
    DrainMusicAndKeys(g.m);
    WaitForNextGame(g, countdownCol);
}

}  // namespace hj
