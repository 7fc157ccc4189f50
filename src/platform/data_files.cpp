#include "platform/data_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

namespace hj {
namespace {

// Plain file names only: nothing that reaches outside the folder.
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// A save writes "NAME.new-XXXXXX" (six letters or digits drawn at random)
// and renames it over NAME. Earlier versions wrote "NAME.new".
constexpr std::string_view kTemporaryInfix = ".new";
constexpr std::string_view kTemporaryMark = ".new-";
constexpr std::size_t kTemporaryRandomChars = 6;
constexpr std::string_view kTemporaryAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Names tried before a save gives up: only a folder full of planted names
// would use them up.
constexpr int kTemporaryAttempts = 100;

std::string TemporaryName(std::string_view name, std::random_device& entropy) {
    std::string temporary(name);
    temporary += kTemporaryMark;
    std::uniform_int_distribution<std::size_t> pick(0, kTemporaryAlphabet.size() - 1);
    for (std::size_t i = 0; i < kTemporaryRandomChars; ++i)
        temporary += kTemporaryAlphabet[pick(entropy)];
    return temporary;
}

bool IsTemporaryOf(std::string_view candidate, std::string_view name) {
    if (candidate.size() <= name.size() || candidate.substr(0, name.size()) != name) return false;
    const std::string_view rest = candidate.substr(name.size());
    if (rest == kTemporaryInfix) return true;
    if (rest.size() != kTemporaryMark.size() + kTemporaryRandomChars ||
        rest.substr(0, kTemporaryMark.size()) != kTemporaryMark) {
        return false;
    }
    const std::string_view random = rest.substr(kTemporaryMark.size());
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return kTemporaryAlphabet.find(c) != std::string_view::npos; });
}

bool IsRegularFile(const std::filesystem::path& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A descriptor closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_;
};

// Opens a regular file for reading. A link is not followed, and the open does
// not wait (that of a FIFO would wait for a writer); anything but a regular
// file is closed again at once.
Descriptor OpenRegularFile(const std::filesystem::path& path, struct stat& status) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return Descriptor(-1);
    return fd;
}

// What a save may do with the name it writes: make a new file (nothing stands
// there), replace a regular file the program can read (keeping its permission
// bits), or nothing (a link, a FIFO, a device, a folder, or a file it cannot
// read, which may hold what the program could not load).
struct Target {
    bool mayWrite = false;
    bool replaces = false;
    mode_t permissions = 0;
};

Target WriteTarget(const std::filesystem::path& path) {
    Target target;
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) {
        target.mayWrite = errno == ENOENT;
        return target;
    }
    if (!S_ISREG(status.st_mode) || !OpenRegularFile(path, status)) return target;
    target.mayWrite = true;
    target.replaces = true;
    // The set-user and set-group bits are not carried over to a file of data.
    target.permissions = status.st_mode & 0777;
    return target;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

DataFiles::DataFiles(std::filesystem::path folder, std::function<void()> changed)
    : folder_(std::move(folder)), changed_(std::move(changed)) {}

DataFiles::~DataFiles() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

DataFiles::DataFiles(DataFiles&& other) noexcept
    : folder_(std::move(other.folder_)),
      changed_(std::move(other.changed_)),
      lockFd_(std::exchange(other.lockFd_, -1)) {}

DataFiles& DataFiles::operator=(DataFiles&& other) noexcept {
    if (this != &other) {
        if (lockFd_ >= 0) ::close(lockFd_);
        folder_ = std::move(other.folder_);
        changed_ = std::move(other.changed_);
        lockFd_ = std::exchange(other.lockFd_, -1);
    }
    return *this;
}

FolderLock DataFiles::LockFolder() {
#ifdef __EMSCRIPTEN__
    // The web page's folder is its own: the page lets one copy of the game
    // run at a time.
    return FolderLock::Held;
#else
    if (lockFd_ >= 0) return FolderLock::Held;
    // A lock on the folder's own descriptor: it adds no file, and the system
    // drops it when the program ends, however it ends.
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FolderLock::Unavailable;
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? FolderLock::HeldByAnother : FolderLock::Unavailable;
    }
    lockFd_ = fd;
    return FolderLock::Held;
#endif
}

bool DataFiles::LockHeld() const {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return lockFd_ >= 0;
#endif
}

void DataFiles::SyncFolder() const {
#ifndef __EMSCRIPTEN__
    // The new name of a renamed file, or the name a deleted one leaves, lasts
    // through a power cut only once the folder is on the disk too. A file
    // system that cannot sync a folder keeps the save all the same.
    const Descriptor fd(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.Get());
#endif
}

std::optional<std::string> DataFiles::Read(std::string_view name) const {
    if (!PlainName(name)) return std::nullopt;
    struct stat status;
    const Descriptor fd = OpenRegularFile(folder_ / name, status);
    if (!fd) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    bool failed = false;
    while (bytes.size() < kMaxReadBytes) {
        const std::size_t want = std::min(sizeof buffer, kMaxReadBytes - bytes.size());
        const ssize_t got = ::read(fd.Get(), buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (failed && bytes.empty()) return std::nullopt;
    return bytes;  // a read error keeps what came before it
}

bool DataFiles::Write(std::string_view name, std::string_view bytes) const {
    if (!PlainName(name)) return false;
    const std::filesystem::path path = folder_ / name;
    const Target target = WriteTarget(path);
    if (!target.mayWrite) return false;
    // The temporary file is a new file of a fresh name: whatever already
    // stands in the folder (a planted link, another file) is never opened.
    std::random_device entropy;
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryAttempts && fd < 0; ++attempt) {
        temporary = folder_ / TemporaryName(name, entropy);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    if (target.replaces) ok = ::fchmod(fd, target.permissions) == 0 && ok;
#ifndef __EMSCRIPTEN__
    // On the web page the folder reaches the browser's storage when the page
    // copies it (the changed callback); fsync there would wait for such a
    // copy, which a page being closed cannot.
    ok = ::fsync(fd) == 0 && ok;
#endif
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    if (ok) SyncFolder();
    return Changed(ok);
}

bool DataFiles::Remove(std::string_view name) const {
    if (!PlainName(name)) return false;
    const std::filesystem::path path = folder_ / name;
    const Target target = WriteTarget(path);
    if (!target.replaces || ::unlink(path.c_str()) != 0) return false;
    SyncFolder();
    return Changed(true);
}

bool DataFiles::Exists(std::string_view name) const {
    return PlainName(name) && IsRegularFile(folder_ / name);
}

int DataFiles::RemoveStrayTemporaries(std::string_view name) const {
    if (!PlainName(name) || !LockHeld()) return 0;
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        if (!IsTemporaryOf(path.filename().native(), name) || !IsRegularFile(path)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    Changed(removed > 0);
    return removed;
}

}  // namespace hj
