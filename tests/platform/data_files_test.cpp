#include "platform/data_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "platform/sim/sim_machine.h"

namespace hj {
namespace {

// Returns bare names in a set, so comparisons don't depend on the order in which the directory is
// listed. Links and folders are listed too, without being followed or entered.
std::set<std::string> Entries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Reads through the standard library and not through DataFiles, so it can check files outside the
// data folder and contents that DataFiles itself wrote.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

// The web page copies the folder to the browser's storage after each change:
// every write and delete that changed the folder is reported, and only those.
TEST(DataFilesTest, ChangesAreReportedOncePerChange) {
    ScratchFolder folder;
    int changes = 0;
    DataFiles files(folder.Path(), [&changes] { ++changes; });
    ASSERT_EQ(files.LockFolder(), FolderLock::Held);
    ASSERT_TRUE(files.Write("HOPJIG.SCR", " 1 "));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(files.Read("HOPJIG.SCR").has_value());
    EXPECT_TRUE(files.Exists("HOPJIG.SCR"));
    EXPECT_EQ(changes, 1);
    std::filesystem::create_directories(folder.Path() / "HOPJIG.SET" / "inside");
    EXPECT_FALSE(files.Write("HOPJIG.SET", "new"));
    EXPECT_FALSE(files.Remove("HOPJIG.TMP"));
    EXPECT_EQ(files.RemoveStrayTemporaries("HOPJIG.TMP"), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(files.Remove("HOPJIG.SCR"));
    EXPECT_EQ(changes, 2);
    std::ofstream(folder.Path() / "HOPJIG.TMP.new-abc123") << "cut short";
    EXPECT_EQ(files.RemoveStrayTemporaries("HOPJIG.TMP"), 1);
    EXPECT_EQ(changes, 3);
}

TEST(DataFilesTest, AFailedSaveLeavesNoTemporaryFile) {
    ScratchFolder folder;
    DataFiles files(folder.Path());
    // A file cannot be renamed over a folder that holds something.
    std::filesystem::create_directories(folder.Path() / "HOPJIG.SET" / "inside");
    EXPECT_FALSE(files.Write("HOPJIG.SET", "new"));
    // The folder itself is the only entry left, so the temporary file of the failed save is gone.
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"HOPJIG.SET"}));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "HOPJIG.SET" / "inside"));
}

// Links planted in the data folder under temporary names, pointing at files
// outside it: a save replaces its own file and leaves every other entry and
// the files outside as they were.
TEST(DataFilesTest, ASaveNeverWritesThroughWhatStandsInTheFolder) {
    for (const char* planted : {"HOPJIG.SCR.new", "HOPJIG.SCR.new-AAAAAA"}) {
        SCOPED_TRACE(planted);
        ScratchFolder outside, folder;
        const std::filesystem::path notes = outside.Path() / "notes.txt";
        std::ofstream(notes) << "my notes";
        std::filesystem::create_symlink(notes, folder.Path() / planted);
        DataFiles files(folder.Path());
        ASSERT_TRUE(files.Write("HOPJIG.SCR", " 1 "));
        EXPECT_EQ(ReadAll(notes), "my notes");
        EXPECT_EQ(std::filesystem::symlink_status(folder.Path() / "HOPJIG.SCR").type(),
                  std::filesystem::file_type::regular);
        EXPECT_EQ(ReadAll(folder.Path() / "HOPJIG.SCR"), " 1 ");
        std::set<std::string> expected{"HOPJIG.SCR", planted};
        EXPECT_EQ(Entries(folder.Path()), expected);
    }
}

