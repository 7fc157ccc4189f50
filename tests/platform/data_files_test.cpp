#include "platform/data_files.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_machine.h"

namespace hj {
namespace {

TEST(DataFilesTest, WriteReadReplaceRemove) {
    ScratchFolder folder;
    DataFiles files(folder.Path());
    EXPECT_FALSE(files.Read("HOPJIG.SCR").has_value());
    EXPECT_FALSE(files.Exists("HOPJIG.SCR"));
    ASSERT_TRUE(files.Write("HOPJIG.SCR", " 1 \r\n 2 \r\n"));
    EXPECT_EQ(files.Read("HOPJIG.SCR"), " 1 \r\n 2 \r\n");
    ASSERT_TRUE(files.Write("HOPJIG.SCR", "x"));
    EXPECT_EQ(files.Read("HOPJIG.SCR"), "x");
    ASSERT_TRUE(files.Write("EMPTY", ""));
    EXPECT_EQ(files.Read("EMPTY"), "");
    // Only the data files are left in the folder: no temporary files.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++entries;
        EXPECT_TRUE(entry.path().filename() == "HOPJIG.SCR" || entry.path().filename() == "EMPTY");
    }
    EXPECT_EQ(entries, 2);
    EXPECT_TRUE(files.Remove("HOPJIG.SCR"));
    EXPECT_FALSE(files.Exists("HOPJIG.SCR"));
    EXPECT_FALSE(files.Remove("HOPJIG.SCR"));
}

TEST(DataFilesTest, AFailedWriteKeepsTheOldFile) {
    ScratchFolder folder;
    DataFiles files(folder.Path());
    ASSERT_TRUE(files.Write("HOPJIG.SET", "old"));
    // The temporary file cannot be created where a folder of its name stands.
    std::filesystem::create_directory(folder.Path() / "HOPJIG.SET.new");
    EXPECT_FALSE(files.Write("HOPJIG.SET", "new"));
    EXPECT_EQ(files.Read("HOPJIG.SET"), "old");
}

TEST(DataFilesTest, ReadingStopsAtTheSizeCap) {
    ScratchFolder folder;
    DataFiles files(folder.Path());
    ASSERT_TRUE(files.Write("BIG", std::string(DataFiles::kMaxReadBytes + 100, 'a')));
    EXPECT_EQ(files.Read("BIG")->size(), DataFiles::kMaxReadBytes);
}

TEST(DataFilesTest, NamesStayInsideTheFolder) {
    ScratchFolder folder;
    DataFiles files(folder.Path() / "inner");
    std::filesystem::create_directory(folder.Path() / "inner");
    for (const char* name : {"", ".", "..", "../OUT", "a/b"}) {
        EXPECT_FALSE(files.Write(name, "x")) << name;
        EXPECT_FALSE(files.Read(name).has_value()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "OUT"));
    // A folder is not a readable file.
    std::filesystem::create_directory(folder.Path() / "inner" / "DIR");
    EXPECT_FALSE(files.Read("DIR").has_value());
}

}  // namespace
}  // namespace hj
