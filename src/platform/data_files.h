#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hj {

// The program's data files: plain files in one folder (the current directory
// for the game, a scratch folder for tests). Names are plain file names.
class DataFiles {
  public:
    static constexpr std::size_t kMaxReadBytes = 1 << 20;  // larger files are cut here

    // `changed` runs after every file written or deleted (the web page then
    // copies the folder to the browser's storage).
    explicit DataFiles(std::filesystem::path folder, std::function<void()> changed = {});
    // The whole file, or nothing when it is missing or unreadable.
    std::optional<std::string> Read(std::string_view name) const;
    // Writes a new temporary file beside the target, under a fresh name, and
    // renames it over the target.
    bool Write(std::string_view name, std::string_view bytes) const;
    // Deletes the file `name`; anything else of that name (a folder, a link)
    // stays.
    bool Remove(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // Deletes the temporary files that a save of `name` left when the program
    // was killed while writing (only plain files of its temporary names);
    // returns how many went.
    int RemoveStrayTemporaries(std::string_view name) const;
    const std::filesystem::path& Folder() const { return folder_; }

  private:
    bool Changed(bool done) const {
        if (done && changed_) changed_();
        return done;
    }

    std::filesystem::path folder_;
    std::function<void()> changed_;
};

}  // namespace hj
