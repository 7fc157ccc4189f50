// The computer's turns in the whole program on the simulated machine: a
// person against the computer, a match of computer against computer, and the
// game ended or left from inside the computer's search.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "interaction/board_geometry.h"
#include "interaction/show_move.h"
#include "platform/sim/screen_text.h"
#include "rules/history.h"
#include "rules/make_move.h"
#include "rules/moves.h"
#include "rules/new_game.h"
#include "rules/savegame.h"
#include "whole_program.h"

namespace hj::whole {
namespace {

const std::regex kMoveWithValue("\\d,\\d->\\d,\\d \\(-?\\d+\\) *");

// The score file's line: three numbers in zones of 14 characters.
std::string ScoreFile(const std::array<int16_t, 3>& tally) {
    std::string line;
    for (int n : tally) {
        line.resize((line.size() + 13) / 14 * 14, ' ');
        line += ' ';
        line += std::to_string(n);
        line += ' ';
    }
    return line + "\r\n";
}

// Every presented screen, with the game number it belongs to.
struct Shot {
    double time;
    int game;
    std::vector<std::string> rows;
};

class WholeComputerTest : public testing::Test {
  protected:
    explicit WholeComputerTest(Options options = {}) : w(options) {
        w.sim().SetPresentHook([this](const TextScreen& screen, const MouseDriver&) {
            Shot shot{w.sim().VirtualTime(), w.game().match.GameNumber, {}};
            for (int row = 1; row <= TextScreen::kRows; ++row)
                shot.rows.push_back(RowText(screen, row));
            shots.push_back(std::move(shot));
            if (onPresent) onPresent(shots.back());
        });
    }
    bool SeenOn(int row, int col, const std::string& text) const {
        for (const Shot& shot : shots) {
            if (shot.rows[row - 1].compare(col - 1, text.size(), text) == 0) return true;
        }
        return false;
    }
    bool SeenInGame(int game, const std::string& text) const {
        for (const Shot& shot : shots) {
            if (shot.game != game) continue;
            for (const std::string& row : shot.rows) {
                if (row.find(text) != std::string::npos) return true;
            }
        }
        return false;
    }
    int MsgRow(int side) {
        int row = 0, col = 0;
        MsgPos(w.game(), side, row, col);
        return row;
    }

    WholeProgram w;
    std::vector<Shot> shots;
    std::function<void(const Shot&)> onPresent;
};

TEST_F(WholeComputerTest, PersonAgainstTheComputer) {
    // WHITE types a move; BLACK, the computer, replies.
    w.Answer(4, 4, "NNN").Moves({{1, 1, 2, 1}});
    EXPECT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
    const MatchState& m = w.game().match;
    EXPECT_EQ(m.MoveNumber, 3);
    EXPECT_EQ(m.SideToMove, WHITE);
    EXPECT_TRUE(SeenOn(MsgRow(WHITE), 29, "1,1->2,1  ")) << "the person's move, without a value";
    const std::string reply = w.Text(MsgRow(BLACK), 29, 52);
    EXPECT_TRUE(std::regex_match(reply, kMoveWithValue)) << reply;
    EXPECT_EQ(w.Text(MsgRow(WHITE), 29, 11), "YOUR MOVE? ");
    // The computer's piece moved from row 4 on the board.
    int onRow4 = 0;
    for (int c = 1; c <= 4; ++c) onRow4 += w.game().position[4][c] > 0;
    EXPECT_EQ(onRow4, 3);
}

// The line under "BEST MOVE" is one line of play: the computer's move, then
// each reply shown is a legal move after the moves before it.
TEST_F(WholeComputerTest, TheBestLineShownFollowsFromTheMovePlayed) {
    struct Case {
        int rows, cols, level;
    };
    for (const Case c : {Case{5, 6, 4}, Case{6, 8, 4}, Case{4, 5, 5}, Case{6, 6, 5}}) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols) + " level " +
                     std::to_string(c.level));
        // WHITE, the computer, opens a rule-ONE game; BLACK is at the keyboard.
        WholeProgram run;
        run.Key(KeyF(3)).Key(KeyF(4)).Answer(c.rows, c.cols, "NNN", 'N', c.level);
        ASSERT_EQ(run.Run(), End::ScriptUsedUp) << run.EndReason();
        Game& g = run.game();
        ASSERT_EQ(g.match.MoveNumber, 2);
        ASSERT_EQ(g.search.Depth, c.level + 1);

