// Damaged, random and hostile data files: the loaders never crash and never
// leave an impossible state behind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "computer/side_stats.h"
#include "files_fixture.h"
#include "match/saved_files.h"
#include "match/settings_file.h"
#include "rules/savegame.h"

namespace hj {
namespace {

using Random = std::mt19937;

// Feeds cut, altered, random and very large texts to the settings and saved-game readers and
// checks that the game they leave holds only values in range. The tests build their texts with the
// generators, which share one seeded engine passed by reference, so each draw shifts the ones
// after it. LoadAndCheck loads the settings and then the saved game into a new Game and passes it
// to CheckState; the megabyte test goes through stored files and calls CheckState itself. A failed
// ASSERT leaves only CheckState, so each test loop asks HasFatalFailure before going on.
int Pick(Random& random, int low, int high) {
    // Both ends are included and low must not exceed high, so callers picking an index pass the
    // size less one.
    return std::uniform_int_distribution<int>(low, high)(random);
}

std::string RandomBytes(Random& random, std::size_t length) {
    std::string bytes(length, '\0');
    // The full byte range includes zero bytes, so the text can hold a NUL in its middle and its
    // length must come from size().
    for (char& ch : bytes) ch = static_cast<char>(Pick(random, 0, 255));
    return bytes;
}

// Numbers in and out of every range, with every separator the reader knows.
std::string RandomNumbers(Random& random) {
    static const char* const separators[] = {" ", ",", "\r\n", "  ", " , ", "\n", "\r"};
    std::string text;
    const int count = Pick(random, 0, 400);
    for (int i = 0; i < count; ++i) {
        const int range = Pick(random, 0, 3);
        // Four bands, equally likely: the narrow ones often hit valid flags, sides and board
        // codes, while the widest passes the 16-bit limits of -32768 and 32767.
        const int value = range == 0   ? Pick(random, -3, 3)
                          : range == 1 ? Pick(random, -120, 120)
                          : range == 2 ? Pick(random, -1100, 1100)
                                       : Pick(random, -40000, 40000);
        text += std::to_string(value);
        // 6 is the last index of the seven separators and must change with that table.
        text += separators[Pick(random, 0, 6)];
    }
    return text;
}

// Each token strains number parsing in its own way: 32768 and -32769 lie one past the 16-bit
// range, 3.4E39 fits a double but no float, 1e999 fits neither, and "6,,7" has an empty item
// between its commas.
const char* const kHostileTokens[] = {
    "99999",
    "-99999",
    "32768",
    "-32769",
    "1e308",
    "1e999",
    "-1e999",
    "1D300",
    "nan",
    "inf",
    "0x10",
    "--1",
    "1.5.5",
    ".",
    "-",
    "1e",
    "+",
    "\x1a",
    "1e-999",
    "3.4E39",
    "\x01",
    "\xff",
    "12345678901234567890",
    "0.0000001",
    "6,,7",
};

// A file as a few bytes changed, a number swapped for a hostile token, or a cut.
std::string Damaged(Random& random, std::string text) {
    switch (Pick(random, 0, 3)) {
        case 0: {
            const int changes = Pick(random, 1, 5);
            for (int i = 0; i < changes && !text.empty(); ++i) {
                // The loop tests for an empty text first because the upper bound here would
                // otherwise be -1.
                text[Pick(random, 0, static_cast<int>(text.size()) - 1)] =
                    static_cast<char>(Pick(random, 0, 255));
            }
            return text;
        }
        case 1: {
            const int tokens = Pick(random, 1, 3);
            for (int i = 0; i < tokens; ++i) {
                std::size_t at =
                    static_cast<std::size_t>(Pick(random, 0, static_cast<int>(text.size()) - 1));
                // The search runs forward from a random place, which may lie inside a number.
                // Starting at the 7 of "-75", only "75" is replaced, so the token "99999" gives
                // "-99999".
                at = text.find_first_of("-0123456789", at);
                // No digit or minus sign follows the chosen place, so the text keeps the swaps
                // made so far, perhaps none.
                if (at == std::string::npos) break;
                const std::size_t end = text.find_first_of(" ,\r\n", at);
                text.replace(at, end == std::string::npos ? std::string::npos : end - at,
                             kHostileTokens[Pick(random, 0,
                                                 static_cast<int>(std::size(kHostileTokens)) - 1)]);
            }
            return text;
        }
        case 2:
            // The length may be zero or the full size, so this can return an empty text or the
            // unchanged one.
            return text.substr(0, Pick(random, 0, static_cast<int>(text.size())));
        default:
            return text + RandomBytes(random, Pick(random, 1, 64));
    }
}

bool SquaresHoldGameCodes(const Game& g) {
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridCols; ++c) {
            // The playing squares are numbered from 1. On a 6 x 8 board [0][3] is neither a square
            // nor outside and goes unchecked, while [7][3] must be 0 in both boards.
            const bool square = r >= 1 && r <= Rows(g) && c >= 1 && c <= Cols(g);
            const int code = Abs(g.position[r][c]);
            if (square && !(code <= 3 || (code >= 100 && code <= 103))) return false;
            const bool outside = r > Rows(g) || c > Cols(g);
            if (outside && (g.position[r][c] != 0 || g.play.Rules.BaseBoard[r][c] != 0)) {
                return false;
            }
        }
    }
    return true;
}

