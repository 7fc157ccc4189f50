// The Debian package as dpkg unpacks it: its files in the Debian places, its
// programs run from there, the game started as its desktop entry starts it
// (files in the user's data folder, help found beside the install), and
// Debian's own checks over the package and its desktop files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/sim/sim_machine.h"
#include "run_program.h"
#include "tmux_session.h"

namespace hj {
namespace {

// The paths below are built from this one when the program starts, in the order they are defined,
// so it has to stay first.
const std::filesystem::path kRoot = HOPJIG_PACKAGE_ROOT;
const std::filesystem::path kGame = kRoot / "usr" / "games" / "hopjig";
const std::filesystem::path kTool = kRoot / "usr" / "games" / "hopjig-tool";
const std::filesystem::path kDesktopEntry =
    kRoot / "usr" / "share" / "applications" / "io.github.hopjig.Hopjig.desktop";
const std::filesystem::path kMetainfo =
    kRoot / "usr" / "share" / "metainfo" / "io.github.hopjig.Hopjig.metainfo.xml";

// A file that cannot be opened gives an empty string and no error, so a missing file shows up only
// as text that is not found.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Quoted(const std::filesystem::path& path) {
    return ShellQuote(path.string());
}

// The package file that make package built.
std::filesystem::path PackageFile() {
    // The whole text of the list file becomes the path, so it has to hold one name and no line
    // end: a newline would count as part of the name.
    return FileText(HOPJIG_PACKAGE_LIST);
}

TEST(PackageTest, EveryFileInItsDebianPlace) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot)) {
        // Paths are shortened by their text alone, so a link to a file is listed under its own
        // name and not its target's.
        if (!entry.is_directory()) files.insert(entry.path().lexically_relative(kRoot).string());
    }
    std::set<std::string> icons;
    // The whole path has to match, so an icon under another name stays in `files` and fails the
    // comparison below.
    const std::regex icon(
        R"(usr/share/icons/hicolor/(\d+x\d+/apps/hopjig\.png|scalable/apps/hopjig\.svg))");
    for (auto it = files.begin(); it != files.end();) {
        if (std::regex_match(*it, icon)) {
            icons.insert(*it);
            // Erasing invalidates the iterator; the one returned already stands on the next path,
            // so this branch must not step again.
            it = files.erase(it);
        } else {
            ++it;
        }
    }
    const std::set<std::string> expected = {
        "usr/games/hopjig",
        "usr/games/hopjig-tool",
        "usr/share/games/hopjig/HOPJIG.DOC",
        "usr/share/man/man6/hopjig.6.gz",
        "usr/share/man/man1/hopjig-tool.1.gz",
        "usr/share/applications/io.github.hopjig.Hopjig.desktop",
        "usr/share/metainfo/io.github.hopjig.Hopjig.metainfo.xml",
        "usr/share/doc/hopjig/copyright",
        "usr/share/doc/hopjig/changelog.Debian.gz",
        "usr/share/lintian/overrides/hopjig",
    };
    // Equality of the sets catches a file too many as well as one missing.
    EXPECT_EQ(files, expected);
    // Icons of other sizes may be there, but only this one is required.
    EXPECT_EQ(icons.count("usr/share/icons/hicolor/48x48/apps/hopjig.png"), 1u);

    for (const auto& program : {kGame, kTool}) {
        struct stat info {};
        ASSERT_EQ(::stat(program.c_str(), &info), 0) << program;
        // The mask takes in the setuid, setgid and sticky bits, so a mode of 02755 fails too.
        EXPECT_EQ(info.st_mode & 07777, 0755u) << program;
    }
    EXPECT_EQ(FileText(kRoot / "usr/share/games/hopjig/HOPJIG.DOC"), FileText(HOPJIG_DOC_FILE));
    const std::string copyright = FileText(kRoot / "usr/share/doc/hopjig/copyright");
    // A search backwards from position 0 can match only there, which makes this a test of how the
    // text starts.
    EXPECT_EQ(
        copyright.rfind(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0u);
    // The newlines on both sides make this a whole line: "License: GPL-2+ with" and more after it
    // would not match.
    EXPECT_NE(copyright.find("\nLicense: GPL-2+\n"), std::string::npos);
    EXPECT_NE(copyright.find("default8x16"), std::string::npos);
}

TEST(PackageTest, TheControlFieldsNameTheGameItsSectionAndItsLibraries) {
    ScratchFolder folder;
    const ProgramRun fields =
        RunProgram("dpkg-deb", "-f " + Quoted(PackageFile()) + " Package Version Section Depends",
                   folder.Path());
    ASSERT_EQ(fields.status, 0) << fields.err;
    EXPECT_NE(fields.out.find("Package: hopjig\n"), std::string::npos) << fields.out;
    // The version is joined to its neighbours as a string literal; the "-1" is the package's own
    // revision and has to change here along with it.
    EXPECT_NE(fields.out.find("Version: " HOPJIG_VERSION "-1\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Section: games\n"), std::string::npos) << fields.out;
    // Read off the programs' shared libraries.
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libncursesw6", "libstdc++6"}) {
        EXPECT_NE(fields.out.find(library), std::string::npos) << library << "\n" << fields.out;
    }
}

