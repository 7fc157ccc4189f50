// The real program and the terminal back end in tmux, read back from the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sim/sim_machine.h"
#include "tmux_session.h"

namespace hj {
namespace {

// The background colour (0-7, -1 for the default) of each column of a line
// captured with its SGR sequences.
std::vector<int> Backgrounds(const std::string& line) {
    std::vector<int> columns;
    int bg = -1;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '\033' && i + 1 < line.size() && line[i + 1] == '[') {
            const std::size_t end = line.find_first_of("m", i);
            std::istringstream codes(line.substr(i + 2, end - i - 2));
            for (std::string code; std::getline(codes, code, ';');) {
                const int n = code.empty() ? 0 : std::stoi(code);
                if (n == 0 || n == 49) bg = -1;
                if (n >= 40 && n <= 47) bg = n - 40;
            }
            i = end + 1;
            continue;
        }
        // One column per character; UTF-8 continuation bytes add none.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) columns.push_back(bg);
        ++i;
    }
    return columns;
}

// Waits for the title's prompt and for its spinner to turn, so the title is
// past the point where it discards keys typed ahead.
bool WaitForPrompt(const TmuxSession& tmux) {
    if (!tmux.WaitFor("PRESS SPACE BAR TO BEGIN-")) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
}

// Runs the program under a shell that reports its exit status and then stays,
// so the terminal's state after the program can be read.
bool WaitForExit(const TmuxSession& tmux) {
    return tmux.WaitFor("EXITED ");
}

// The terminal's special modes are off again and the cursor is shown.
void ExpectRestored(const TmuxSession& tmux) {
    EXPECT_EQ(tmux.Display("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.Display("#{mouse_any_flag}#{mouse_sgr_flag}#{mouse_standard_flag}"), "000");
    EXPECT_EQ(tmux.Display("#{cursor_flag}"), "1");
}

class EndToEndTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    }
    ScratchFolder folder_;
};

TEST_F(EndToEndTest, TitleScreenThenQuitRestoresTheTerminal) {
    TmuxSession tmux(80, 25, folder_.Path(), ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(WaitForPrompt(tmux)) << tmux.Capture();
    std::vector<std::string> lines = Lines(tmux.Capture());
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("HOPJIG", 0), 0u) << lines[0];
    EXPECT_EQ(lines[5].rfind("PRESS SPACE BAR TO BEGIN-", 0), 0u) << lines[5];
    EXPECT_EQ(tmux.Display("#{alternate_on}"), "1");

    // A key leads on to the game; QUIT confirmed before a game is under way
    // ends the program at once.
    tmux.SendKeys("Space");
    ASSERT_TRUE(tmux.WaitFor("F1=QUIT")) << tmux.Capture();
    tmux.SendKeys("F1");
    ASSERT_TRUE(tmux.WaitFor("QUIT?")) << tmux.Capture();
    tmux.SendKeys("y");
    ASSERT_TRUE(WaitForExit(tmux)) << tmux.Capture();
    EXPECT_NE(tmux.Capture().find("EXITED 0"), std::string::npos) << tmux.Capture();
    ExpectRestored(tmux);
    // The last screen stays in view, in its colours.
    const std::string after = tmux.Capture(true);
    EXPECT_NE(after.find("F1=QUIT"), std::string::npos) << after;
    EXPECT_NE(after.find("44m"), std::string::npos) << "blue background";
}

TEST_F(EndToEndTest, CentredWithABorderFrameInALargerTerminal) {
    TmuxSession tmux(100, 30, folder_.Path(), ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(WaitForPrompt(tmux)) << tmux.Capture();
    const std::vector<std::string> lines = Lines(tmux.Capture());
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[2].find("HOPJIG"), 10u) << lines[2];
    EXPECT_EQ(lines[7].find("PRESS SPACE BAR TO BEGIN-"), 10u) << lines[7];
    // Two columns of frame in the border colour, blue (terminal colour 4), left
    // and right of the screen; black beyond.
    constexpr int kBlue = 4;
    const std::vector<std::string> coloured = Lines(tmux.Capture(true));
    for (int row : {2, 14, 26}) {
        const std::vector<int> bg = Backgrounds(coloured[row]);
        ASSERT_GE(bg.size(), 92u) << coloured[row];
        for (int col : {8, 9, 10, 89, 90, 91}) EXPECT_EQ(bg[col], kBlue) << row << "," << col;
        for (int col : {0, 7}) EXPECT_NE(bg[col], kBlue) << row << "," << col;
        if (bg.size() > 92) {
            EXPECT_NE(bg[92], kBlue) << row;
        }
    }
}