// Under a data file's own name only a regular file that can be read is read,
// replaced or deleted: a link (also one to a regular file), a FIFO (whose open
// would wait for a writer) or a folder stays exactly as it is.
TEST(DataFilesTest, OnlyARegularFileIsReadReplacedOrDeleted) {
    ScratchFolder outside, folder;
    const std::filesystem::path notes = outside.Path() / "notes.txt";
    std::ofstream(notes) << " 1  2  3 ";
    std::filesystem::create_symlink(notes, folder.Path() / "HOPJIG.SCR");
    ASSERT_EQ(::mkfifo((folder.Path() / "HOPJIG.TMP").c_str(), 0644), 0);
    std::filesystem::create_directory(folder.Path() / "HOPJIG.SET");
    DataFiles files(folder.Path());
    for (const char* name : {"HOPJIG.SCR", "HOPJIG.TMP", "HOPJIG.SET"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files.Read(name).has_value());
        EXPECT_FALSE(files.Exists(name));
        EXPECT_FALSE(files.Write(name, " 9 "));
        EXPECT_FALSE(files.Remove(name));
    }
    using Type = std::filesystem::file_type;
    EXPECT_EQ(std::filesystem::symlink_status(folder.Path() / "HOPJIG.SCR").type(), Type::symlink);
    EXPECT_EQ(std::filesystem::symlink_status(folder.Path() / "HOPJIG.TMP").type(), Type::fifo);
    EXPECT_EQ(std::filesystem::symlink_status(folder.Path() / "HOPJIG.SET").type(),
              Type::directory);
    EXPECT_EQ(ReadAll(notes), " 1  2  3 ");
    EXPECT_EQ(Entries(folder.Path()),
              (std::set<std::string>{"HOPJIG.SCR", "HOPJIG.TMP", "HOPJIG.SET"}));
}

// A replaced file keeps its permission bits, a read-only one too; one the
// program cannot read is neither replaced nor deleted (for root every file
// can be read).
TEST(DataFilesTest, AReplacedFileKeepsItsModeAndAnUnreadableOneStays) {
    ScratchFolder folder;
    DataFiles files(folder.Path());
    const auto mode = [&](const char* name) {
        return std::filesystem::status(folder.Path() / name).permissions() &
               std::filesystem::perms::all;
    };
    using std::filesystem::perms;
    ASSERT_TRUE(files.Write("HOPJIG.SET", "old"));
    std::filesystem::permissions(folder.Path() / "HOPJIG.SET", perms(0444));
    ASSERT_TRUE(files.Write("HOPJIG.SET", "new"));
    EXPECT_EQ(files.Read("HOPJIG.SET"), "new");
    EXPECT_EQ(mode("HOPJIG.SET"), perms(0444));
    std::filesystem::permissions(folder.Path() / "HOPJIG.SET", perms(0600));
    ASSERT_TRUE(files.Write("HOPJIG.SET", "newer"));
    EXPECT_EQ(mode("HOPJIG.SET"), perms(0600));

    if (::geteuid() == 0) return;
    ASSERT_TRUE(files.Write("HOPJIG.SCR", " 5  6  7 "));
    std::filesystem::permissions(folder.Path() / "HOPJIG.SCR", perms::none);
    EXPECT_FALSE(files.Read("HOPJIG.SCR").has_value());
    EXPECT_FALSE(files.Write("HOPJIG.SCR", " 0  0  0 "));
    EXPECT_FALSE(files.Remove("HOPJIG.SCR"));
    std::filesystem::permissions(folder.Path() / "HOPJIG.SCR", perms(0644));
    EXPECT_EQ(files.Read("HOPJIG.SCR"), " 5  6  7 ");
}

// One copy of the program at a time holds a folder's lock, and only the
// holder removes stray temporary files: another copy's may be a save in
// progress.
TEST(DataFilesTest, TheFolderLockIsHeldByOneAndDroppedAtItsEnd) {
    ScratchFolder folder;
    std::ofstream(folder.Path() / "HOPJIG.TMP.new-Ab12Cd") << "a save in progress";
    auto first = std::make_unique<DataFiles>(folder.Path());
    DataFiles second(folder.Path());
    ASSERT_EQ(first->LockFolder(), FolderLock::Held);
    EXPECT_EQ(second.LockFolder(), FolderLock::HeldByAnother);
    EXPECT_EQ(second.RemoveStrayTemporaries("HOPJIG.TMP"), 0);
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"HOPJIG.TMP.new-Ab12Cd"}));
    first.reset();
    EXPECT_EQ(second.LockFolder(), FolderLock::Held);
    EXPECT_EQ(second.RemoveStrayTemporaries("HOPJIG.TMP"), 1);
    EXPECT_EQ(DataFiles(folder.Path() / "missing").LockFolder(), FolderLock::Unavailable);
}

