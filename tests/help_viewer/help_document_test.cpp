// The help document shipped with the game: plain text the viewer shows well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace hj {
namespace {

TEST(HelpDocumentFile, PlainTextLinesOfAtMostEightyCharactersWithCrLf) {
    std::ifstream in(HOPJIG_DOC_FILE, std::ios::binary);
    ASSERT_TRUE(in) << HOPJIG_DOC_FILE;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    int lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(start, end - start);
        ++lines;
        EXPECT_LE(line.size(), 80u) << "line " << lines;
        for (char ch : line) {
            EXPECT_TRUE(ch >= 32 && ch < 127) << "line " << lines << " holds byte " << int(ch);
        }
        start = end + 2;
    }
    // Each page of twenty lines after the first opens with its heading.
    for (int page = 1; page * 20 < lines; ++page) {
        std::size_t at = 0;
        for (int i = 0; i < page * 20; ++i) at = text.find("\r\n", at) + 2;
        EXPECT_NE(text[at], ' ') << "page " << page + 1;
    }
}

// The contents on the first page name each page by the start of its heading,
// so an added or lost line that shifts the pages shows here.
TEST(HelpDocumentFile, ContentsMatchThePageHeadings) {
    std::ifstream in(HOPJIG_DOC_FILE, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.size() - 1));
    const auto contents = std::find(lines.begin(), lines.end(), "  Contents, page by page:");
    ASSERT_NE(contents, lines.end());
    const std::regex entry(R"((\d+)  ([A-Za-z][A-Za-z ]*[a-zA-Z]))");
    int entries = 0;
    for (auto line = contents + 1; line != lines.end() && line->rfind("     ", 0) == 0; ++line) {
        for (std::sregex_iterator it(line->begin(), line->end(), entry), end; it != end; ++it) {
            const std::size_t page = std::stoul((*it)[1]);
            std::string title = (*it)[2];
            ++entries;
            if (page == 1) continue;  // "This page"
            ASSERT_LT((page - 1) * 20, lines.size()) << title;
            for (char& ch : title)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            EXPECT_EQ(lines[(page - 1) * 20].rfind(title, 0), 0u)
                << "page " << page << " opens with \"" << lines[(page - 1) * 20] << '"';
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(entries), (lines.size() + 19) / 20);
}

}  // namespace
}  // namespace hj