        // The opening position, and the move the computer played (the first
        // of its line).
        auto play = std::make_unique<PlayState>();
        play->Rules = g.play.Rules;
        Position position{};
        NewGame(play->Rules, position);
        LoadPosition(*play, position, WHITE);
        int side = WHITE;
        Move move = g.search.BestLine[1];
        for (int place = 1; place < g.search.Depth; ++place) {
            const int ply = place;
            CopyPly(*play, ply);
            if (place > 1) {
                // The reply shown at this place, found among the legal moves.
                InfoPos(g, place, WHITE);
                const std::string shown =
                    run.Text(g.m.screen.CursorRow(), g.m.screen.CursorCol(), 10);
                GenerateMoves(*play, ply);
                const MoveList& list = play->MoveLists[ply];
                int found = 0;
                for (int i = 1; i <= list.Count && !found; ++i) {
                    const Move& m = list.Entries[i];
                    std::string text = FormatMove(g, side, m.FromRow, m.FromCol, m.ToRow, m.ToCol);
                    text.resize(10, ' ');
                    if (text == shown) found = i;
                }
                ASSERT_NE(found, 0)
                    << "place " << place << " shows '" << shown << "', not a legal move there";
                move = list.Entries[found];
            }
            MakeMove(*play, ply, side, move);
            if (place == 1) {
                for (int r = 1; r <= c.rows; ++r) {
                    for (int col = 1; col <= c.cols; ++col)
                        ASSERT_EQ(play->PlyBoard[1][r][col], g.position[r][col]);
                }
            }
            side = Opponent(side);
        }
    }
}

// Both sides played by the computer from the first move on: F3 after the
// board size has been answered, so the size is asked.
class ComputerMatchTest : public WholeComputerTest {
  protected:
    static Options LongIdle() {
        Options options;
        options.idleLimit_s = 100000;
        return options;
    }
    ComputerMatchTest() : WholeComputerTest(LongIdle()) {}
    // By default rule set TWO, whose games always end: BLACK's pieces only go
    // forward.
    void StartBothComputers(int rows, int cols, int level, const std::string& rules = "YNNN",
                            char drawOffers = 'N') {
        w.Type(std::to_string(10 * rows + cols)).Wait(1).Key(KeyF(3));  // two digits
        w.Type(rules).Key(drawOffers).Type(std::to_string(level));
    }
    // Row 22 of every finished game, in order.
    void CollectResults() {
        onPresent = [this](const Shot& shot) {
            const std::string& row22 = shot.rows[21];
            const bool result = row22.find(" GAME NUMBER ") != std::string::npos;
            if (result && (results.empty() || results.back() != row22)) {
                results.push_back(row22);
            }
        };
    }
    std::vector<std::string> results;
};

TEST_F(ComputerMatchTest, SeveralGamesRunToTheirEndsUnasked) {
    StartBothComputers(4, 4, 1);
    CollectResults();
    // Left alone for three games (each at most 7 rounds of 2 s a move and the
    // 600 s wait after it), then QUIT.
    w.At(2000).Quit();
    ASSERT_EQ(w.Run(), End::Returned) << w.EndReason();
    const MatchState& m = w.game().match;
    ASSERT_GE(results.size(), 3u);
    // QUIT came during the last game or at the wait after it.
    EXPECT_GE(static_cast<int>(results.size()), m.GameNumber - 1);
    EXPECT_LE(static_cast<int>(results.size()), m.GameNumber);

    std::array<int16_t, 3> counted{};
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::string& r = results[i];
        const std::string game = "GAME NUMBER " + std::to_string(i + 1) + " IN ";
        EXPECT_NE(r.find(game), std::string::npos) << r;
        if (r.find("WHITE WINS") != std::string::npos)
            ++counted[WHITE];
        else if (r.find("BLACK WINS") != std::string::npos)
            ++counted[BLACK];
        else if (r.find("DRAW IN") != std::string::npos)
            ++counted[0];
        else
            ADD_FAILURE() << r;
    }
    EXPECT_EQ(m.MatchTally, counted);
    EXPECT_EQ(w.File("HOPJIG.SCR"), ScoreFile(counted));
    // From the second game on no question is asked and the size stays.
    for (int game = 2; game <= m.GameNumber; ++game) {
        for (const char* question : {"NO. OF BOARD", "(Y/N)? ", "DIFFICULTY LEVEL"}) {
            EXPECT_FALSE(SeenInGame(game, question)) << question << " in game " << game;
        }
    }
    EXPECT_EQ(w.game().play.Rules.Rows, 4);
    EXPECT_EQ(w.game().play.Rules.Cols, 4);
    EXPECT_EQ(m.Level, 1);
}