TEST(DataFilesTest, RemoveDeletesOnlyAFile) {
    ScratchFolder outside, folder;
    const std::filesystem::path notes = outside.Path() / "notes.txt";
    std::ofstream(notes) << "my notes";
    std::filesystem::create_directory(folder.Path() / "HOPJIG.TMP");
    std::filesystem::create_symlink(notes, folder.Path() / "HOPJIG.SCR");
    DataFiles files(folder.Path());
    // Neither an empty directory nor a link is deleted, although a plain file system remove would
    // take both.
    EXPECT_FALSE(files.Remove("HOPJIG.TMP"));
    EXPECT_FALSE(files.Remove("HOPJIG.SCR"));
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"HOPJIG.SCR", "HOPJIG.TMP"}));
    EXPECT_EQ(ReadAll(notes), "my notes");
}

// A save killed while it writes (here by passing the file size limit, which
// ends the process with SIGXFSZ) leaves its temporary file behind; the next
// start removes it, and only it.
TEST(DataFilesTest, WhatASaveCutShortLeftIsRemovedAtTheNextStart) {
    ScratchFolder folder;
    DataFiles files(folder.Path());
    ASSERT_EQ(files.LockFolder(), FolderLock::Held);
    ASSERT_TRUE(files.Write("HOPJIG.TMP", "the game saved before"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        files.Write("HOPJIG.TMP", std::string(100, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    ASSERT_EQ(Entries(folder.Path()).size(), 2u);
    EXPECT_EQ(files.RemoveStrayTemporaries("HOPJIG.TMP"), 1);
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"HOPJIG.TMP"}));
    EXPECT_EQ(files.Read("HOPJIG.TMP"), "the game saved before");
}

TEST(DataFilesTest, OnlyStrayTemporariesOfTheNamedFileAreRemoved) {
    ScratchFolder outside, folder;
    const std::filesystem::path notes = outside.Path() / "notes.txt";
    std::ofstream(notes) << "my notes";
    const std::set<std::string> removed{"HOPJIG.SCR.new", "HOPJIG.SCR.new-Ab3xYz"};
    const std::set<std::string> kept{"HOPJIG.SCR",
                                     "HOPJIG.SCR.new-Ab3xY",
                                     "HOPJIG.SCR.new-Ab3xYz1",
                                     "HOPJIG.SCR.new-Ab.xYz",
                                     "HOPJIG.SCRX.new-Ab3xYz",
                                     "HOPJIG.SET.new-Ab3xYz",
                                     "notes.new-Ab3xYz",
                                     "HOPJIG.SCR.old"};
    for (const auto& name : removed) std::ofstream(folder.Path() / name) << name;
    for (const auto& name : kept) std::ofstream(folder.Path() / name) << name;
    // Of the temporary names only plain files go: not a folder, not a link.
    std::filesystem::create_directory(folder.Path() / "HOPJIG.SCR.new-folder");
    std::filesystem::create_symlink(notes, folder.Path() / "HOPJIG.SCR.new-link00");
    DataFiles files(folder.Path());
    ASSERT_EQ(files.LockFolder(), FolderLock::Held);
    EXPECT_EQ(files.RemoveStrayTemporaries("HOPJIG.SCR"), 2);
    std::set<std::string> left = kept;
    left.insert({"HOPJIG.SCR.new-folder", "HOPJIG.SCR.new-link00"});
    EXPECT_EQ(Entries(folder.Path()), left);
    EXPECT_EQ(ReadAll(notes), "my notes");
}

TEST(DataFilesTest, ReadingStopsAtTheSizeCap) {
    ScratchFolder folder;
    DataFiles files(folder.Path());
    // The file is 100 bytes over the cap. Reading it still succeeds and returns just the first
    // kMaxReadBytes bytes.
    ASSERT_TRUE(files.Write("BIG", std::string(DataFiles::kMaxReadBytes + 100, 'a')));
    EXPECT_EQ(files.Read("BIG")->size(), DataFiles::kMaxReadBytes);
}

TEST(DataFilesTest, NamesStayInsideTheFolder) {
    ScratchFolder folder;
    // The data folder sits one level down, so "../OUT" would land inside the scratch folder, where
    // the check after the loop can see it.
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
