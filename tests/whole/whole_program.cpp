/*
 * Plays a scripted session of the whole program on a simulated machine. The constructor builds the
 * machine and a Game on it. The input methods then schedule keys and clicks at simulated times,
 * moving a shared time cursor forward and returning the object so that calls chain. Run plays the
 * match against that script and turns the way it stopped into an End value, after which screen,
 * files and tones can be read. CheckMoves tries a list of moves on the rules alone, without a
 * machine.
 */
#include "whole_program.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "computer/side_stats.h"
#include "interaction/init_display.h"
#include "interaction/mouse.h"
#include "match/main_flow.h"
#include "match/quit_now.h"
#include "platform/sim/screen_text.h"
#include "program/program.h"
#include "rules/make_move.h"
#include "rules/moves.h"
#include "rules/new_game.h"

namespace hj::whole {

namespace {

SimOptions SimOptionsOf(const Options& options) {
    SimOptions sim;
    sim.colourDisplay = options.colour;
    sim.mouseAvailable = options.mouse;
    sim.idleLimit_s = options.idleLimit_s;
    return sim;
}

// Only the text is converted to upper case, so the letter must be given as a capital: 'D' matches
// "d" and "/D" alike.
bool HasLetter(std::string_view text, char letter) {
    for (char c : text) {
        if (std::toupper(static_cast<unsigned char>(c)) == letter) return true;
    }
    return false;
}

// The Game as the program's start-up leaves it before the match begins.
std::unique_ptr<Game> MakeGame(Machine& machine, const Options& options, uint64_t seed) {
    auto game = std::make_unique<Game>(machine);
    game->match.NoMouse = HasLetter(options.commandLine, 'D');
    game->match.ColorMode = options.colour;
    game->match.SoundOn = options.sound;
    game->titleLine = kTitleLine;
    machine.screen.SetColourBurst(options.colour);
    SeedRandom(game->play.Random, seed);
    return game;
}

// The side that opens the first game with this seed: the other one than
// InitDisplay draws.
int FirstMoverOf(const Options& options, uint64_t seed) {
    // The draw is tried on a throwaway machine and game, which leaves the real game's random state
    // untouched. These steps must use the same options and seed as the real start, or the
    // prediction fails.
    SimMachine probe(options.commandLine, SimOptionsOf(options));
    auto game = MakeGame(probe.machine, options, seed);
    MouseInit(*game);
    InitDisplay(*game);
    return Opponent(game->match.StartingSide);
}

}  // namespace

WholeProgram::WholeProgram(Options options) : options_(std::move(options)) {
    // The environment belongs to the whole process, so the value set by the latest WholeProgram
    // replaces an earlier one.
    setenv("HOPJIG_THREADS", std::to_string(options_.searchThreads).c_str(), 1);
    uint64_t seed = options_.seed;
    // Counts up from the given seed until the wanted side opens; with another firstMover value the
    // seed is used as it stands.
    if (options_.firstMover == WHITE || options_.firstMover == BLACK) {
        while (FirstMoverOf(options_, seed) != options_.firstMover) ++seed;
    }
    sim_ = std::make_unique<SimMachine>(options_.commandLine, SimOptionsOf(options_));
    game_ = MakeGame(sim_->machine, options_, seed);
}

WholeProgram& WholeProgram::At(double time_s) {
    time_ = time_s;
    return *this;
}

WholeProgram& WholeProgram::Wait(double seconds) {
    time_ += seconds;
    return *this;
}

WholeProgram& WholeProgram::Key(int key) {
    // Each key is due at the cursor, which then moves on by gap_s, so "44" arrives as two separate
    // presses.
    sim().KeyAt(time_, key);
    time_ += gap_s;
    return *this;
}

WholeProgram& WholeProgram::Type(std::string_view text) {
    for (char c : text) Key(static_cast<unsigned char>(c));
    return *this;
}

WholeProgram& WholeProgram::Click(int row, int col) {
    sim().ClickAt(time_, row, col);
    time_ += gap_s;
    return *this;
}

WholeProgram& WholeProgram::Terminate() {
    sim().TerminateAt(time_);
    time_ += gap_s;
    return *this;
}

// Answer(4, 4, "NNN", 'Y') types 44, pauses, then types NNNY and the level. ruleAnswers needs one
// letter for each question really asked: a Y to the rook question skips the queen one, and a
// surplus letter would answer the draw question.
WholeProgram& WholeProgram::Answer(int rows, int cols, std::string_view ruleAnswers,
                                   char drawOffers, int level) {
    Type(std::to_string(rows) + std::to_string(cols));
    // The column answer is followed by two half-second pauses.
    Wait(1);
    Type(ruleAnswers);
    Key(drawOffers);
    return Type(std::to_string(level));
}

WholeProgram& WholeProgram::Moves(const std::vector<Typed>& moves) {
    return Type(MoveKeys(moves));
}

WholeProgram& WholeProgram::Quit() {
    Key(KeyF(1));
    return Key('Y');
}

End WholeProgram::Run() {
    return Run([](Game& g) { RunMatch(g); });
}

End WholeProgram::Run(const std::function<void(Game&)>& part) {
    try {
        part(*game_);
        return End::Returned;
    } catch (const QuitNow&) {
        // Quitting counts as Returned too; only the reason "quit" tells it from a match that
        // returned by itself.
        endReason_ = "quit";
        return End::Returned;
    } catch (const SimRunEnded& end) {
        endReason_ = end.what();
        return End::ScriptUsedUp;
    } catch (const ProgramTerminated&) {
        endReason_ = "terminated";
        return End::Terminated;
    }
}

std::string WholeProgram::Row(int row) const {
    return RowText(screen(), row);
}

std::string WholeProgram::Text(int row, int col, int length) const {
    return RowText(screen(), row, col, length);
}

int WholeProgram::Fg(int row, int col) const {
    return CellFg(screen(), row, col);
}

int WholeProgram::Bg(int row, int col) const {
    return CellBg(screen(), row, col);
}

bool WholeProgram::Shows(std::string_view text) const {
    int row = 0, col = 0;
    return FindText(screen(), text, row, col);
}

std::optional<std::string> WholeProgram::File(std::string_view name) const {
    return sim_->machine.files.Read(name);
}

void WholeProgram::PutFile(std::string_view name, std::string_view bytes) {
    sim_->machine.files.Write(name, bytes);
}

std::vector<double> WholeProgram::ToneFrequencies() const {
    std::vector<double> frequencies;
    for (const Note& note : sim_->backend.Tones()) frequencies.push_back(note.frequency_hz);
    return frequencies;
}

std::string MoveKeys(const std::vector<Typed>& moves) {
    std::string keys;
    for (const Typed& m : moves) {
        // Digits run together without separators: {1, 1, 2, 1} becomes "1121".
        for (int digit : {m.fromRow, m.fromCol, m.toRow, m.toCol}) keys += std::to_string(digit);
    }
    return keys;
}

// Returns an empty string if every move is legal and none before the last decides the game,
// otherwise the number of the first bad move and the reason.
std::string CheckMoves(int rows, int cols, bool ruleTwo, bool capture, int firstMover,
                       const std::vector<Typed>& moves) {
    auto play = std::make_unique<PlayState>();
    PlayState& e = *play;
    SetBoardSize(e.Rules, rows, cols);
    e.Rules.RuleTwo = ruleTwo;
    e.Rules.CaptureOption = capture;
    DeriveGameRules(e.Rules);
    Position position{};
    NewGame(e.Rules, position);
    int side = firstMover;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string where = "move " + std::to_string(i + 1) + ": ";
        UpdateSideStats(e, position, side);
        if (e.SideScore[WHITE] == kWon || e.SideScore[BLACK] == kWon ||
            e.SideScore[side] == kLost) {
            return where + "the game was decided before it";
        }
        const Typed& m = moves[i];
        PreparePlies(e, position, side);
        if (!IsLegalMove(e, 1, side, m.fromRow, m.fromCol, m.toRow, m.toCol)) {
            return where + "illegal";
        }
        MakeMove(e, 1, side, m.fromRow, m.fromCol, m.toRow, m.toCol);
        position = e.PlyBoard[1];
        RecordPosition(e.History, position);
        UpdateSideStats(e, position, side);
        // The last move is exempt, since a list may end with the winning move.
        if (i + 1 < moves.size() && (e.SideScore[WHITE] == kWon || e.SideScore[BLACK] == kWon)) {
            return where + "it decided the game";
        }
        side = Opponent(side);
    }
    return "";
}

}  // namespace hj::whole