// Under rule set ONE two computers go round in circles, often in cycles of
// eight plies. After round 50 the side to move offers a draw once the position
// has come round again, and the other side accepts: the match goes on game
// after game.
TEST_F(ComputerMatchTest, RuleOneGamesGoingRoundEndInADraw) {
    StartBothComputers(4, 4, 1, "NNN", 'Y');
    CollectResults();
    w.At(5000).Quit();
    ASSERT_EQ(w.Run(), End::Returned) << w.EndReason();
    ASSERT_GE(results.size(), 3u);
    const std::regex draw(".*DRAW IN GAME NUMBER \\d+ IN (\\d+) ROUNDS.*");
    int draws = 0;
    for (const std::string& r : results) {
        std::smatch rounds;
        if (!std::regex_match(r, rounds, draw)) continue;
        ++draws;
        EXPECT_GT(std::stoi(rounds[1]), 50) << "no offer before round 51: " << r;
    }
    EXPECT_GE(draws, 1);
    EXPECT_TRUE(SeenInGame(1, "ACCEPT A DRAW (Y/N)? "));
    EXPECT_TRUE(SeenInGame(1, "I ACCEPT"));
}

// Draw offers not allowed, two computers under rule set ONE still end their
// games: after round 50 a position that comes round again is a draw. A key
// answers each "PRESS ANY KEY" at once, so the games follow one another.
TEST_F(ComputerMatchTest, RuleOneGamesGoingRoundEndWithoutDrawOffers) {
    StartBothComputers(4, 4, 1, "NNN", 'N');
    CollectResults();
    int keyedGame = 0;
    const auto collect = onPresent;
    onPresent = [&](const Shot& shot) {
        collect(shot);
        if (shot.rows[20].find("PRESS ANY KEY FOR NEXT GAME") == std::string::npos) return;
        if (shot.game == keyedGame) return;
        keyedGame = shot.game;
        if (results.size() < 3) {
            w.sim().KeyAt(shot.time + 1, ' ');
        } else {
            w.sim().KeyAt(shot.time + 1, KeyF(1));
            w.sim().KeyAt(shot.time + 2, 'Y');
        }
    };
    // Games going round for ever would meet this QUIT first.
    w.At(4000).Quit();
    ASSERT_EQ(w.Run(), End::Returned) << w.EndReason();
    ASSERT_EQ(results.size(), 3u);
    const std::regex result(
        ".*(WHITE WINS|BLACK WINS|DRAW IN) GAME NUMBER (\\d+) IN (\\d+) ROUNDS?.*");
    std::array<int16_t, 3> counted{};
    for (std::size_t i = 0; i < results.size(); ++i) {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(results[i], parts, result)) << results[i];
        EXPECT_EQ(std::stoi(parts[2]), static_cast<int>(i + 1));
        if (parts[1] == "DRAW IN") {
            ++counted[0];
            EXPECT_GT(std::stoi(parts[3]), 50) << "no draw before round 51: " << results[i];
        } else {
            ++counted[parts[1] == "WHITE WINS" ? WHITE : BLACK];
        }
    }
    EXPECT_GE(counted[0], 1) << "a draw of a game going round";
    EXPECT_FALSE(SeenInGame(1, "DRAW (Y/N)? ")) << "no offer was made";
    EXPECT_EQ(w.game().match.MatchTally, counted);
    EXPECT_EQ(w.File("HOPJIG.SCR"), ScoreFile(counted));
}

// A saved game of rule set ONE on 4 x 4 late in round 60, WHITE to move, whose
// pieces have gone to and fro: WHITE's move (2,1)->(2,2) brings back the
// position of four plies before.
std::string SavedGameGoingRound() {
    auto play = std::make_unique<PlayState>();
    PlayState& e = *play;
    SetBoardSize(e.Rules, 4, 4);
    DeriveGameRules(e.Rules);
    Position position{};
    NewGame(e.Rules, position);
    ClearHistory(e.History);
    const Typed moves[] = {{1, 1, 2, 1}, {4, 4, 3, 4}, {2, 1, 2, 2},
                           {3, 4, 3, 3}, {2, 2, 2, 1}, {3, 3, 3, 4}};
    int side = WHITE;
    for (const Typed& m : moves) {
        PreparePlies(e, position, side);
        EXPECT_TRUE(IsLegalMove(e, 1, side, m.fromRow, m.fromCol, m.toRow, m.toCol));
        MakeMove(e, 1, side, m.fromRow, m.fromCol, m.toRow, m.toCol);
        position = e.PlyBoard[1];
        RecordPosition(e.History, position);
        side = Opponent(side);
    }
    SavedGame saved;
    SavedGameFromRules(saved, e.Rules, position, e.History);
    saved.SideToMove = WHITE;
    saved.StartingSide = WHITE;
    saved.RoundNumber = 60;
    saved.MoveNumber = 119;
    return WriteSavedGame(saved);
}

