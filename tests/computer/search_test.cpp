// The search's rules: depth limits, the no-move and decided-value stops, list
// order among equal values, the keyboard-check cadence, interruption and the
// trace level's working copy.
#include "computer/search.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board_text.h"
#include "computer/evaluation.h"
#include "random_cases.h"
#include "rules/moves.h"
#include "rules/new_game.h"

namespace hj {
namespace {

using test::MakeSetup;
using test::Options;

// Runs one search from a cleared state and returns the state, so that the tests can read its
// counters, values and best line afterwards. The caller must have loaded the position into play;
// without hooks the overload that takes none is used.
SearchState Search(PlayState& play, int level, SearchHooks* hooks = nullptr) {
    SearchState state;
    ClearSearch(state);
    if (hooks) {
        SearchMove(play, state, level, *hooks);
    } else {
        SearchMove(play, state, level);
    }
    return state;
}

// The usual limit in these cases is level + 1 plies, and near the end level 1 gets one more. The
// first board has 2 BLACK and 3 WHITE pieces on their goal rows, 5 in all, and gives 3 plies. With
// one BLACK piece moved to row 2 there are 4, and the limit stays 2. Level 2 on the first board
// gives 2 + 1 = 3, with nothing added.
TEST(Search, LevelOneLooksDeeperNearTheEnd) {
    struct Case {
        const char* name;
        int rows, cols;
        Options options;
        std::vector<std::string> board;
        int level, maxDepth;
    };
    const Case cases[] = {
        {"ONE, 4 columns, 5 pieces home", 4, 4, {}, {"BB", "", "W", ".WWW"}, 1, 3},
        {"ONE, 4 columns, 4 pieces home", 4, 4, {}, {"B", "B", "W", ".WWW"}, 1, 2},
        {"ONE, level 2 has no extension", 4, 4, {}, {"BB", "", "W", ".WWW"}, 2, 3},
        {"TWO rook, 4 BLACK pieces", 5, 4, {true, true}, {"W", "", "", "", "BBBB"}, 1, 3},
        {"TWO rook, 5 BLACK pieces", 5, 5, {true, true}, {"W", "", "", "", "BBBBB"}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto setup = MakeSetup(c.rows, c.cols, c.options, {});
        setup.position = Position{};
        // Rows and columns of a Position count from 1 and the strings from 0. Squares past the end
        // of a short string stay empty.
        for (int r = 1; r <= static_cast<int>(c.board.size()); ++r) {
            for (int col = 1; col <= static_cast<int>(c.board[r - 1].size()); ++col) {
                const char ch = c.board[r - 1][col - 1];
                if (ch != '.') {
                    // The sign is the side, negative for WHITE, and the size is the piece kind of
                    // the rules in force, so the same letters serve for plain pieces and rooks.
                    setup.position[r][col] =
                        static_cast<Cell>((ch == 'W' ? -1 : 1) * setup->Rules.PieceKind);
                }
            }
        }
        LoadPosition(*setup, setup.position, WHITE);
        EXPECT_EQ(MaxDepthFor(*setup, c.level), c.maxDepth);
        const SearchState state = Search(*setup, c.level);
        // Checked apart from MaxDepthFor, to show that the search really works with that limit.
        EXPECT_EQ(state.MaxDepth, c.maxDepth);
    }
}

// BLACK holds all three squares around WHITE's corner piece. With no move to try, the value stays
// at kLost, the best move keeps Kind 0, no leaf is evaluated, and the deepening ends at depth 1
// although level 4 allows more.
TEST(Search, NoMoveAtTheRoot) {
    auto setup = MakeSetup(4, 4, {}, {"WB", "BB"});
    LoadPosition(*setup, setup.position, WHITE);
    const SearchState state = Search(*setup, 4);
    EXPECT_EQ(state.Best[1], kLost);
    EXPECT_EQ(state.Depth, 1);
    EXPECT_EQ(state.BestMove.Kind, 0);
    EXPECT_EQ(state.Evals[0], 0);
}

// WHITE's only move (1,5)->(2,4) leaves BLACK one move, after which BLACK has
// none: a win seen at depth 2, not at depth 1.
TEST(Search, ADecidedValueStopsTheDeepening) {
    auto setup = MakeSetup(5, 5, {true}, {"B.B.W", "", "B"});
    LoadPosition(*setup, setup.position, WHITE);
    const SearchState state = Search(*setup, 4);
    EXPECT_EQ(state.MaxDepth, 5);
    EXPECT_EQ(state.Depth, 2);
    EXPECT_EQ(state.Best[1], kWon);
    EXPECT_EQ(state.BestScore, kWon);
    // The fields are Kind, then from row and column, then to row and column; Kind 1 marks a move
    // that exists.
    EXPECT_EQ(state.BestMove, (Move{1, 1, 5, 2, 4}));
    // An iteration of depth d has its leaves at ply d + 1, and Evals[0] is the total. Depths 1 and
    // 2 therefore account for everything in Evals[2] and Evals[3], and a third iteration would
    // show up in Evals[4].
    EXPECT_EQ(state.Evals[2] + state.Evals[3], state.Evals[0]);
    EXPECT_EQ(state.Evals[4], 0) << "no iteration of depth 3";
}

// Under rule set ONE a side whose goal row is full has no move left and has
// won. BLACK's piece on (4,4) keeps WHITE's (3,4) off WHITE's goal row: moving
// it lets WHITE fill the row. The mirror has WHITE block BLACK on row 1.
TEST(Search, AFullGoalRowIsAWinAtInteriorNodes) {
    struct Case {
        const char* name;
        std::initializer_list<std::string> board;
        int side;
        int blockerRow, blockerCol;
    };
    const Case cases[] = {
        {"BLACK blocks", {"B...", ".B..", "...W", "WWWB"}, BLACK, 4, 4},
        {"WHITE blocks", {"BBBW", "...B", "..W.", "W..."}, WHITE, 1, 4},
    };
    for (const Case& c : cases) {
        for (int level = 1; level <= 6; ++level) {
            SCOPED_TRACE(std::string(c.name) + ", level " + std::to_string(level));
            auto setup = MakeSetup(4, 4, {}, c.board, c.side);
            // Each search gets its own PlayState, because a search works on the boards and lists
            // inside it.
            auto reference = std::make_unique<PlayState>(*setup);
            LoadPosition(*setup, setup.position, c.side);
            LoadPosition(*reference, setup.position, c.side);
            const SearchState fast = Search(*setup, level);
            SearchState ref;
            ClearSearch(ref);
            SearchMoveReference(*reference, ref, level);
            for (const SearchState* state :
                 std::initializer_list<const SearchState*>{&fast, &ref}) {
                EXPECT_EQ(state->BestMove.Kind, 1);
                // Moving the blocker away would hand the opponent the full goal row, so neither
                // search may choose it at any level.
                EXPECT_FALSE(state->BestMove.FromRow == c.blockerRow &&
                             state->BestMove.FromCol == c.blockerCol)
                    << "best " << state->BestMove.FromRow << "," << state->BestMove.FromCol << "->"
                    << state->BestMove.ToRow << "," << state->BestMove.ToCol << " value "
                    << state->Best[1];
                EXPECT_LT(state->Best[1], kWon);
            }
            // Equal counts at every ply mean that the two searches visit the same number of
            // leaves, which is stricter than agreeing on the value.
            EXPECT_EQ(fast.Evals, ref.Evals);
            EXPECT_EQ(fast.Best, ref.Best);
        }
    }
}

// Records the root moves tried and their values, and the order of keyboard
// checks among all moves tried.
class RootRecorder : public SearchHooks {
  public:
    struct Root {
        int depth;
        Move move;
        int value = 0;
    };
    // One entry for each root move tried, over all iterations, so a move comes up again at each
    // depth; readers must filter by depth.
    std::vector<Root> roots;
    std::vector<char> events;  // 'k' keyboard check, 't' move tried
    // 0 means never stop, since checks is already 1 at the first comparison.
    int stopAtCheck = 0;
    int checks = 0;
    int64_t evalsAtStop = -1;
    int traceFrom = 0;  // TraceLevel is 1 from this call on
    int traceCalls = 0;
    int firstBoardAtCall = -1;

    // Counts its own calls. With traceFrom 0 every call returns 1; with 25, calls 1 to 25 return 0
    // and call 26 is the first to return 1.
    int16_t TraceLevel() override { return ++traceCalls > traceFrom ? 1 : 0; }
    void CheckKeys(SearchState& st) override {
        events.push_back('k');
        if (++checks == stopAtCheck) {
            st.StopThink = true;
            st.StopReason = StopCause::Escape;
            // Keeps the evaluation total at the moment of the stop, so that a test can tell
            // whether the search went on afterwards.
            evalsAtStop = st.Evals[0];
        }
    }
    void ShowTry(const PlayState& play, const SearchState& st, int ply, bool legal) override {
        EXPECT_TRUE(legal);
        events.push_back('t');
        // The value is not known yet when the move is tried; ShowStatus fills it in.
        if (ply == 1) roots.push_back({st.Depth, play.MoveLists[1].Entries[st.TryIndex[1]]});
    }
    void ShowStatus(const SearchState& st, int ply) override {
        // A status at ply 1 belongs to the root move tried last. Later calls overwrite earlier
        // ones, so the last value before the next root move stays.
        if (ply == 1 && !roots.empty()) roots.back().value = st.Value[1];
    }
    void ShowPlyBoard(const PlayState&, int) override {
        // Only the first board shown counts; it is dated by the number of TraceLevel calls made so
        // far.
        if (firstBoardAtCall < 0) firstBoardAtCall = traceCalls;
    }
};

TEST(Search, AmongEqualValuesTheFirstInTheListStays) {
    PlayState play;
    test::SetOptions(play.Rules, 4, 4, {});
    Position position;
    NewGame(play.Rules, position);
    LoadPosition(play, position, WHITE);
    RootRecorder hooks;
    const SearchState state = Search(play, 1, &hooks);
    int ties = 0;
    // Points into hooks.roots, which must not grow while the pointer is in use; the search has
    // ended by now.
    const RootRecorder::Root* first = nullptr;
    for (const auto& root : hooks.roots) {
        // Only the last iteration decides the move, so entries of shallower depths are passed over
        // even where their value is the same.
        if (root.depth != state.Depth || root.value != state.Best[1]) continue;
        ++ties;
        if (!first) first = &root;
    }
    ASSERT_NE(first, nullptr);
    // Without at least two equal moves the comparison below would say nothing about ties.
    EXPECT_GE(ties, 2) << "the opening has equally good moves";
    EXPECT_EQ(state.BestMove, first->move);
}

TEST(Search, KeyboardCheckedAtTheFirstMoveAndEveryFourth) {
    PlayState play;
    test::SetOptions(play.Rules, 4, 5, {});
    Position position;
    NewGame(play.Rules, position);
    LoadPosition(play, position, WHITE);
    RootRecorder hooks;
    Search(play, 2, &hooks);
    int tries = 0;
    for (std::size_t i = 0; i < hooks.events.size(); ++i) {
        if (hooks.events[i] != 't') continue;
        ++tries;
        // The check must come directly before the move it belongs to; i > 0 keeps the index from
        // going below the first event.
        const bool checked = i > 0 && hooks.events[i - 1] == 'k';
        // Moves are counted through the whole search, not per node: 1, 5, 9 and so on leave
        // remainder 1 and need a check, and the others must have none.
        EXPECT_EQ(checked, tries % 4 == 1) << "move " << tries;
    }
    EXPECT_GT(tries, 20);
}

TEST(Search, InterruptionUnwindsAtOnce) {
    PlayState play;
    test::SetOptions(play.Rules, 5, 6, {false, true});
    Position position;
    NewGame(play.Rules, position);
    LoadPosition(play, position, WHITE);
    RootRecorder hooks;
    // A number of calls far beyond what this search makes keeps the trace off.
    hooks.traceFrom = 1 << 30;
    hooks.stopAtCheck = 40;
    const SearchState state = Search(play, 4, &hooks);
    EXPECT_TRUE(state.StopThink);
    EXPECT_EQ(state.StopReason, StopCause::Escape);
    EXPECT_EQ(state.Evals[0], hooks.evalsAtStop) << "no evaluation after the stop";
    // The stop was set at check 40, so a higher count would mean that the search kept trying
    // moves.
    EXPECT_EQ(hooks.checks, 40);
    // Every level entered must also be left on the way out, which brings the ply back to the root.
    EXPECT_EQ(state.Ply, 0);
    // The interrupted iteration leaves Best[1] at -32767 unless a root move was
    // searched in it; then the later iterations run and return at once.
    if (state.Depth < state.MaxDepth) {
        EXPECT_EQ(state.Best[1], kLost);
    } else {
        for (const Move& move : state.BestLine) EXPECT_EQ(move.Kind, 0);
    }
}

TEST(Search, TraceLevelTakesEffectAtTheNextNode) {
    PlayState play;
    test::SetOptions(play.Rules, 4, 4, {});
    Position position;
    NewGame(play.Rules, position);
    LoadPosition(play, position, WHITE);
    RootRecorder hooks;
    hooks.traceFrom = 25;
    Search(play, 2, &hooks);
    // The board is shown before TraceLevel is asked a 27th time, so the change is acted on right
    // at call 26.
    EXPECT_EQ(hooks.firstBoardAtCall, 26);
}

// Level 9 searches 10 plies: its leaves are at ply 11, which has no list.
TEST(Search, DeepestLevelAgreesWithTheGridSearch) {
    auto setup = MakeSetup(4, 4, {}, {"W", "", "", "...B"});
    auto reference = std::make_unique<PlayState>(*setup);
    LoadPosition(*setup, setup.position, WHITE);
    LoadPosition(*reference, setup.position, WHITE);
    const SearchState fast = Search(*setup, 9);
    SearchState ref;
    ClearSearch(ref);
    SearchMoveReference(*reference, ref, 9);
    EXPECT_EQ(fast.MaxDepth, 10);
    EXPECT_EQ(fast.Depth, ref.Depth);
    EXPECT_EQ(fast.Best, ref.Best);
    EXPECT_EQ(fast.BestMove, ref.BestMove);
    EXPECT_EQ(fast.Evals, ref.Evals);
    // A decided value can end the deepening earlier, and then there are no leaves at ply 11 to
    // count.
    if (fast.Depth == 10) {
        EXPECT_GT(fast.Evals[11], 0);
    }
}

// The best line is one line of play: each move is legal after the ones before
// it, and the line leads to the position whose value the root found (a leaf's
// evaluation, or a decided position where the line ends early).
TEST(Search, TheBestLineIsPlayedOutFromTheRoot) {
    RandomGen gen;
    SeedRandom(gen, 81);
    int fullLines = 0;
    for (int n = 0; n < 120; ++n) {
        test::RandomCase c = test::MakeRandomCase(gen);
        // Drawn once per case, so that all three kinds of search start from the same random state.
        const uint64_t seed = NextDraw(gen);
        enum Kind { kFast, kGrid, kThreads };
        // Works on a copy of the board and reseeds play, so runs of the same case differ only in
        // level and kind of search.
        auto run = [&](PlayState& play, int level, Kind kind) {
            Position board = c.Board;
            SeedRandom(play.Random, seed);
            LoadPosition(play, board, c.Side);
            SearchState state;
            ClearSearch(state);
            if (kind == kThreads) state.Threads = 4;
            if (kind == kGrid) {
                SearchMoveReference(play, state, level);
            } else {
                SearchMove(play, state, level);
            }
            return state;
        };
        // Three or four plies, fewer where the tree is large (the grid search
        // is slow).
        int level = c.Setup->Rules.PlainPieces ? 3 : 2;
        // Each trial uses a throwaway copy of the setup. The level drops until the fast search
        // evaluates at most 2000 leaves, or until it reaches 1, which is accepted whatever its
        // size.
        while (level > 1 &&
               run(*std::make_unique<PlayState>(*c.Setup), level, kFast).Evals[0] > 2000)
            --level;
        for (const Kind kind : {kFast, kGrid, kThreads}) {
            SCOPED_TRACE(c.Name + " case " + std::to_string(n) + " level " + std::to_string(level) +
                         (kind == kGrid   ? " grid"
                          : kind == kFast ? " fast"
                                          : " threads"));
            auto play = std::make_unique<PlayState>(*c.Setup);
            const SearchState state = run(*play, level, kind);
            if (state.BestLine[1].Kind != 1) continue;  // the last iteration found no move
            EXPECT_EQ(state.BestLine[1], state.BestMove);
            int length = 0;
            // The line ends at the searched depth, or earlier at the first entry without a move.
            while (length < state.Depth && state.BestLine[length + 1].Kind == 1) {
                const int ply = ++length;
                const Move& move = state.BestLine[ply];
                const int side = play->PlySide[ply];
                // Each ply has its own board, which must first take over the position after the
                // move before; the legality check and MakeMove then work on it.
                CopyPly(*play, ply);
                ASSERT_TRUE(IsLegalMove(*play, ply, side, move.FromRow, move.FromCol, move.ToRow,
                                        move.ToCol))
                    << "move " << ply << " of the line";
                MakeMove(*play, ply, side, move);
            }
            // Values are seen from the side to move, which changes with each move. After 3 moves
            // the opponent is to move at the leaf, so the root's value is minus the evaluation;
            // after 4 it has the same sign.
            const int sign = length % 2 == 0 ? 1 : -1;
            // A line shorter than the depth must end in a decided position, so the root value is a
            // win or a loss and there is no leaf to evaluate.
            if (length < state.Depth) {
                EXPECT_EQ(Abs(state.Best[1]), kWon) << "a line of " << length << " moves";
                continue;
            }
            const int leaf = length + 1;
            CopyPly(*play, leaf);
            for (int side = WHITE; side <= BLACK; ++side) {
                // The replay made moves only, so the move counts and the mark of a side without
                // moves are set here for both sides, before Evaluate is called.
                play->MoveCount[side] = static_cast<int16_t>(CountMoves(*play, leaf, side));
                if (play->MoveCount[side] == 0) play->PlyBoard[leaf][0][HeaderCountCol(side)] = 1;
            }
            EXPECT_EQ(state.Best[1], sign * Evaluate(*play, leaf));
            ++fullLines;
        }
    }
    // At most 120 * 3 = 360 lines can be counted; the bound keeps skipped and short lines from
    // emptying the test.
    EXPECT_GT(fullLines, 100);
}

}  // namespace
}  // namespace hj
