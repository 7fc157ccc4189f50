#include "platform/data_files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace hj {
namespace {

// Plain file names only: nothing that reaches outside the folder.
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

DataFiles::DataFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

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
    const std::filesystem::path target = folder_ / name;
    std::filesystem::path temporary = target;
    temporary += ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok) std::filesystem::rename(temporary, target, error);
    if (!ok || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool DataFiles::Remove(std::string_view name) const {
    if (!PlainName(name)) return false;
    std::error_code error;
    return std::filesystem::remove(folder_ / name, error);
}

bool DataFiles::Exists(std::string_view name) const {
    if (!PlainName(name)) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(folder_ / name, error);
}

}  // namespace hj