class LoaderRobustnessTest : public FilesTest {
  protected:
    // Loads both files' texts into a fresh game and checks what it holds.
    void LoadAndCheck(const std::string& settings, const std::string& savedGame) {
        auto fresh = std::make_unique<Game>(sim.machine);
        Game& h = *fresh;
        ReadSettings(h.match, h.colours, settings);
        LoadSavedGameText(h, savedGame);
        CheckState(h, savedGame);
    }

    void CheckState(Game& h, const std::string& savedGame) {
        const MatchState& m = h.match;
        // This must hold for an empty text too, so it also relies on a new Game starting with a
        // legal size.
        ASSERT_GE(Rows(h), kMinRows);
        ASSERT_LE(Rows(h), kMaxRows);
        ASSERT_GE(Cols(h), kMinCols);
        ASSERT_LE(Cols(h), kMaxCols);
        ASSERT_TRUE(m.SideToMove == WHITE || m.SideToMove == BLACK);
        ASSERT_TRUE(m.StartingSide == WHITE || m.StartingSide == BLACK);
        for (int side = WHITE; side <= BLACK; ++side) {
            ASSERT_TRUE(m.PlayerType[side] == kKeyboardPlayer ||
                        m.PlayerType[side] == kComputerPlayer);
            // The finite check is needed beside the next one, because positive infinity would pass
            // a test for at least 0.
            ASSERT_TRUE(std::isfinite(h.clock.SideTime[side]));
            ASSERT_GE(h.clock.SideTime[side], 0);
        }
        ASSERT_GE(m.PauseTime, 0.1f);
        ASSERT_LE(m.PauseTime, 9.9f);
        ASSERT_TRUE(m.Level == 0 || (m.Level >= 1 && m.Level <= 9));  // 0: not read
        ASSERT_TRUE(std::isfinite(h.clock.TotalTime));
        ASSERT_GE(h.clock.TotalTime, 0);
        const Colours& c = h.colours;
        for (int colour : {c.WhiteColor, c.BlackColor, c.NeutralColor}) {
            ASSERT_GE(colour, 2);
            ASSERT_LE(colour, 7);
        }
        ASSERT_TRUE(c.SquareColor == c.ColCyan || c.SquareColor == c.TextColor);
        ASSERT_GE(h.play.History.Index, 0);
        // The upper bound is included because Index names the last filled slot, not the next free
        // one.
        ASSERT_LE(h.play.History.Index, kHistorySlots);
        ASSERT_GE(h.draw.DrawRefuser, 0);
        ASSERT_LE(h.draw.DrawRefuser, BLACK);
        const RuleState& rules = h.play.Rules;
        ASSERT_TRUE(rules.LoneSide == WHITE || rules.LoneSide == BLACK);
        ASSERT_TRUE(rules.ManySide == WHITE || rules.ManySide == BLACK);

        SavedGame parsed;
        // The text is parsed a second time, apart from the load. The check runs one way: a text
        // that is not whole must not resume, but a whole one that did not resume is accepted.
        const bool whole = ReadSavedGame(savedGame, parsed);
        if (!whole) {
            ASSERT_FALSE(m.Resumed);
        }
        if (m.Resumed) {
            ASSERT_GE(m.MoveNumber, 1);
            ASSERT_GE(m.RoundNumber, 1);
            ASSERT_TRUE(SquaresHoldGameCodes(h));
            // The play state can take the resumed position as it stands.
            UpdateSideStats(h.play, h.position, m.SideToMove);
            ++resumed;
        }
    }

