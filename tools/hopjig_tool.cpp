// hopjig-tool: perft, eval, search and bench over saved-game files.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_suite.h"
#include "computer/perft.h"
#include "computer/search.h"
#include "computer/side_stats.h"
#include "rules/make_move.h"
#include "rules/savegame.h"

namespace hj {
namespace {

constexpr int kDefaultBenchLevel = 4;
constexpr uint64_t kDefaultSeed = 1;

// Thrown by the argument and file checks and caught in Main, which prints the message to standard
// error and returns 2.
struct Failure {
    std::string Message;
};

const char* kUsage =
    "usage: hopjig-tool perft FILE DEPTH | eval FILE | search FILE LEVEL [--seed N] | "
    "bench [LEVEL] [--seed N]";

const char* kHelp =
    "usage: hopjig-tool perft FILE DEPTH\n"
    "       hopjig-tool eval FILE\n"
    "       hopjig-tool search FILE LEVEL [--seed N]\n"
    "       hopjig-tool bench [LEVEL] [--seed N]\n"
    "       hopjig-tool --help | -h | --version\n"
    "\n"
    "The play of the hopjig game over its saved games (HOPJIG.TMP).\n"
    "\n"
    "  perft   the move-sequence counts of every depth from 1 to DEPTH (1 to 10)\n"
    "  eval    the move counts and position scores of WHITE and BLACK\n"
    "  search  the computer's search at LEVEL (1 to 9): depth, value, best move\n"
    "  bench   a fixed suite of positions searched at LEVEL (4 when not given)\n"
    "  --seed  seeds the order of the moves (1 when not given)\n"
    "\n"
    "See also hopjig-tool(1).\n";

const char* kVersion = "hopjig-tool " HOPJIG_VERSION
                       "\n"
                       "Copyright (C) 2027 the HOPJIG developers\n"
                       "License GPL-2.0-or-later: GNU GPL version 2 or later.\n"
                       "This is free software: you are free to change and redistribute it.\n"
                       "There is NO WARRANTY, to the extent permitted by law.\n";

// Accepts text that is a number to its last character: "12" gives 12, while "12x" stops after two
// characters and gives nothing. Text without digits and numbers too large for long long make stoll
// throw, which also ends as no value. A leading sign or space is accepted, as stoll does.
std::optional<long long> ParseWhole(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    try {
        const long long value = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

int ParseRange(const std::string& text, int low, int high, const std::string& what) {
    const auto value = ParseWhole(text);
    // The range is checked on the long long, before the cast: 4294967300 would become 4 if it were
    // narrowed to a 32-bit int first.
    if (!value || *value < low || *value > high) {
        throw Failure{"bad " + what + " '" + text + "' (expected " + std::to_string(low) + " to " +
                      std::to_string(high) + ")"};
    }
    return static_cast<int>(*value);
}

// The saved game of FILE loaded into a fresh play state, as a resumed game is.
struct LoadedGame {
    // Held by pointer, so a LoadedGame can be returned without copying the play state.
    std::unique_ptr<PlayState> Setup = std::make_unique<PlayState>();
    Position Board{};
    int SideToMove = WHITE;
};

LoadedGame LoadGame(const std::string& file) {
    // Binary mode keeps the bytes as they are in the file, with no translation of line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Failure{"cannot read " + file};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw Failure{"cannot read " + file};
    SavedGame saved;
    // The bytes are parsed completely before a game is built, so a file that is refused never
    // yields a half-filled LoadedGame.
    if (!ReadSavedGame(bytes.str(), saved)) throw Failure{file + " is not a whole saved game"};
    LoadedGame game;
    // Fills the rules, the board and the history; the side to move is not among its arguments and
    // is copied separately.
    SavedGameToRules(saved, game.Setup->Rules, game.Board, game.Setup->History);
    game.SideToMove = saved.SideToMove;
    return game;
}

std::string SquareText(int row, int col) {
    return std::to_string(row) + "," + std::to_string(col);
}
std::string MoveText(const Move& move) {
    // Kind 1 marks a move that can be shown, such as "2,3->4,5"; whatever else the search leaves
    // prints as "none".
    if (move.Kind != 1) return "none";
    return SquareText(move.FromRow, move.FromCol) + "->" + SquareText(move.ToRow, move.ToCol);
}

std::string SecondsText(double seconds) {
    char buf[32];
    // Three decimals, so 1.2345678 becomes "1.235".
    std::snprintf(buf, sizeof buf, "%.3f", seconds);
    return buf;
}

// Picks "--seed N" out of the arguments.
uint64_t TakeSeed(std::vector<std::string>& args) {
    // Works on the caller's own list: the option and its number are removed wherever they stand,
    // so the caller can then count and index what is left.
    uint64_t seed = kDefaultSeed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--seed") continue;
        if (i + 1 >= args.size()) throw Failure{"--seed needs a number"};
        const auto value = ParseWhole(args[i + 1]);
        // Negative seeds are refused here, because the cast to unsigned would turn -1 into a huge
        // number without complaint.
        if (!value || *value < 0) throw Failure{"bad seed '" + args[i + 1] + "'"};
        seed = static_cast<uint64_t>(*value);
        // From "FILE 4 --seed 9" the two entries at index 2 and 3 go, leaving "FILE 4". The loop
        // must end here, as the list has changed under the index; a second --seed stays among the
        // arguments.
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        break;
    }
    return seed;
}

// The search threads: HOPJIG_THREADS, else every hardware thread.
int SearchThreads() {
    return SearchThreadsFrom(std::getenv("HOPJIG_THREADS"), HardwareThreads());
}

void RunPerft(const std::vector<std::string>& args) {
    if (args.size() != 2) throw Failure{kUsage};
    // The depth is checked before the file is read, so a bad depth is reported first.
    const int depth = ParseRange(args[1], 1, kMaxPerftDepth, "depth");
    LoadedGame game = LoadGame(args[0]);
    for (int d = 1; d <= depth; ++d) {
        // The root is loaded again for each depth, so every count starts from the saved position
        // and not from what the previous count left in the play state.
        LoadPosition(*game.Setup, game.Board, game.SideToMove);
        std::cout << "perft " << d << " " << Perft(*game.Setup, d) << "\n";
    }
}

void RunEval(const std::vector<std::string>& args) {
    if (args.size() != 1) throw Failure{kUsage};
    LoadedGame game = LoadGame(args[0]);
    PlayState& play = *game.Setup;
    // Fills the move counts and scores of both sides in play, so it has to run before they are
    // printed.
    UpdateSideStats(play, game.Board, game.SideToMove);
    std::cout << "movecount " << play.MoveCount[WHITE] << " " << play.MoveCount[BLACK] << "\n";
    std::cout << "sidescore " << play.SideScore[WHITE] << " " << play.SideScore[BLACK] << "\n";
}

// Takes its arguments by value because TakeSeed removes entries. The seed must be taken out first,
// or the check for two arguments would count it.
void RunSearch(std::vector<std::string> args) {
    const uint64_t seed = TakeSeed(args);
    if (args.size() != 2) throw Failure{kUsage};
    const int level = ParseRange(args[1], 1, kMaxLevel, "level");
    LoadedGame game = LoadGame(args[0]);
    PlayState& play = *game.Setup;
    // Seeding, clearing and loading all come before the clock starts, so the seconds printed cover
    // the search alone.
    SeedRandom(play.Random, seed);
    SearchState state;
    ClearSearch(state);
    state.Threads = SearchThreads();
    LoadPosition(play, game.Board, game.SideToMove);
    const auto start = std::chrono::steady_clock::now();
    SearchMove(play, state, level);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "depth " << state.Depth << "\n";
    // The value comes from entry 1 of Best and the number of evaluations from entry 0 of Evals;
    // the bench reads the same two.
    std::cout << "value " << state.Best[1] << "\n";
    std::cout << "best " << MoveText(state.BestMove) << "\n";
    std::cout << "evals " << state.Evals[0] << "\n";
    std::cout << "seconds " << SecondsText(seconds) << "\n";
}

void RunBench(std::vector<std::string> args) {
    const uint64_t seed = TakeSeed(args);
    // After the seed is taken out at most the level may remain, and without it the default of 4 is
    // used.
    if (args.size() > 1) throw Failure{kUsage};
    const int level =
        args.empty() ? kDefaultBenchLevel : ParseRange(args[0], 1, kMaxLevel, "level");
    const int threads = SearchThreads();
    int64_t totalEvals = 0;
    double totalSeconds = 0;
    for (const BenchPosition& position : BenchSuite()) {
        // Every position is searched with the same level, seed and thread count, so the lines of
        // one run can be compared with each other.
        const BenchResult result = SearchBenchPosition(position, level, seed, threads);
        totalEvals += result.State.Evals[0];
        totalSeconds += result.Seconds;
        std::cout << position.Name << " depth " << result.State.Depth << " value "
                  << result.State.Best[1] << " best " << MoveText(result.State.BestMove)
                  << " evals " << result.State.Evals[0] << " seconds "
                  << SecondsText(result.Seconds) << "\n";
    }
    // Guards the division when no time was measured. Otherwise 1000000 evaluations in 4 seconds
    // give 250000 per second, and the cast below drops the fraction.
    const double rate = totalSeconds > 0 ? totalEvals / totalSeconds : 0;
    std::cout << "total evals " << totalEvals << " seconds " << SecondsText(totalSeconds)
              << " evals_per_second " << static_cast<int64_t>(rate) << " threads " << threads
              << "\n";
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // These options count just when they stand alone; "--help perft" falls through to the commands
    // and ends in the usage message.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "--version")) {
        std::cout << (args[0] == "--version" ? kVersion : kHelp) << std::flush;
        // The flush forces the text out first, so a failed write, as on a full disk, shows in the
        // stream's state and gives exit status 1.
        return std::cout ? 0 : 1;
    }
    try {
        if (args.empty()) throw Failure{kUsage};
        const std::string command = args.front();
        // With the command's name removed, each Run function finds its first own argument at index
        // 0.
        args.erase(args.begin());
        if (command == "perft") {
            RunPerft(args);
        } else if (command == "eval") {
            RunEval(args);
        } else if (command == "search") {
            RunSearch(args);
        } else if (command == "bench") {
            RunBench(args);
        } else {
            throw Failure{kUsage};
        }
    } catch (const Failure& failure) {
        // Errors go to standard error, so they do not mix with results that a script reads from
        // standard output.
        std::cerr << "hopjig-tool: " << failure.Message << "\n";
        return 2;
    }
    return 0;
}

}  // namespace
}  // namespace hj

int main(int argc, char** argv) {
    return hj::Main(argc, argv);
}
