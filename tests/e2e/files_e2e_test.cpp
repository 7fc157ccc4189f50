// The real program and its data folder, in tmux: files it cannot read are left
// as they are, and a second copy in the same folder stays out of the first
// one's way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/sim/sim_machine.h"
#include "tmux_session.h"

namespace hj {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry of the folder with its bytes (a plain file) or its type.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::file_status status = fs::symlink_status(entry.path());
        contents[entry.path().filename().string()] =
            status.type() == fs::file_type::regular
                ? ReadAll(entry.path()) + " mode " +
                      std::to_string(static_cast<int>(status.permissions() & fs::perms::all))
                : "type " + std::to_string(static_cast<int>(status.type()));
    }
    return contents;
}

class FilesEndToEndTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    }
    ScratchFolder folder_;
};

// Files of the game's names that it cannot read (mode 000): it starts a new
// game as if they were missing, and at QUIT during that game it replaces none
// of them. For root every file can be read, so the game then runs as nobody.
TEST_F(FilesEndToEndTest, FilesItCannotReadAreNeverReplaced) {
    std::string command = ProgramCommand(HOPJIG_BINARY);
    if (::geteuid() == 0) {
        const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        const std::string reach = nobody + " test -x " + ShellQuote(HOPJIG_BINARY);
        if (std::system((reach + " >/dev/null 2>&1").c_str()) != 0) {
            GTEST_SKIP() << "no setpriv, or the program is out of an unprivileged user's reach";
        }
        fs::permissions(folder_.Path(), fs::perms::all);
        command = ProgramCommand(
            "setpriv", "--reuid=65534 --regid=65534 --clear-groups " + ShellQuote(HOPJIG_BINARY));
    }
    const std::map<std::string, std::string> files = {
        {"HOPJIG.SCR", " 5             6             7 \r\n"},
        {"HOPJIG.SET", " 2             2             1             2 \r\n"},
        {"HOPJIG.TMP", "a game the player wants back\r\n"},
    };
    for (const auto& [name, bytes] : files) {
        std::ofstream(folder_.Path() / name, std::ios::binary) << bytes;
        fs::permissions(folder_.Path() / name, fs::perms::none);
    }
    const auto before = Contents(folder_.Path());
    {
        TmuxSession tmux(80, 25, folder_.Path().string(), command);
        ASSERT_TRUE(ReachFirstMove(tmux)) << tmux.Capture();
        // The tally was not read, so row 24 starts from 0.
        EXPECT_NE(tmux.Capture().find("MATCHES: TIE:     0"), std::string::npos);
        ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();
    }
    EXPECT_EQ(Contents(folder_.Path()), before);
}

// A second copy started where one runs says so before it takes the terminal
// and ends with status 1, touching nothing: not the first one's files, not a
// temporary file of a save the first one is making. The first then saves as
// ever.
TEST_F(FilesEndToEndTest, ASecondCopyInTheFolderSaysSoAndLeavesTheFirstAlone) {
    std::ofstream(folder_.Path() / "HOPJIG.SCR") << " 1  2  3 ";
    TmuxSession first(80, 25, folder_.Path().string(), ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(BeginWithTwoKeyboardPlayers(first)) << first.Capture();
    std::ofstream(folder_.Path() / "HOPJIG.TMP.new-Ab12Cd") << "a save in progress";
    const auto before = Contents(folder_.Path());
    {
        TmuxSession second(80, 25, folder_.Path().string(), ProgramCommand(HOPJIG_BINARY));
        ASSERT_TRUE(second.WaitFor("EXITED 1")) << second.Capture();
        EXPECT_NE(
            second.Capture().find("hopjig: another copy of the game is running in this folder"),
            std::string::npos)
            << second.Capture();
        EXPECT_EQ(second.Capture().find("PRESS SPACE BAR"), std::string::npos) << "no title";
    }
    EXPECT_EQ(Contents(folder_.Path()), before);

    ASSERT_TRUE(AnswerPlainFourByFour(first)) << first.Capture();
    ASSERT_TRUE(QuitWithF1(first)) << first.Capture();
    EXPECT_EQ(ReadAll(folder_.Path() / "HOPJIG.SCR"), " 1             2             3 \r\n");
    EXPECT_TRUE(fs::is_regular_file(folder_.Path() / "HOPJIG.TMP"));
    EXPECT_TRUE(fs::is_regular_file(folder_.Path() / "HOPJIG.SET"));
}

}  // namespace
}  // namespace hj