    // Counts the loads that resumed. GoogleTest builds a new fixture object for each test, so it
    // starts at 0, and a test expecting more than 0 proves that the checks for resumed games
    // really ran.
    int resumed = 0;
};

TEST_F(LoaderRobustnessTest, EveryCutOfTheFilesLeavesASaneState) {
    const std::string settings = FixtureBytes("HOPJIG.SET");
    const std::string savedGame = FixtureBytes("HOPJIG.TMP");
    // The end is included, so the last pass loads the whole saved game.
    for (std::size_t cut = 0; cut <= savedGame.size(); ++cut) {
        // The settings cuts cycle from empty to whole while the saved game grows: with 50 bytes of
        // settings, cut 50 gives all of them and cut 51 none.
        LoadAndCheck(settings.substr(0, cut % (settings.size() + 1)), savedGame.substr(0, cut));
        if (HasFatalFailure()) return ADD_FAILURE() << "cut at " << cut;
    }
    EXPECT_GT(resumed, 0);
}

TEST_F(LoaderRobustnessTest, DamagedCopiesOfTheFilesLeaveASaneState) {
    Random random(20240611);
    const std::string settings = FixtureBytes("HOPJIG.SET");
    const std::string savedGame = FixtureBytes("HOPJIG.TMP");
    for (int i = 0; i < 1500; ++i) {
        // Both calls draw from the same engine and C++ leaves the order of arguments open, so a
        // case number may mean other texts under another compiler.
        LoadAndCheck(Damaged(random, settings), Damaged(random, savedGame));
        if (HasFatalFailure()) return ADD_FAILURE() << "case " << i;
    }
    EXPECT_GT(resumed, 0);
}

TEST_F(LoaderRobustnessTest, RandomNumbersAndBinaryGarbageLeaveASaneState) {
    Random random(77);
    for (int i = 0; i < 800; ++i) {
        // Cases 0, 3, 6 and so on use raw bytes for both texts; the others use numbers for both.
        const bool binary = i % 3 == 0;
        const std::string a =
            binary ? RandomBytes(random, Pick(random, 0, 3000)) : RandomNumbers(random);
        const std::string b =
            binary ? RandomBytes(random, Pick(random, 0, 3000)) : RandomNumbers(random);
        LoadAndCheck(a, b);
        if (HasFatalFailure()) return ADD_FAILURE() << "case " << i;
    }
}

TEST_F(LoaderRobustnessTest, MegabyteLinesThroughTheRealFiles) {
    const std::string savedGame = FixtureBytes("HOPJIG.TMP");
    constexpr std::size_t megabyte = std::size_t{1} << 20;
    // Built by appending: GCC 12 warns wrongly about "literal" + string here.
    auto repeated = [](char ch, const std::string& before, const std::string& after) {
        std::string text = before;
        text.append(megabyte, ch);
        text += after;
        return text;
    };
    // In turn: one number a megabyte long, a megabyte of blanks before a good saved game, a 1
    // followed by a megabyte of zeros, and a megabyte of line feeds put in after byte 200.
    const std::vector<std::string> files = {
        repeated('7', "", ""),
        repeated(' ', "", savedGame),
        repeated('0', "1", ""),
        repeated('\n', savedGame.substr(0, 200), savedGame.substr(200)),
    };
    for (const std::string& file : files) {
        PutFile("HOPJIG.SET", file);
        PutFile("HOPJIG.TMP", file);
        auto fresh = std::make_unique<Game>(sim.machine);
        LoadSettings(*fresh);
        LoadSavedGame(*fresh);
        // CheckState has to parse the same text the load saw, so it is read back from the file; an
        // absent file counts as empty, which must not resume.
        const std::string read = fresh->m.files.Read("HOPJIG.TMP").value_or("");
        CheckState(*fresh, read);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace hj
