// The help document shipped with the game: plain text the viewer shows well.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
}  // namespace hj