TEST_F(EndToEndTest, MonochromeWithTheLetterM) {
    TmuxSession tmux(80, 25, folder_.Path(), ProgramCommand(HOPJIG_BINARY, "m"));
    ASSERT_TRUE(WaitForPrompt(tmux)) << tmux.Capture();
    const std::string screen = tmux.Capture(true);
    for (const char* hue : {"44m", "41m", "93m", "33m"}) {
        EXPECT_EQ(screen.find(hue), std::string::npos) << hue;
    }
}

TEST_F(EndToEndTest, SignalsRestoreTheTerminalAndEndTheProgram) {
    struct Case {
        const char* signal;
        const char* exited;  // the shell's report; crash signals may meet a sanitizer first
        bool orderly;        // an orderly end leaves the last screen in view
    };
    for (const Case c : {Case{"TERM", "EXITED 143", true},
                         {"INT", "EXITED 130", true},
                         {"HUP", "EXITED 129", true},
                         {"SEGV", "EXITED ", false},
                         {"ABRT", "EXITED ", false}}) {
        SCOPED_TRACE(c.signal);
        TmuxSession tmux(80, 25, folder_.Path(), ProgramCommand(HOPJIG_BINARY));
        ASSERT_TRUE(WaitForPrompt(tmux)) << tmux.Capture();
        // The program is the child of the pane's shell.
        const std::string shell = tmux.Display("#{pane_pid}");
        ASSERT_FALSE(shell.empty());
        const std::string kill = std::string("kill -") + c.signal + " $(pgrep -P " + shell + ")";
        ASSERT_EQ(std::system(kill.c_str()), 0);
        ASSERT_TRUE(WaitForExit(tmux)) << tmux.Capture();
        const std::string screen = tmux.Capture();
        EXPECT_NE(screen.find(c.exited), std::string::npos) << screen;
        EXPECT_EQ(screen.find("EXITED 0"), std::string::npos) << screen;
        if (c.orderly) {
            EXPECT_NE(screen.find("PRESS SPACE BAR TO BEGIN-"), std::string::npos) << screen;
        }
        ExpectRestored(tmux);
    }
}

TEST_F(EndToEndTest, SmallTerminalShowsANoticeAndTheGameGoesOn) {
    TmuxSession tmux(60, 20, folder_.Path(), ProgramCommand(HOPJIG_BINARY));
    // The whole notice, broken between words where the terminal is narrow.
    ASSERT_TRUE(tmux.WaitFor("60 x 20.")) << tmux.Capture();
    const std::vector<std::string> lines = Lines(tmux.Capture());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "HOPJIG needs a terminal of 80 x 25 or more; this one is");
    EXPECT_EQ(lines[1], "60 x 20.");
    tmux.Tmux("resize-window -t e2e -x 30 -y 10");
    ASSERT_TRUE(tmux.WaitFor("30 x 10.")) << tmux.Capture();
    const std::vector<std::string> narrow = Lines(tmux.Capture());
    ASSERT_GE(narrow.size(), 3u);
    EXPECT_EQ(narrow[0], "HOPJIG needs a terminal of");
    EXPECT_EQ(narrow[1], "80 x 25 or more; this one is");
    EXPECT_EQ(narrow[2], "30 x 10.");
    tmux.Tmux("resize-window -t e2e -x 80 -y 25");
    ASSERT_TRUE(tmux.WaitFor("PRESS SPACE BAR TO BEGIN-")) << tmux.Capture();
    EXPECT_EQ(Lines(tmux.Capture())[5].rfind("PRESS SPACE BAR TO BEGIN-", 0), 0u);
}

