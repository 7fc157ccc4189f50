// The words after the program's name: --help, -h and --version answered by the
// real program without a game, every other word read for its letters.
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/sim/sim_machine.h"
#include "run_program.h"
#include "title/cgas.h"

namespace hj {
namespace {

TEST(CommandLineTest, OnlyExactWordsAskForUsageOrVersionAndOtherWordsKeepTheirLetters) {
    struct Case {
        std::vector<std::string_view> words;
        StartRequest request;
        bool soundOn;  // for a game: what the letters leave
    };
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
        EXPECT_EQ(read.text, joined);
        if (c.request != StartRequest::Play) continue;
        SimMachine sim(read.text);
        bool colour = false, sound = !c.soundOn;
        DisplayMode(sim.machine, colour, sound);
        EXPECT_EQ(sound, c.soundOn);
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
    EXPECT_EQ(version.out.rfind("hopjig " HOPJIG_VERSION "\n", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("\nLicense GPL-2.0-or-later"), std::string::npos);
    EXPECT_EQ(version.err, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "no game wrote its files";

    // Any other word starts a game, which cannot run without a terminal.
    const ProgramRun game = RunProgram(HOPJIG_BINARY, "--versions", folder.Path());
    EXPECT_NE(game.status, 0);
    EXPECT_EQ(game.out, "");
}

}  // namespace
}  // namespace hj