// With a person playing a side the game is theirs to end: a position that
// comes round again late in the game goes on being played.
TEST_F(WholeComputerTest, WithAPersonPlayingAGameGoingRoundGoesOn) {
    w.PutFile("HOPJIG.TMP", SavedGameGoingRound());
    // WHITE, the person, and BLACK, the computer (the first settings).
    w.Key('N').Key('1').Wait(1).Moves({{2, 1, 2, 2}}).Wait(5);
    EXPECT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
    const MatchState& m = w.game().match;
    EXPECT_TRUE(m.GameInProgress);
    EXPECT_FALSE(m.GameOver);
    EXPECT_EQ(m.MoveNumber, 121) << "WHITE moved, BLACK replied";
    EXPECT_TRUE(w.Shows("YOUR MOVE? "));
    EXPECT_FALSE(SeenInGame(1, " GAME NUMBER "));
}

// Keys typed into the computer's first search of a long think: WHITE, the
// computer, opens a 6 x 8 game at level 5. The keys are scripted from inside
// the search, at the first screen presented while it runs, at the given
// offsets from there.
class InterruptedSearchTest : public WholeComputerTest {
  protected:
    struct TimedKey {
        double after_s;
        int key;
    };
    void SetUp() override {
        w.Type("68").Wait(1).Key(KeyF(3));
        w.Type("NNN").Key('N').Type("5");
        // Should the keys miss the search, the run still ends soon.
        w.At(w.Time() + 20).Quit();
        onPresent = [this](const Shot& shot) {
            if (shot.game != 1 || typed_ || w.game().search.Ply == 0) return;
            typed_ = true;
            for (const TimedKey& k : keys_) w.sim().KeyAt(shot.time + k.after_s, k.key);
        };
    }
    void TypeIntoSearch(std::vector<TimedKey> keys) { keys_ = std::move(keys); }
    // How often a question came up on a screen row.
    int Questions(int row, const std::string& text) const {
        int count = 0;
        bool shown = false;
        for (const Shot& shot : shots) {
            const bool now = shot.rows[row - 1].find(text) != std::string::npos;
            if (now && !shown) ++count;
            shown = now;
        }
        return count;
    }
    bool typed_ = false;
    std::vector<TimedKey> keys_;
};

TEST_F(InterruptedSearchTest, ExclamationMarkAnsweredYesEndsTheGameAsATie) {
    TypeIntoSearch({{0.003, '!'}, {0.5, 'Y'}});
    EXPECT_EQ(w.Run(), End::Returned) << w.EndReason();
    ASSERT_TRUE(typed_);
    EXPECT_EQ(Questions(MsgRow(WHITE), "ABORT GAME AND START ANOTHER (Y/N)? "), 1);
    EXPECT_EQ(w.game().match.MoveNumber, 1) << "no move was made";
    EXPECT_NE(w.Row(22).find("DRAW IN GAME NUMBER 1 IN 1 ROUND"), std::string::npos) << w.Row(22);
    EXPECT_EQ(w.game().match.GameNumber, 1) << "QUIT at the wait for the next game";
    EXPECT_EQ(w.game().match.MatchTally, (std::array<int16_t, 3>{1, 0, 0}));
    EXPECT_EQ(w.File("HOPJIG.SCR"), ScoreFile({1, 0, 0}));
}

TEST_F(InterruptedSearchTest, QuitStopsTheSearchWithoutAQuestionAndSavesTheTurn) {
    TypeIntoSearch({{0.003, KeyF(1)}, {0.5, 'Y'}});
    EXPECT_EQ(w.Run(), End::Returned) << w.EndReason();
    ASSERT_TRUE(typed_);
    EXPECT_TRUE(w.game().search.StopThink);
    EXPECT_EQ(w.game().search.StopReason, StopCause::Quit);
    EXPECT_FALSE(SeenInGame(1, "ACCEPT")) << "no question of the search";
    EXPECT_FALSE(SeenInGame(1, "ABORT"));
    // The game is saved as it stood at the start of the turn.
    EXPECT_TRUE(w.File("HOPJIG.TMP").has_value());
    EXPECT_EQ(w.game().match.MoveNumber, 1);
    EXPECT_EQ(w.game().match.SideToMove, WHITE);
    for (int c = 1; c <= 8; ++c) EXPECT_LT(w.game().position[1][c], 0) << c;
}

