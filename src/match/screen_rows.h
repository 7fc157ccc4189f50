#pragma once
// Small screen helpers the match flow uses on whole rows.
#include <string_view>

namespace hj {

class TextScreen;

// 80 blanks from column 1 in the current colour.
void ClearRow(TextScreen& s, int row);
// `text` centred on `row` in the current colour.
void PrintCentred(TextScreen& s, int row, std::string_view text);

}  // namespace hj
