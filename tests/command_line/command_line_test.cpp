// The words after the program's name: --help, -h and --version answered by the
// real program without a game, every other word read for its letters.
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/sim_machine.h"
#include "run_program.h"
#include "title/display_mode.h"

namespace hj {
namespace {

// Runs each word list through ReadCommandLine and, for those that ask for a game, passes the
// resulting text on to DisplayMode, so parsing and the search for letters are tested as one path.
TEST(CommandLineTest, OnlyExactWordsAskForUsageOrVersionAndOtherWordsKeepTheirLetters) {
    struct Case {
        std::vector<std::string_view> words;
        StartRequest request;
        bool soundOn;  // for a game: what the letters leave
    };
    // The first exact word decides: "--help" before "--version" gives Usage, "--version" before
    // "-h" gives Version. A near miss is a plain word whose letters count in either case, so
    // "--versions" and "--VERSION" both turn the sound off through their s, while "-H" and
    // "--help=all" hold none and leave it on.
    const Case cases[] = {
        {{"--help"}, StartRequest::Usage, true},
        {{"-h"}, StartRequest::Usage, true},
        {{"--version"}, StartRequest::Version, true},
        {{"ms", "--version"}, StartRequest::Version, true},
        {{"--help", "--version"}, StartRequest::Usage, true},
        {{"--version", "-h"}, StartRequest::Version, true},
        {{}, StartRequest::Play, true},
        {{"xsx"}, StartRequest::Play, false},
        {{"x", "s"}, StartRequest::Play, false},
        {{"--versions"}, StartRequest::Play, false},
        {{"--VERSION"}, StartRequest::Play, false},
        {{"-H"}, StartRequest::Play, true},
        {{"-hs"}, StartRequest::Play, false},
        {{"--help=all"}, StartRequest::Play, true},
    };
    for (const Case& c : cases) {
        const CommandLineRequest read = ReadCommandLine(c.words);
        std::string joined;
        for (const std::string_view word : c.words) {
            if (!joined.empty()) joined += ' ';
            joined += word;
        }
        SCOPED_TRACE('"' + joined + '"');
        EXPECT_EQ(read.request, c.request);
        // The text keeps every word of these rows, joined by single blanks, also when usage or the
        // version is asked for: "ms" and "--version" give "ms --version".
        EXPECT_EQ(read.text, joined);
        // The soundOn of a Usage or Version row is never looked at.
        if (c.request != StartRequest::Play) continue;
        SimMachine sim(read.text);
        // Sound starts as the opposite of the expected value, so the check below fails if
        // DisplayMode leaves it untouched.
        bool colour = false, sound = !c.soundOn;
        DisplayMode(sim.machine, colour, sound);
        EXPECT_EQ(sound, c.soundOn);
    }
}

// "--user-data" itself contains an s, which would silence the game if the word stayed in the text
// that CommandLineHas searches.
TEST(CommandLineTest, TheUserDataWordIsNoPartOfTheLetters) {
    struct Case {
        std::vector<std::string_view> words;
        bool userData;
        std::string text;
    };
    // The word may stand anywhere and leaves no extra blank behind: "m", "--user-data", "s"
    // becomes "m s". A longer word or one in capitals is not recognised and stays in the text
    // whole.
    const Case cases[] = {
        {{"--user-data"}, true, ""},
        {{"--user-data", "ms"}, true, "ms"},
        {{"m", "--user-data", "s"}, true, "m s"},
        {{"--user-datas"}, false, "--user-datas"},
        {{"--USER-DATA"}, false, "--USER-DATA"},
    };
    for (const Case& c : cases) {
        const CommandLineRequest read = ReadCommandLine(c.words);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read.userData, c.userData);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.request, StartRequest::Play);
    }
    // Only the letters it carries besides turn the mouse and the sound off.
    SimMachine sim(ReadCommandLine({"--user-data"}).text);
    bool colour = false, sound = false;
    DisplayMode(sim.machine, colour, sound);
    EXPECT_TRUE(sound);
}

