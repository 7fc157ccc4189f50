/*
 * Lists the places where the help document may lie, picks the first that is a regular file, and
 * reads an opened document line by line. AtEnd and ReadLine share the position of one stream, so
 * they can be called in turn. Opening again, even without success, closes the document held
 * before.
 */
#include "help_viewer/help_document.h"

#include <system_error>

#include "help_viewer/display_help.h"

namespace hj {

namespace {

// The running program's own file, where the system tells it.
std::filesystem::path ProgramFile() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace

std::vector<std::filesystem::path> HelpDocumentPlaces(const std::filesystem::path& dataFolder,
                                                      const std::filesystem::path& programFile) {
    std::vector<std::filesystem::path> places{dataFolder / kHelpFile};
    // ProgramFile gives an empty path when the link cannot be read; the data folder is then the
    // only candidate.
    if (!programFile.empty()) {
        const std::filesystem::path programFolder = programFile.parent_path();
        places.push_back(programFolder / kHelpFile);
        places.push_back(programFolder / HOPJIG_HELP_FROM_PROGRAM / kHelpFile);
    }
    return places;
}

std::filesystem::path FindHelpDocument(const std::filesystem::path& dataFolder) {
    const auto places = HelpDocumentPlaces(dataFolder, ProgramFile());
    for (const auto& place : places) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error)) return place;
    }
    return places.front();
}

bool HelpDocument::Open(const std::filesystem::path& path) {
    std::error_code error;
    // On Linux fopen can open a directory for reading, so the kind of file is checked first.
    if (!std::filesystem::is_regular_file(path, error)) {
        file_.reset();
        return false;
    }
    file_.reset(std::fopen(path.c_str(), "rb"));
    return file_ != nullptr;
}

bool HelpDocument::AtEnd() {
    if (!file_) return true;
    const int ch = std::fgetc(file_.get());
    if (ch == EOF) return true;
    std::ungetc(ch, file_.get());
    return false;
}

std::string HelpDocument::ReadLine(std::size_t width) {
    std::string line;
    if (!file_) return line;
    std::FILE* file = file_.get();
    for (;;) {
        const int ch = std::fgetc(file);
        if (ch == EOF || ch == '\n') break;
        if (ch == '\r') {
            const int next = std::fgetc(file);
            // The byte after a lone CR already belongs to the next line: the bytes A, CR, B give
            // "A", then "B".
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            break;
        }
        // Characters past the width are still consumed, so the next call starts on a new line.
        if (line.size() < width) line += static_cast<char>(ch);
    }
    return line;
}

bool HelpDocument::Failed() const {
    return file_ && std::ferror(file_.get()) != 0;
}

}  // namespace hj