TEST_F(InterruptedSearchTest, EscAnsweredNoStartsTheTurnOverAndYesPlaysTheMove) {
    // Esc and N; Esc and Y in the search of the turn started over; QUIT while
    // the move is held on the screen.
    TypeIntoSearch(
        {{0.003, KeyEsc}, {0.5, 'N'}, {0.503, KeyEsc}, {1.0, 'Y'}, {1.2, KeyF(1)}, {1.7, 'Y'}});
    EXPECT_EQ(w.Run(), End::Returned) << w.EndReason();
    ASSERT_TRUE(typed_);
    EXPECT_EQ(Questions(MsgRow(BLACK), "ACCEPT CURRENT BEST MOVE (Y/N)? "), 2)
        << "the turn started over and asked again";
    EXPECT_EQ(w.game().match.MoveNumber, 2) << "the move was played";
    int onRow1 = 0;
    for (int c = 1; c <= 8; ++c) onRow1 += w.game().position[1][c] < 0;
    EXPECT_EQ(onRow1, 7);
}

// Rule set TWO, plain pieces, 5 x 6: BLACK, the computer, must not move the
// piece on (5,3). Moving it lets the lone piece pass every BLACK piece, at
// once or with WHITE's reply, and the game gives WHITE the win.
class KeepsTheLonePieceBackTest : public testing::TestWithParam<int> {
  protected:
    // After BLACK's move the game goes on with WHITE asked, and (5,3) holds.
    static void ExpectSafeMove(WholeProgram& w) {
        EXPECT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
        const Game& g = w.game();
        EXPECT_TRUE(g.match.GameInProgress);
        EXPECT_EQ(g.match.SideToMove, WHITE);
        EXPECT_GT(g.position[5][3], 0) << "BLACK moved the piece on (5,3)";
        EXPECT_FALSE(w.Shows("WHITE WINS"));
        EXPECT_TRUE(w.Shows("YOUR MOVE? "));
    }
};

TEST_P(KeepsTheLonePieceBackTest, WhenItsMoveWouldLeaveTheLonePieceWithoutAMove) {
    // Both sides at the keyboard, BLACK first; then BLACK is handed to the
    // computer (F4) with WHITE on (5,1) and BLACK on (5,3), (4,4), (2,2).
    const std::vector<Typed> moves = {{5, 1, 4, 2}, {1, 3, 2, 2}, {4, 2, 3, 1}, {2, 2, 3, 3},
                                      {3, 1, 2, 2}, {3, 3, 4, 2}, {5, 5, 4, 4}, {4, 2, 5, 1}};
    ASSERT_EQ(CheckMoves(5, 6, true, false, BLACK, moves), "");
    Options options;
    options.firstMover = BLACK;
    WholeProgram w(options);
    w.Key(KeyF(4)).Answer(5, 6, "YNNN", 'N', GetParam()).Moves(moves).Key(KeyF(4));
    ExpectSafeMove(w);
}

TEST_P(KeepsTheLonePieceBackTest, WhenItsMoveWouldLetTheLonePieceThrough) {
    // A saved game resumed: WHITE on (4,6), BLACK on (3,5) and (5,3), BLACK to
    // move; only the draw offers and the level are asked.
    SavedGame saved;
    saved.SideToMove = BLACK;
    saved.StartingSide = BLACK;
    saved.MoveNumber = 13;
    saved.RoundNumber = 7;
    saved.RuleTwo = true;
    saved.StartManyCount = 3;
    saved.Rows = 5;
    saved.Cols = 6;
    saved.Board[4][6] = -1;
    saved.Board[3][5] = 1;
    saved.Board[5][3] = 1;
    WholeProgram w;
    w.PutFile("HOPJIG.TMP", WriteSavedGame(saved));
    w.Key('N').Type(std::to_string(GetParam()));
    ExpectSafeMove(w);
}

INSTANTIATE_TEST_SUITE_P(Levels, KeepsTheLonePieceBackTest, testing::Range(1, 7),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace hj::whole
