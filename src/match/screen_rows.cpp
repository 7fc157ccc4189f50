/*
 * Blanks a whole row or centres text on it.
 */
#include "match/screen_rows.h"

#include <string>

#include "game/game.h"

namespace hj {

void ClearRow(Game& g, int row) {
    g.m.screen.Locate(row, 1);
    g.m.screen.Print(std::string(TextScreen::kCols, ' '));
}

void PrintCentred(Game& g, int row, std::string_view text) {
    // Longer text loses its end, so that the centre column is computed from a length that fits the
    // row.
    if (text.size() > static_cast<std::size_t>(TextScreen::kCols)) {
        text = text.substr(0, TextScreen::kCols);
    }
    g.m.screen.Locate(row, TextScreen::CentreColumn(static_cast<int>(text.size())));
    g.m.screen.Print(text);
}

}  // namespace hj
