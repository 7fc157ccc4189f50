// The whole program on the simulated machine writes and deletes nothing but
// its own files in the data folder, whatever else stands there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/keys.h"
#include "whole_program.h"

namespace hj {
namespace {

using whole::End;
using whole::WholeProgram;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::file_type TypeOf(const std::filesystem::path& path) {
    return std::filesystem::symlink_status(path).type();
}

// A link planted where a save once put its temporary file, pointing outside.
TEST(DataFolder, QuitAtTheFirstQuestionWritesNothingThroughAPlantedLink) {
    ScratchFolder elsewhere;
    const std::filesystem::path notes = elsewhere.Path() / "notes.txt";
    std::ofstream(notes) << "my notes";
    WholeProgram run;
    const std::filesystem::path folder = run.machine().files.Folder();
    for (const char* name : {"HOPJIG.SCR.new", "HOPJIG.SET.new"}) {
        std::filesystem::create_symlink(notes, folder / name);
    }
    run.Quit();
    ASSERT_EQ(run.Run(), End::Returned) << run.EndReason();
    EXPECT_EQ(ReadAll(notes), "my notes");
    EXPECT_EQ(TypeOf(folder / "HOPJIG.SCR"), std::filesystem::file_type::regular);
    EXPECT_EQ(TypeOf(folder / "HOPJIG.SET"), std::filesystem::file_type::regular);
    EXPECT_EQ(run.File("HOPJIG.SCR"), " 0             0             0 \r\n");
}

TEST(DataFolder, AFolderNamedLikeTheSavedGameOutlivesTheEndOfAGame) {
    WholeProgram run;
    const std::filesystem::path folder = run.machine().files.Folder();
    std::filesystem::create_directory(folder / "HOPJIG.TMP");
    run.Key(KeyF(4)).Answer(4, 4, "NNN").Type("!Y");  // a new game, asked for at the first move
    run.Wait(3).Quit();
    ASSERT_EQ(run.Run(), End::Returned) << run.EndReason();
    EXPECT_EQ(run.game().match.MatchTally[0], 1);
    EXPECT_EQ(TypeOf(folder / "HOPJIG.TMP"), std::filesystem::file_type::directory);
}

// The temporary files of saves cut short by a crash are gone after start-up,
// and the data files are read as they stand.
TEST(DataFolder, StrayTemporaryFilesAreRemovedAtStart) {
    WholeProgram run;
    const std::filesystem::path folder = run.machine().files.Folder();
    run.PutFile("HOPJIG.SCR", " 1  2  3 \r\n");
    for (const char* stray :
         {"HOPJIG.SCR.new-Xy12Zq", "HOPJIG.TMP.new-Ab34Cd", "HOPJIG.SET.new", "HOPJIG.TMP.new"}) {
        run.PutFile(stray, " 9  9  9 \r\n");
    }
    run.Wait(1);
    ASSERT_EQ(run.Run(), End::ScriptUsedUp) << run.EndReason();
    EXPECT_TRUE(run.Shows("NO. OF BOARD ROWS"));
    EXPECT_EQ(run.game().match.MatchTally, (std::array<int16_t, 3>{1, 2, 3}));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"HOPJIG.SCR"});
}

}  // namespace
}  // namespace hj
