// The whole program on the simulated machine writes and deletes nothing but
// its own files in the data folder, whatever else stands there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "files_fixture.h"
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

constexpr const char* kDataFileNames[] = {"HOPJIG.SCR", "HOPJIG.TMP", "HOPJIG.SET"};

// Gives a program stuck in the open of a FIFO (which waits for a writer) its
// writer after a bound, so that such a fault fails the test instead of
// hanging it.
class FifoWatchdog {
  public:
    explicit FifoWatchdog(std::vector<std::filesystem::path> fifos)
        : fifos_(std::move(fifos)), thread_([this] { Watch(); }) {}
    ~FifoWatchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool Fired() const { return fired_; }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) return;
        fired_ = true;
        while (!done_) {
            for (const auto& fifo : fifos_) {
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; });
        }
    }

    std::vector<std::filesystem::path> fifos_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

// A link (to a file outside that holds a game, a tally, settings), a FIFO or a
// folder under each of the data files' names: the game starts as without
// them, a new game and a tally of 0, and QUIT leaves every one as it was.
TEST(DataFolder, WhatIsNotARegularFileIsLeftAsItIs) {
    enum class Kind { Link, Fifo, Folder };
    for (const Kind kind : {Kind::Link, Kind::Fifo, Kind::Folder}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ScratchFolder elsewhere;
        WholeProgram run;
        const std::filesystem::path folder = run.machine().files.Folder();
        const std::map<std::string, std::string> outside = {
            {"HOPJIG.SCR", " 1  2  3 \r\n"},
            {"HOPJIG.TMP", FixtureBytes("HOPJIG.TMP")},
            {"HOPJIG.SET", FixtureBytes("HOPJIG.SET")},
        };
        std::vector<std::filesystem::path> fifos;
        for (const char* name : kDataFileNames) {
            const std::filesystem::path path = folder / name;
            switch (kind) {
                case Kind::Link:
                    std::ofstream(elsewhere.Path() / name, std::ios::binary) << outside.at(name);
                    std::filesystem::create_symlink(elsewhere.Path() / name, path);
                    break;
                case Kind::Fifo:
                    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                    fifos.push_back(path);
                    break;
                case Kind::Folder:
                    std::filesystem::create_directory(path);
                    break;
            }
        }
        {
            const FifoWatchdog watchdog(fifos);
            run.Wait(1).Quit();
            ASSERT_EQ(run.Run(), End::Returned) << run.EndReason();
            EXPECT_FALSE(watchdog.Fired()) << "the start waited in the open of a FIFO";
        }
        EXPECT_TRUE(run.Shows("NO. OF BOARD ROWS")) << "a new game";
        EXPECT_EQ(run.game().match.MatchTally, (std::array<int16_t, 3>{0, 0, 0}));
        const auto type = kind == Kind::Link   ? std::filesystem::file_type::symlink
                          : kind == Kind::Fifo ? std::filesystem::file_type::fifo
                                               : std::filesystem::file_type::directory;
        for (const char* name : kDataFileNames) {
            EXPECT_EQ(TypeOf(folder / name), type) << name;
            if (kind == Kind::Link) {
                EXPECT_EQ(ReadAll(elsewhere.Path() / name), outside.at(name)) << name;
            }
        }
    }
}

// Read-only data files are read, and a save replaces each of them with one
// of the same mode.
TEST(DataFolder, ReadOnlyFilesAreReplacedKeepingTheirMode) {
    WholeProgram run;
    const std::filesystem::path folder = run.machine().files.Folder();
    run.PutFile("HOPJIG.SCR", "1,2,3\r\n");
    run.PutFile("HOPJIG.TMP", FixtureBytes("HOPJIG.TMP"));
    run.PutFile("HOPJIG.SET", FixtureBytes("HOPJIG.SET"));
    for (const char* name : kDataFileNames) {
        std::filesystem::permissions(folder / name, std::filesystem::perms(0444));
    }
    run.Key('N').Key('1').Wait(4).Quit();  // the resumed game: BLACK moves, then QUIT
    ASSERT_EQ(run.Run(), End::Returned) << run.EndReason();
    EXPECT_EQ(run.File("HOPJIG.SCR"), " 1             2             3 \r\n");
    EXPECT_NE(run.File("HOPJIG.TMP"), FixtureBytes("HOPJIG.TMP")) << "BLACK's move is saved";
    for (const char* name : kDataFileNames) {
        EXPECT_EQ(TypeOf(folder / name), std::filesystem::file_type::regular) << name;
        EXPECT_EQ(
            std::filesystem::status(folder / name).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0444))
            << name;
    }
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
