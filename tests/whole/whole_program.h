#pragma once
// The whole program on the simulated machine: a Game on a scripted sim
// machine with a scratch data folder. A test scripts keys and clicks at
// virtual times, runs the match (or a part of it) until the script is used up,
// and then reads the screen, the notes played and the files written.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/sim/sim_machine.h"
#include "rules/board.h"

namespace hj::whole {

struct Options {
    std::string commandLine;
    bool colour = true;
    bool sound = false;
    bool mouse = true;
    // WHITE or BLACK: the random seed is chosen so that this side opens the
    // first game; 0 leaves the seed as given.
    int firstMover = WHITE;
    uint64_t seed = 1;
    // Idling this long after the last scripted input ends the run.
    double idleLimit_s = 30;
    // The computer's search threads (HOPJIG_THREADS): one, so that every run
    // of a script plays the same moves.
    int searchThreads = 1;
};

// How a run ended.
enum class End {
    Returned,      // the match or the part returned (QUIT, shut-down done)
    ScriptUsedUp,  // the program kept waiting after the last scripted input
    Terminated,    // a scripted signal ended the program
};

// One move in the numbering the player types: displayed row, then column.
struct Typed {
    int fromRow, fromCol, toRow, toCol;
};

class WholeProgram {
  public:
    explicit WholeProgram(Options options = {});
    WholeProgram(const WholeProgram&) = delete;
    WholeProgram& operator=(const WholeProgram&) = delete;

    Game& game() { return *game_; }
    const Game& game() const { return *game_; }
    SimBackend& sim() { return sim_->backend; }
    Machine& machine() { return sim_->machine; }
    TextScreen& screen() { return sim_->machine.screen; }
    const TextScreen& screen() const { return sim_->machine.screen; }

    // The script. Each input goes at the script time, which then moves on by
    // `gap_s`; keys typed long enough apart reach each prompt after it has
    // discarded keys typed ahead.
    double gap_s = 1.0;
    double Time() const { return time_; }
    WholeProgram& At(double time_s);
    WholeProgram& Wait(double seconds);
    WholeProgram& Key(int key);
    WholeProgram& Type(std::string_view text);
    WholeProgram& Click(int row, int col);
    WholeProgram& Terminate();
    // The answers to the questions of a first game: rows, columns, then
    // "Y"/"N" for each rule question asked, the draw-offer answer and the level.
    WholeProgram& Answer(int rows, int cols, std::string_view ruleAnswers, char drawOffers = 'N',
                         int level = 1);
    WholeProgram& Moves(const std::vector<Typed>& moves);
    // F1 and Y: QUIT.
    WholeProgram& Quit();

    // Runs the match until it returns or the script is used up.
    End Run();
    // Runs `part` instead, on the same machine and game.
    End Run(const std::function<void(Game&)>& part);
    std::string EndReason() const { return endReason_; }

    // The screen.
    std::string Row(int row) const;
    std::string Text(int row, int col, int length) const;
    int Fg(int row, int col) const;
    int Bg(int row, int col) const;
    bool Shows(std::string_view text) const;

    // The data folder.
    std::optional<std::string> File(std::string_view name) const;
    void PutFile(std::string_view name, std::string_view bytes);

    // Frequencies of the tones played (rests left out), in order.
    std::vector<double> ToneFrequencies() const;

  private:
    Options options_;
    std::unique_ptr<SimMachine> sim_;
    std::unique_ptr<Game> game_;
    double time_ = 0.5;
    std::string endReason_;
};

// The keys of a list of moves, four digits each.
std::string MoveKeys(const std::vector<Typed>& moves);

// Plays `moves` on a fresh play state with the given rules from the opening
// position, the way the turn loop checks them: every move legal, and no side
// decided before the last move. Returns "" or what went wrong, so a script
// that no longer fits the rules fails with a message instead of a wait.
std::string CheckMoves(int rows, int cols, bool ruleTwo, bool capture, int firstMover,
                       const std::vector<Typed>& moves);

}  // namespace hj::whole
