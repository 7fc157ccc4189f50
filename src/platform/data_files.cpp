#include "platform/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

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

std::optional<std::string> DataFiles::Read(std::string_view name) const {
    if (!PlainName(name)) return std::nullopt;
    std::FILE* file = std::fopen((folder_ / name).c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    bool failed = false;
    while (bytes.size() < kMaxReadBytes) {
        std::size_t want = std::min(sizeof buffer, kMaxReadBytes - bytes.size());
        std::size_t got = std::fread(buffer, 1, want, file);
        bytes.append(buffer, got);
        if (got < want) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed && bytes.empty()) return std::nullopt;
    return bytes;  // a read error keeps what came before it
}

bool DataFiles::Write(std::string_view name, std::string_view bytes) const {
    if (!PlainName(name)) return false;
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
#ifndef __EMSCRIPTEN__
    // On the web page the folder reaches the browser's storage when the page
    // copies it (the changed callback); fsync there would wait for such a
    // copy, which a page being closed cannot.
    ok = ::fsync(fd) == 0 && ok;
#endif
    ok = ::close(fd) == 0 && ok;
    // The rename replaces the directory entry of the target: a link standing
    // there is replaced, not followed.
    if (ok) ok = ::rename(temporary.c_str(), (folder_ / name).c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return Changed(ok);
}

bool DataFiles::Remove(std::string_view name) const {
    if (!PlainName(name)) return false;
    const std::filesystem::path path = folder_ / name;
    // Only a file of that name goes: never a folder, a link or a device.
    return Changed(IsRegularFile(path) && ::unlink(path.c_str()) == 0);
}

bool DataFiles::Exists(std::string_view name) const {
    if (!PlainName(name)) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(folder_ / name, error);
}

int DataFiles::RemoveStrayTemporaries(std::string_view name) const {
    if (!PlainName(name)) return 0;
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