TEST(CommandLineTest, TheUserDataFolderFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        std::optional<std::filesystem::path> folder;
    };
    // A null pointer stands for an unset variable. XDG_DATA_HOME gets only "hopjig" appended, HOME
    // gets ".local/share/hopjig". A relative XDG_DATA_HOME is passed over in favour of HOME, and
    // with neither variable there is no folder.
    const Case cases[] = {
        {"/data", "/home/a", std::filesystem::path("/data/hopjig")},
        {nullptr, "/home/a", std::filesystem::path("/home/a/.local/share/hopjig")},
        {"", "/home/a", std::filesystem::path("/home/a/.local/share/hopjig")},
        {"relative/data", "/home/a", std::filesystem::path("/home/a/.local/share/hopjig")},
        {"/data", nullptr, std::filesystem::path("/data/hopjig")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const Case& c : cases) {
        // Null is replaced before the text is joined, since a std::string must not be built from a
        // null pointer.
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(UserDataFolder(c.xdgDataHome, c.home), c.folder);
    }
}

TEST(CommandLineTest, TheProgramPrintsUsageOrVersionAndExitsWithoutAGame) {
    ScratchFolder folder;
    for (const char* word : {"--help", "-h"}) {
        SCOPED_TRACE(word);
        const ProgramRun run = RunProgram(HOPJIG_BINARY, word, folder.Path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, UsageText());
        EXPECT_EQ(run.err, "");
    }
    const ProgramRun version = RunProgram(HOPJIG_BINARY, "--version", folder.Path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, VersionText());
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(version.out.rfind("hopjig " HOPJIG_VERSION "\n", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("\nLicense GPL-2.0-or-later"), std::string::npos);
    EXPECT_EQ(version.err, "");
    // Checked before the run below, the only one here that gets as far as starting a game.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "no game wrote its files";

    // Any other word starts a game, which cannot run without a terminal.
    const ProgramRun game = RunProgram(HOPJIG_BINARY, "--versions", folder.Path());
    EXPECT_NE(game.status, 0);
    EXPECT_EQ(game.out, "");
}

TEST(CommandLineTest, TheProgramMakesTheUserDataFolderOrSaysWhyNot) {
    ScratchFolder folder;
    // Built by appending: GCC 12 warns wrongly about "literal" + string here.
    std::string program = "'";
    program.append(HOPJIG_BINARY).append("'");
    // The variable is set through env for the started program alone; the test's own environment
    // stays as it is.
    std::string withData = "XDG_DATA_HOME='";
    withData.append((folder.Path() / "data").string()).append("' ").append(program);
    withData.append(" --user-data");
    const std::filesystem::path made = folder.Path() / "data" / "hopjig";
    // The folder is made before the game looks for its screen, which it does
    // not find here.
    const ProgramRun run = RunProgram("env", withData, folder.Path());
    EXPECT_NE(run.status, 0);
    // The test creates neither "data" nor "hopjig", so the program has to make both levels.
    EXPECT_TRUE(std::filesystem::is_directory(made));

    // With -u, env removes both variables, the case in which UserDataFolder returns no folder.
    std::string homelessWords = "-u XDG_DATA_HOME -u HOME ";
    homelessWords.append(program).append(" --user-data");
    const ProgramRun homeless = RunProgram("env", homelessWords, folder.Path());
    EXPECT_EQ(homeless.status, 1);
    EXPECT_EQ(homeless.err, "hopjig: --user-data: neither XDG_DATA_HOME nor HOME is set\n");

    // A file where the folder should be.
    std::filesystem::remove_all(made);
    { std::ofstream(made) << "not a folder"; }
    // Only "hopjig" was removed; its parent "data" remains, so the file could be created in its
    // place, and the temporary stream has already closed it.
    const ProgramRun blocked = RunProgram("env", withData, folder.Path());
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.err.rfind("hopjig: cannot make the folder ", 0), 0u) << blocked.err;
}

}  // namespace
}  // namespace hj
