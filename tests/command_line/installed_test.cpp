// The game as an install into a prefix leaves it: the programs run from its
// bin folder, the manual pages stand in their sections, the help document
// is where the installed game looks for it, and the desktop entry and icon
// stand where desktops look for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "help_viewer/help_document.h"
#include "platform/sim/sim_machine.h"
#include "run_program.h"

namespace hj {
namespace {

// The tests look at an installed tree from outside: programs are started through RunProgram and
// judged by exit status and printed text, and files are read whole and compared by content. The
// paths below are put together from macros set by the build, so the binary fits one install
// layout, and the install must be done before the tests run. Where programs are run, the current
// directory is a ScratchFolder, so nothing is found merely because the source tree is near. The
// tests share no state beyond these constant paths.
const std::filesystem::path kPrefix = HOPJIG_TEST_PREFIX;
const std::filesystem::path kBin = kPrefix / HOPJIG_INSTALL_BINDIR;
const std::filesystem::path kShare = kPrefix / HOPJIG_INSTALL_DATAROOTDIR;

// Binary mode keeps the bytes as they are, which the icon and document comparisons need. A file
// that cannot be opened gives an empty string instead of an error, so a caller has to check the
// content or the size before relying on it.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(InstalledTest, TheGameAndTheToolRunFromTheBinFolder) {
    ScratchFolder folder;
    const ProgramRun version = RunProgram(kBin / "hopjig", "--version", folder.Path());
    EXPECT_EQ(version.status, 0);
    // rfind with start position 0 can match at the very beginning and nowhere else, so a result of
    // 0 means "starts with" and a miss gives npos.
    EXPECT_EQ(version.out.rfind("hopjig " HOPJIG_VERSION "\n", 0), 0u) << version.out;

    const std::filesystem::path tool = kBin / "hopjig-tool";
    const ProgramRun toolVersion = RunProgram(tool, "--version", folder.Path());
    EXPECT_EQ(toolVersion.status, 0);
    EXPECT_EQ(toolVersion.out.rfind("hopjig-tool " HOPJIG_VERSION "\n", 0), 0u) << toolVersion.out;
    EXPECT_NE(toolVersion.out.find("\nLicense GPL-2.0-or-later"), std::string::npos);
    EXPECT_EQ(toolVersion.err, "");
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const ProgramRun run = RunProgram(tool, help, folder.Path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("usage: hopjig-tool perft FILE DEPTH\n", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // The arguments are shell words, so the single quotes keep a fixture path with spaces in one
    // piece.
    const ProgramRun perft =
        RunProgram(tool, std::string("perft '") + HOPJIG_FIXTURE + "' 2", folder.Path());
    EXPECT_EQ(perft.status, 0);
    // The whole output is compared: one line for depth 1 and one for the requested depth 2, with
    // nothing before, between or after.
    EXPECT_EQ(perft.out, "perft 1 10\nperft 2 112\n");
    const ProgramRun usage = RunProgram(tool, "", folder.Path());
    // A call without arguments is a usage error, with status 2 and the text on the error stream,
    // while help that was asked for goes to standard output with status 0.
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err.rfind("hopjig-tool: usage:", 0), 0u) << usage.err;
}

TEST(InstalledTest, TheHelpDocumentIsWhereTheInstalledGameLooks) {
    ScratchFolder folder;  // a current directory without a help document
    std::filesystem::path found;
    // The places are tried in the order they are returned and the first regular file wins, so a
    // stray document in an earlier place makes the path comparison below fail.
    for (const auto& place : HelpDocumentPlaces(folder.Path(), kBin / "hopjig")) {
        if (std::filesystem::is_regular_file(place)) {
            found = place;
            break;
        }
    }
    ASSERT_FALSE(found.empty());
    // Both paths are normalised as text, so a place reached through "bin/.." still equals the one
    // written directly from the prefix.
    EXPECT_EQ(found.lexically_normal(),
              (kPrefix / HOPJIG_INSTALL_DATADIR / "hopjig" / "HOPJIG.DOC").lexically_normal());
    EXPECT_EQ(FileText(found), FileText(HOPJIG_DOC_FILE));
}

TEST(InstalledTest, ManualPagesInTheirSections) {
    struct Page {
        const char* file;
        const char* title;
    };
    ScratchFolder folder;
    for (const Page page : {Page{"man6/hopjig.6.gz", ".TH HOPJIG 6 "},
                            Page{"man1/hopjig-tool.1.gz", ".TH HOPJIG-TOOL 1 "}}) {
        SCOPED_TRACE(page.file);
        const std::filesystem::path file = kPrefix / HOPJIG_INSTALL_MANDIR / page.file;
        const ProgramRun unzipped =
            RunProgram("gzip", "-dc '" + file.string() + "'", folder.Path());
        ASSERT_EQ(unzipped.status, 0) << unzipped.err;
        const std::string& text = unzipped.out;
        EXPECT_EQ(text.rfind(page.title, 0), 0u);
        EXPECT_NE(text.find("hopjig " HOPJIG_VERSION), std::string::npos);
        EXPECT_EQ(text.find('@'), std::string::npos) << "every placeholder filled in";
        // The C++ literal doubles its backslashes: the text looked for is GPL\-2.0\-or\-later,
        // with the hyphens escaped as manual page source writes them.
        EXPECT_NE(text.find("GPL\\-2.0\\-or\\-later"), std::string::npos);
    }
}

TEST(InstalledTest, TheDesktopEntryStartsTheInstalledGameWithItsIcon) {
    const std::string entry = FileText(kShare / "applications" / "io.github.hopjig.Hopjig.desktop");
    ASSERT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    // A newline on both sides makes the match a whole line, so "Icon=hopjig-old" would not pass
    // for "Icon=hopjig". The header checked above guarantees that a newline stands before the
    // first key.
    for (const char* line :
         {"\nType=Application\n", "\nExec=hopjig --user-data\n", "\nIcon=hopjig\n",
          "\nTerminal=false\n", "\nStartupWMClass=hopjig\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(kBin / "hopjig"));
    // A PNG of N by N pixels where the icon theme looks for each size.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::string icon =
            FileText(kShare / "icons" / "hicolor" / folder / "apps" / "hopjig.png");
        // The fields read below end at byte 24, and substr throws when it starts past the end, so
        // a missing or short file has to stop the test here.
        ASSERT_GE(icon.size(), 24u) << folder;
        EXPECT_EQ(icon.substr(0, 8), "\x89PNG\r\n\x1A\n");
        EXPECT_EQ(icon.substr(12, 4), "IHDR");
        // PNG stores width and height as 4-byte big-endian numbers: 48 gives 0, 0, 0, 48 and 256
        // gives 0, 0, 1, 0. The brace list keeps the zero bytes, which a plain C string would end
        // at.
        const std::string side{'\0', '\0', static_cast<char>(size >> 8), static_cast<char>(size)};
        EXPECT_EQ(icon.substr(16, 8), side + side) << folder;
    }
}

}  // namespace
}  // namespace hj