TEST(PackageTest, TheProgramsRunFromTheGamesFolder) {
    ScratchFolder folder;
    const ProgramRun game = RunProgram(kGame, "--version", folder.Path());
    EXPECT_EQ(game.status, 0);
    EXPECT_EQ(game.out.rfind("hopjig " HOPJIG_VERSION "\n", 0), 0u) << game.out;
    EXPECT_NE(game.out.find("GPL-2.0-or-later"), std::string::npos);
    const ProgramRun tool = RunProgram(kTool, "--version", folder.Path());
    EXPECT_EQ(tool.status, 0);
    EXPECT_EQ(tool.out.rfind("hopjig-tool " HOPJIG_VERSION "\n", 0), 0u) << tool.out;
}

// The entry's Exec line, its program taken from the package.
std::string DesktopCommand() {
    // An empty result means there is no Exec line or it names another program; the caller checks
    // for that before starting anything.
    const std::string entry = FileText(kDesktopEntry);
    // The leading newline keeps a TryExec line from matching.
    const std::size_t at = entry.find("\nExec=");
    if (at == std::string::npos) return "";
    // The six characters skipped are the newline and "Exec=". With `at` 40 and the value "hopjig",
    // the value starts at 46, the next newline is at 52 and the length is 6. Without a closing
    // newline the count is huge and substr stops at the end of the text.
    std::string exec = entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
    const std::size_t blank = exec.find(' ');
    // Without a blank the position is npos, and this takes the whole value.
    const std::string program = exec.substr(0, blank);
    const std::string arguments = blank == std::string::npos ? "" : exec.substr(blank + 1);
    if (program != "hopjig") return "";
    return ProgramCommand(kGame.string(), arguments);
}

TEST(PackageTest, TheDesktopEntryKeepsTheFilesInTheUserDataFolderAndF5FindsTheHelp) {
    ASSERT_TRUE(TmuxInstalled());
    ScratchFolder home;   // the user's data folder is made in it
    ScratchFolder start;  // where the desktop starts the game: stays empty
    const std::string command = DesktopCommand();
    ASSERT_FALSE(command.empty()) << FileText(kDesktopEntry);
    const std::filesystem::path data = home.Path() / ".local" / "share" / "hopjig";
    // XDG_DATA_HOME would take precedence over the folder under HOME, so a value inherited from
    // the tester's session is removed.
    TmuxSession tmux(80, 25, start.Path().string(),
                     "env -u XDG_DATA_HOME HOME=" + Quoted(home.Path()) + " " + command);
    ASSERT_TRUE(PassTitle(tmux)) << tmux.Capture();
    ASSERT_TRUE(tmux.WaitFor("NO. OF BOARD ROWS (4,5,6)?")) << tmux.Capture();
    tmux.SendKeys("F5");
    EXPECT_TRUE(tmux.WaitFor("HOPJIG - HOW TO PLAY THE GAME")) << tmux.Capture();
    tmux.SendKeys("Escape");
    // The question has to be back on the screen before the keys that quit are sent, or they could
    // reach the help instead.
    ASSERT_TRUE(tmux.WaitFor("NO. OF BOARD ROWS (4,5,6)?")) << tmux.Capture();
    ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();

    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "HOPJIG.SET"));
    // Shows that nothing was written to the working folder.
    EXPECT_TRUE(std::filesystem::is_empty(start.Path()));
}

TEST(PackageTest, LintianFindsNoErrorsAndNoWarnings) {
    ScratchFolder folder;
    const ProgramRun lintian =
        RunProgram("lintian", "--allow-root --info " + Quoted(PackageFile()), folder.Path());
    // Printed on success too, so that remarks below a warning can be read in the log.
    std::cout << "lintian:\n" << lintian.out << lintian.err;
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
    std::istringstream lines(lintian.out);
    // The tags are read line by line because a warning need not change the exit status. The
    // explanations that --info adds start with "N:" and do not count.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
        EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
    }
}

TEST(PackageTest, TheMetainfoAndTheDesktopEntryPassTheirValidators) {
    ScratchFolder folder;
    // Without the network the result does not depend on whether the linked pages can be reached.
    const ProgramRun metainfo = RunProgram(
        "appstreamcli", "validate --no-net --pedantic " + Quoted(kMetainfo), folder.Path());
    EXPECT_EQ(metainfo.status, 0) << metainfo.out << metainfo.err;
    const ProgramRun entry =
        RunProgram("desktop-file-validate", Quoted(kDesktopEntry), folder.Path());
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    // The validator can print hints and still exit with 0, so both of its output streams have to
    // be empty.
    EXPECT_EQ(entry.out + entry.err, "") << "no hints either";
}

}  // namespace
}  // namespace hj
