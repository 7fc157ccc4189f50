/*
 * Declares the help entry point and a save and restore pair whose buffer carries size and cells
 * but no position, so RestoreWindow is given top and left again.
 */
#pragma once
// The help viewer: the paged window over "HOPJIG.DOC".
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace hj {

struct Game;

constexpr std::string_view kHelpFile = "HOPJIG.DOC";

void DisplayHelp(Game& g, bool& initialised);

struct SavedWindow {
    int width = 0, height = 0;
    std::vector<ScreenCell> cells;
};
void SaveWindow(Game& g, int top, int left, int height, int width, int fg, int bg,
                SavedWindow& buffer);
void RestoreWindow(Game& g, int top, int left, const SavedWindow& buffer);

}  // namespace hj
