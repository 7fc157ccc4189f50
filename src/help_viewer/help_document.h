#pragma once
// Finding and reading the help document "HOPJIG.DOC".
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hj {

// Where the document is looked for, in order: the data folder (the current
// directory of the game), the folder of the program itself, and the data folder
// of an installed program (../share/hopjig beside its bin folder, or wherever
// the build's install places put it).
std::vector<std::filesystem::path> HelpDocumentPlaces(const std::filesystem::path& dataFolder,
                                                      const std::filesystem::path& programFile);
// The first of these places that holds the document, or the first place.
std::filesystem::path FindHelpDocument(const std::filesystem::path& dataFolder);

// The document read line by line: lines end with CR LF (a lone CR or LF counts
// too), and every other byte is a character of its line, shown by its glyph
// (character 26 too: only the end of the file ends the text). A line is cut to
// its first `width` characters, however long it is.
class HelpDocument {
  public:
    bool Open(const std::filesystem::path& path);
    bool AtEnd();
    std::string ReadLine(std::size_t width);
    bool Failed() const;  // a read error occurred

  private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace hj
