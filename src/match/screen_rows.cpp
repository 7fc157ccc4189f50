/*
 * Prints over whole screen rows in whatever colour is current.
 */
#include "match/screen_rows.h"

#include <string>

#include "platform/text_screen.h"

namespace hj {

void ClearRow(TextScreen& s, int row) {
    s.Locate(row, 1);
    s.Print(std::string(TextScreen::kCols, ' '));
}

void PrintCentred(TextScreen& s, int row, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(TextScreen::kCols)) {
        // Cut before centring, so that the text cannot run past the row's end.
        text = text.substr(0, TextScreen::kCols);
    }
    s.Locate(row, TextScreen::CentreColumn(static_cast<int>(text.size())));
    s.Print(text);
}

}  // namespace hj
