#pragma once
// Code page 437, the PC's character set, and its Unicode glyphs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hj {

// The Unicode glyph of a code page 437 byte; the control range shows the
// PC's symbols (1 a face, 4 a diamond, ...) and 0 a blank.
char32_t Cp437ToUnicode(std::uint8_t code);
// The byte whose glyph is `glyph`, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t glyph);
// UTF-8 of one code point / of a string of code page 437 bytes.
void AppendUtf8(std::string& out, char32_t glyph);
std::string Cp437ToUtf8(const std::string& bytes);
// The first character of UTF-8 bytes: complete, cut short by the end of the
// bytes (more may follow), or malformed; `length` is the character's bytes,
// or the malformed bytes to skip.
struct Utf8Char {
    enum class Status { Complete, CutShort, Malformed };
    Status status = Status::Malformed;
    char32_t code = 0;
    std::size_t length = 0;
};
Utf8Char DecodeUtf8(std::string_view bytes);
// One typed character in UTF-8 as the keyboard's code page 437 byte; 0 for
// control characters, malformed text and characters the code page lacks.
// Only the first character counts.
int Cp437KeyOfUtf8(std::string_view utf8);

}  // namespace hj
