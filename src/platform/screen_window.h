#pragma once
// A window over the text screen: what it covers is kept and put back exactly
// when the window closes.
#include <vector>

#include "platform/text_screen.h"

namespace hj {

struct SavedWindow {
    int width = 0, height = 0;
    std::vector<ScreenCell> cells;
};
// Keeps the cells of the window and blanks it in `fg` on `bg`.
void SaveWindow(TextScreen& s, int top, int left, int height, int width, int fg, int bg,
                SavedWindow& buffer);
// Puts the kept cells back where they were.
void RestoreWindow(TextScreen& s, int top, int left, const SavedWindow& buffer);

}  // namespace hj
