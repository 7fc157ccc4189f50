// The page's scripts and its build agree with the game on what they share:
// the data folder and its files, where the help document lies, the loudness,
// the kinds of input event and the functions the page calls in the program.
// They are read from the source tree, so the check needs no browser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help_viewer/display_help.h"
#include "match/score_file.h"
#include "match/settings_file.h"
#include "platform/audio/square_wave.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_keys.h"
#include "rules/savegame.h"

namespace hj {
namespace {

std::string Source(const std::string& path) {
    std::ifstream in(std::filesystem::path(HOPJIG_SOURCE_DIR) / path);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first group of every match of `pattern` in `text`.
std::vector<std::string> Found(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it) {
        found.push_back((*it)[1]);
    }
    return found;
}

std::string One(const std::string& text, const std::string& pattern) {
    const std::vector<std::string> found = Found(text, pattern);
    EXPECT_EQ(found.size(), 1u) << pattern;
    return found.empty() ? std::string() : found.front();
}

const std::string kPage = "src/platform/web/page/web_page.js";
const std::string kSound = "src/platform/web/page/web_sound.js";
const std::string kBuild = "src/program/CMakeLists.txt";

TEST(PageContractTest, TheDataFolderAndItsFilesAreTheGames) {
    const std::string page = Source(kPage);
    EXPECT_EQ(One(page, R"(const DATA_FOLDER = '([^']*)';)"), WebBackend::kDataFolder);
    const std::string names = One(page, R"(const DATA_NAMES = \[([^\]]*)\];)");
    const std::vector<std::string> listed = Found(names, R"('([^']*)')");
    const std::set<std::string> pageFiles(listed.begin(), listed.end());
    const std::set<std::string> gameFiles{std::string(kScoreFile), std::string(kSavedGameFile),
                                          std::string(kSettingsFile)};
    EXPECT_EQ(listed.size(), pageFiles.size());
    EXPECT_EQ(pageFiles, gameFiles);
}

// The help looks beside the program: the page names the program in the
// folder the build puts the help document in.
TEST(PageContractTest, TheHelpDocumentLiesBesideTheProgramThePageNames) {
    const std::string build = Source(kBuild);
    const std::string source =
        One(build, R"(--embed-file \$\{PROJECT_SOURCE_DIR\}/data/([^@\s]+)@)");
    const std::filesystem::path embedded = One(build, R"(--embed-file [^@\s]+@([^\s)]+))");
    const std::filesystem::path program =
        One(Source(kPage), R"(FS\.symlink\('([^']*)', '/proc/self/exe'\))");
    EXPECT_EQ(source, kHelpFile);
    EXPECT_EQ(embedded.filename().string(), kHelpFile);
    EXPECT_EQ(embedded.parent_path(), program.parent_path());
}

TEST(PageContractTest, TheSoundIsAsLoudAsTheNativeSpeaker) {
    EXPECT_EQ(One(Source(kSound), R"(const VOLUME = (\d+) / 32768;)"),
              std::to_string(SquareWave::kAmplitude));
}

TEST(PageContractTest, TheEventKindsAreTheBackEnds) {
    const std::string page = Source(kPage);
    const std::vector<std::string> keys = Found(page, R"(kind: (\d+), key:)");
    const std::vector<std::string> mice = Found(page, R"(kind: (\d+), x:)");
    ASSERT_FALSE(keys.empty());
    ASSERT_FALSE(mice.empty());
    for (const std::string& kind : keys) EXPECT_EQ(kind, std::to_string(kPageKeyEvent));
    for (const std::string& kind : mice) EXPECT_EQ(kind, std::to_string(kPageMouseEvent));
    for (const std::string& kind : Found(page, R"(event\.kind === (\d+))"))
        EXPECT_EQ(kind, std::to_string(kPageKeyEvent));
}

TEST(PageContractTest, EveryFunctionThePageCallsIsExported) {
    const std::string exported = One(Source(kBuild), R"(-sEXPORTED_FUNCTIONS=([^\s)]+))");
    const std::vector<std::string> list = Found(exported, R"(([^,]+))");
    const std::set<std::string> exports(list.begin(), list.end());
    const std::vector<std::string> called = Found(Source(kPage), R"(Module\.(_hj_\w+))");
    ASSERT_FALSE(called.empty());
    for (const std::string& name : called) EXPECT_TRUE(exports.count(name)) << name;
}

}  // namespace
}  // namespace hj
