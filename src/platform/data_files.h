#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hj {

// Whether this program holds the folder's lock (LockFolder).
enum class FolderLock {
    Held,
    HeldByAnother,  // another copy of the program runs in the folder
    Unavailable,    // the folder cannot be locked (not opened, or no locks there)
};

// The program's data files: plain files in one folder (the current directory
// for the game, a scratch folder for tests). Names are plain file names.
//
// Only a regular file of such a name is read, replaced or deleted, and never
// through a link: anything else of that name (a link, a FIFO, a device, a
// folder) is left as it is, as is a regular file the program cannot read.
class DataFiles {
  public:
    static constexpr std::size_t kMaxReadBytes = 1 << 20;  // larger files are cut here

    // `changed` runs after every file written or deleted (the web page then
    // copies the folder to the browser's storage).
    explicit DataFiles(std::filesystem::path folder, std::function<void()> changed = {});
    ~DataFiles();
    DataFiles(DataFiles&& other) noexcept;
    DataFiles& operator=(DataFiles&& other) noexcept;
    DataFiles(const DataFiles&) = delete;
    DataFiles& operator=(const DataFiles&) = delete;

    // Takes the lock that keeps a second copy of the program out of the
    // folder, held until this object ends (or the program does). It is taken
    // on the folder itself: no file is added.
    FolderLock LockFolder();
    // The whole file, or nothing when it is missing, unreadable or not a
    // regular file.
    std::optional<std::string> Read(std::string_view name) const;
    // Writes a new temporary file beside the target, under a fresh name, and
    // renames it over the target, which keeps its permission bits; then syncs
    // the folder. False, and nothing changed, when the target is anything but
    // a regular file the program can read.
    bool Write(std::string_view name, std::string_view bytes) const;
    // Deletes the file `name` on the same terms.
    bool Remove(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // Deletes the temporary files that a save of `name` left when the program
    // was killed while writing (only plain files of its temporary names);
    // returns how many went. Only while the folder's lock is held: the
    // temporary file of another copy's save is never touched.
    int RemoveStrayTemporaries(std::string_view name) const;
    const std::filesystem::path& Folder() const { return folder_; }

  private:
    bool Changed(bool done) const {
        if (done && changed_) changed_();
        return done;
    }
    bool LockHeld() const;
    void SyncFolder() const;

    std::filesystem::path folder_;
    std::function<void()> changed_;
    int lockFd_ = -1;  // the folder, opened for its lock
};

}  // namespace hj
