#pragma once
// A game on the simulated machine with the display set up and a board on the
// screen, for the tests of the computer's turn and its thinking display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "computer/side_stats.h"
#include "game/game.h"
#include "interaction/board_display.h"
#include "interaction/board_geometry.h"
#include "interaction/init_display.h"
#include "interaction/mouse.h"
#include "platform/sim/screen_text.h"
#include "platform/sim/sim_machine.h"
#include "rules/history.h"
#include "rules/new_game.h"

namespace hj {

class ComputerTest : public ::testing::Test {
  protected:
    explicit ComputerTest(SimOptions options = {}) : sim("", options) {
        // One search thread: the same moves at every run.
        setenv("HOPJIG_THREADS", "1", 1);
        sim.backend.SetPresentHook([this](const TextScreen& screen, const MouseDriver&) {
            Presented shot{sim.backend.VirtualTime(), {}};
            for (int row = 1; row <= TextScreen::kRows; ++row) {
                shot.rows.push_back(RowText(screen, row));
            }
            presented.push_back(std::move(shot));
        });
    }

    // A new rule-ONE (or TWO) game of `rows` x `cols`, `side` to move and
    // played by the computer at `level`, the board drawn.
    void SetUpGame(int rows, int cols, int side = WHITE, int level = 1, bool ruleTwo = false) {
        MouseInit(g);
        InitDisplay(g);
        Screen().Color(g.colours.TextColor, g.colours.Background);
        Screen().Cls();
        RuleState& rules = g.play.Rules;
        SetBoardSize(rules, rows, cols);
        rules.RuleTwo = ruleTwo;
        rules.PlainPieces = true;
        NewGame(rules, g.position);
        g.match.SideToMove = static_cast<int16_t>(side);
        g.match.PlayerType = {0, kComputerPlayer, kComputerPlayer};
        g.match.Level = static_cast<int16_t>(level);
        g.match.PauseTime = 0.1f;
        g.match.RoundNumber = 1;
        ClearHistory(g.play.History);
        Refresh();
    }

    // Replaces the pieces: one string per board row from row 1, 'W' and 'B'
    // for the sides' pieces, anything else empty.
    void Place(std::initializer_list<std::string> rows) {
        const RuleState& rules = g.play.Rules;
        for (int r = 1; r <= rules.Rows; ++r) {
            for (int c = 1; c <= rules.Cols; ++c) g.position[r][c] = 0;
        }
        int r = 1;
        for (const std::string& text : rows) {
            for (int c = 1; c <= static_cast<int>(text.size()); ++c) {
                if (text[c - 1] == 'W')
                    g.position[r][c] = PieceCode(rules, -1, rules.PieceKind, r, c);
                if (text[c - 1] == 'B')
                    g.position[r][c] = PieceCode(rules, +1, rules.PieceKind, r, c);
            }
            ++r;
        }
        Refresh();
    }

    // The side figures and the board, as the turn loop leaves them.
    void Refresh() {
        UpdateSideStats(g.play, g.position, g.match.SideToMove);
        DrawBoard(g, g.position);
    }

    int MsgRow(int side) {
        int row = 0, col = 0;
        MsgPos(g, side, row, col);
        return row;
    }

    TextScreen& Screen() { return sim.machine.screen; }
    std::string Row(int row) { return RowText(Screen(), row); }
    std::string Text(int row, int col, int length) { return RowText(Screen(), row, col, length); }
    int Fg(int row, int col) { return CellFg(Screen(), row, col); }
    double Now() { return sim.backend.VirtualTime(); }

    // The virtual time of the first presented screen with `text` on it, or -1.
    double FirstSeen(const std::string& text) const {
        for (const Presented& shot : presented) {
            for (const std::string& row : shot.rows) {
                if (row.find(text) != std::string::npos) return shot.time;
            }
        }
        return -1;
    }
    bool Seen(const std::string& text) const { return FirstSeen(text) >= 0; }
    // The virtual time `text` was first presented at (row, col), or -1.
    double FirstSeenAt(int row, int col, const std::string& text) const {
        for (const Presented& shot : presented) {
            if (shot.rows[row - 1].compare(col - 1, text.size(), text) == 0) return shot.time;
        }
        return -1;
    }
    // Whether `text` was ever presented on screen row `row`.
    bool SeenOn(int row, const std::string& text) const {
        for (const Presented& shot : presented) {
            if (shot.rows[row - 1].find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<double> TonesHz() const {
        std::vector<double> hz;
        for (const Note& note : sim.backend.Tones()) hz.push_back(note.frequency_hz);
        return hz;
    }

    struct Presented {
        double time;
        std::vector<std::string> rows;
    };
    std::vector<Presented> presented;
    SimMachine sim;
    Game g{sim.machine};
};

// The same with a clock that moves on 1 ms at every look, so that a search of
// a few thousand keyboard checks spans a good part of a virtual second: keys
// can be typed into it and the screen is presented while it runs.
class SlowClockTest : public ComputerTest {
  protected:
    SlowClockTest() : ComputerTest(SlowClock()) {}
    static SimOptions SlowClock() {
        SimOptions options;
        options.stepPerClockRead_s = 1e-3;
        return options;
    }
};

}  // namespace hj
