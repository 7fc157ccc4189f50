// The whole program on the simulated machine started on damaged data files:
// a saved game holding a value no game holds is not resumed, one at the limits
// of its counts plays on without wrapping them, and the screen stays readable.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/keys.h"
#include "rules/savegame.h"
#include "whole_program.h"

namespace hj {
namespace {

using whole::End;
using whole::WholeProgram;

// The hand-written saved game (4 x 4, BLACK the computer to move in round 1)
// with its line `index` (0 first) replaced.
std::string FixtureWithLine(std::size_t index, const std::string& line) {
    const std::string fixture = FixtureBytes("HOPJIG.TMP");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < fixture.size();) {
        const std::size_t end = fixture.find("\r\n", at);
        lines.push_back(fixture.substr(at, end - at));
        at = end + 2;
    }
    lines.at(index) = line;
    std::string text;
    for (const std::string& each : lines) text += each + "\r\n";
    return text;
}

constexpr std::size_t kTimesLine = 0, kCountsLine = 2, kOptionsLine = 3, kDrawLine = 26;

TEST(DamagedFiles, ASavedGameIsResumedOnlyWhenTheGameCanPlayOnWithIt) {
    struct Case {
        const char* what;
        std::size_t line;
        std::string text;
        bool resumed;
        std::string drawBox;  // the text of its last row when resumed, "" when none shows
    };
    const Case cases[] = {
        {"an offer refused by no side", kDrawLine, "-1  0  9  0  0", false, ""},
        {"an offer refused by side 3", kDrawLine, "-1  3  11  0  0", false, ""},
        {"a deadline beyond the countdown", kDrawLine, "-1  1  5000  0  0", false, ""},
        {"a negative deadline", kDrawLine, "-1  1  -2147483648  0  0", false, ""},
        {"a header value off the grid", kDrawLine, "-1  1  11  4  900", false, ""},
        {"a refused offer counting down", kDrawLine, "-1  1  11  4  2", true, "( 2)"},
        {"no refusal, the rest unused", kDrawLine, " 0  7  123  -5  500", true, ""},
        {"the lone and many side alike", kOptionsLine, " 0  0 -1  0  0  0  1  1  2", false, ""},
        {"a negative piece count", kOptionsLine, " 0  0 -1  0  0 -3  1  2  2", false, ""},
        {"a game time beyond the counts", kTimesLine, " 1D300  40  35", false, ""},
        {"counts at their limit", kCountsLine, " 2147483647  2147483647", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WholeProgram run;
        run.PutFile("HOPJIG.TMP", FixtureWithLine(c.line, c.text));
        if (c.resumed) {
            // The draw-offer and level questions, then BLACK (the computer)
            // plays its turn and WHITE is asked.
            run.Key('N').Key('1').Wait(4);
        } else {
            // A new game, both sides played by the computer, for a few turns.
            run.Key(KeyF(3)).Answer(4, 4, "NNN", 'N', 1).Wait(6);
        }
        ASSERT_EQ(run.Run(), End::ScriptUsedUp) << run.EndReason();
        const MatchState& m = run.game().match;
        EXPECT_EQ(m.GameNumber, 1);
        EXPECT_TRUE(m.GameInProgress || m.GameOver);
        if (c.resumed) {
            EXPECT_TRUE(run.Shows("YOUR MOVE? "));
            EXPECT_EQ(run.Shows("DRAW IN"), !c.drawBox.empty());
            if (!c.drawBox.empty()) {
                EXPECT_TRUE(run.Shows(c.drawBox));
            }
        } else {
            EXPECT_FALSE(run.Shows("DRAW IN"));
            EXPECT_GE(m.MoveNumber, 2) << "the new game was played";
        }
    }
}

// The counts of a saved game at their limit stay there, on the screen and in
// the file saved at QUIT.
TEST(DamagedFiles, CountsAtTheirLimitDoNotWrap) {
    WholeProgram run;
    run.PutFile("HOPJIG.TMP", FixtureWithLine(kCountsLine, " 2147483647  2147483647"));
    run.Key('N').Key('1').Wait(4).Quit();
    ASSERT_EQ(run.Run(), End::Returned) << run.EndReason();
    EXPECT_EQ(run.Text(1, 1, 45), "GAME:    1  ROUND:2147483647  MOVE:2147483647");
    SavedGame saved;
    ASSERT_TRUE(ReadSavedGame(run.File("HOPJIG.TMP").value_or(""), saved));
    EXPECT_EQ(saved.MoveNumber, 2147483647);
    EXPECT_EQ(saved.RoundNumber, 2147483647);
    EXPECT_EQ(saved.SideToMove, WHITE);
}

// Big tallies and a negative one, and a game of many rounds and seconds: row 24
// keeps its marks, and the result prints its counts whole.
TEST(DamagedFiles, BigCountsPrintWholeAndRow24KeepsItsMarks) {
    WholeProgram run;
    run.PutFile("HOPJIG.SCR", "-5 12345 32767\r\n");
    std::string savedGame = FixtureWithLine(kCountsLine, " 24691356  12345678");
    savedGame = savedGame.replace(0, savedGame.find("\r\n"), " 12345678  40  35");
    run.PutFile("HOPJIG.TMP", savedGame);
    run.Key('N').Key('1').Wait(5);
    run.Type("RYY").Wait(3);  // WHITE resigns in round 12345679
    ASSERT_EQ(run.Run(), End::ScriptUsedUp) << run.EndReason();
    EXPECT_TRUE(std::regex_match(
        run.Row(22),
        std::regex(R"( *BLACK WINS GAME NUMBER 1 IN 12345679 ROUNDS \(TIME: 123456\d\d SEC\) *)")))
        << run.Row(22);
    // BLACK's tally stays at its limit.
    EXPECT_EQ(run.Text(24, 1, 53), "MATCHES: TIE:     0 WHITE:12345 BLACK:32767 F6=\x02 F9=\x01");
    EXPECT_EQ(run.File("HOPJIG.SCR"), " 0             12345         32767 \r\n");
}

}  // namespace
}  // namespace hj