TEST_F(EndToEndTest, KeysAndMouseReachTheMachine) {
    TmuxSession tmux(80, 25, folder_.Path(), ProgramCommand(PROBE_BINARY));
    ASSERT_TRUE(tmux.WaitFor("PROBE READY")) << tmux.Capture();
    tmux.SendKeys("F1 F10 Up Down Left Right a B C-d Enter");
    ASSERT_TRUE(tmux.WaitFor("KEYS: 315 324 328 336 331 333 97 66 4 13")) << tmux.Capture();
    // Esc alone arrives without waiting for more of a sequence.
    tmux.SendKeys("Escape");
    ASSERT_TRUE(tmux.WaitFor(" 13 27", 0.5)) << tmux.Capture();

    // SGR mouse reports: press and release at column 31, row 9; then motion.
    tmux.SendKeys("\033[<0;31;9M", true);
    tmux.SendKeys("\033[<0;31;9m", true);
    ASSERT_TRUE(tmux.WaitFor("PRESSED AT 1 31 9")) << tmux.Capture();
    tmux.SendKeys("\033[<35;20;6M", true);
    ASSERT_TRUE(tmux.WaitFor("MOUSE 0 20 6")) << tmux.Capture();
    // The pointer: character 4 in bright white where the mouse is.
    const std::vector<std::string> lines = Lines(tmux.Capture());
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[5].substr(19, 3), "\u2666") << lines[5];
    EXPECT_EQ(tmux.Display("#{mouse_any_flag}#{mouse_sgr_flag}"), "11");

    tmux.SendKeys("q");
    ASSERT_TRUE(WaitForExit(tmux));
    ExpectRestored(tmux);
}

// A sanitizer's report ends the program without a signal: the terminal is
// put back first, so the report stands on the ordinary screen and the shell
// after it reads lines again.
TEST_F(EndToEndTest, ASanitizerReportRestoresTheTerminal) {
#ifndef HOPJIG_SANITIZE_BUILD
    GTEST_SKIP() << "only the sanitizer build reports";
#endif
    // Unsymbolised, the report comes quickly on a busy machine too.
    const std::string command = "env ASAN_OPTIONS=symbolize=0 TERM=xterm-256color " +
                                ShellQuote(PROBE_BINARY) +
                                "; status=$?; stty -a; echo \"EXITED $status\"; exec sleep 600";
    TmuxSession tmux(80, 25, folder_.Path(), command);
    ASSERT_TRUE(tmux.WaitFor("PROBE READY", 60)) << tmux.Capture();
    EXPECT_EQ(tmux.Display("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"), "111");
    tmux.SendKeys("!", true);
    ASSERT_TRUE(tmux.WaitFor("EXITED ", 60)) << tmux.Capture();
    ExpectRestored(tmux);
    // The whole of the ordinary screen, with what scrolled off it.
    const std::string shown = tmux.Tmux("capture-pane -p -J -S - -t e2e");
    EXPECT_NE(shown.find("ERROR: AddressSanitizer: heap-buffer-overflow"), std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("EXITED 0"), std::string::npos) << shown;
    // Out of raw mode: lines are edited and echoed again (stty's words).
    std::set<std::string> words;
    std::istringstream in(shown);
    for (std::string word; in >> word;) words.insert(word);
    for (const std::string mode : {"icanon", "echo", "isig", "icrnl"}) {
        EXPECT_TRUE(words.count(mode) && !words.count("-" + mode)) << mode << "\n" << shown;
    }
}

// The refusal names its reason.
TEST_F(EndToEndTest, ATerminalThatCannotPlaceTheCursorIsRefused) {
    struct Case {
        const char* environment;
        const char* message;
    };
    for (const Case c : {
             Case{"-u TERM", "hopjig: HOPJIG cannot use this terminal: TERM is not set"},
             {"TERM=", "hopjig: HOPJIG cannot use this terminal: TERM is not set"},
             {"TERM=dumb",
              "hopjig: HOPJIG cannot use this terminal: TERM=dumb cannot place the "
              "cursor"},
             {"TERM=no-such-terminal",
              "hopjig: HOPJIG cannot use this terminal: TERM=no-such-terminal is unknown"},
         }) {
        SCOPED_TRACE(c.environment);
        const std::string command = std::string("env ") + c.environment + " " +
                                    ShellQuote(HOPJIG_BINARY) +
                                    "; echo \"EXITED $?\"; exec sleep 600";
        TmuxSession tmux(120, 25, folder_.Path(), command);
        ASSERT_TRUE(WaitForExit(tmux)) << tmux.Capture();
        const std::string screen = tmux.Capture();
        EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
        EXPECT_NE(screen.find("EXITED 1"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("PRESS SPACE BAR"), std::string::npos) << screen;
        ExpectRestored(tmux);
    }
}

}  // namespace
}  // namespace hj
