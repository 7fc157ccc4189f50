/*
 * Copies a rectangle of the text screen row by row into a buffer and blanks it; restoring writes
 * the cells back in the same order.
 */
#include "platform/screen_window.h"

#include <string>

namespace hj {

void SaveWindow(TextScreen& s, int top, int left, int height, int width, int fg, int bg,
                SavedWindow& buffer) {
    buffer.width = width;
    buffer.height = height;
    buffer.cells.clear();
    for (int r = top; r < top + height; ++r) {
        for (int c = left; c < left + width; ++c) buffer.cells.push_back(s.ReadCell(r, c));
    }
    s.Color(fg, bg);
    for (int r = top; r < top + height; ++r) {
        s.Locate(r, left);
        s.Print(std::string(width, ' '));
    }
}

void RestoreWindow(TextScreen& s, int top, int left, const SavedWindow& buffer) {
    // The loops index the cells unchecked, so a buffer whose count disagrees with its size is
    // ignored; an untouched 0 by 0 one passes and writes nothing.
    if (buffer.cells.size() != static_cast<std::size_t>(buffer.width) * buffer.height) return;
    std::size_t i = 0;
    for (int r = top; r < top + buffer.height; ++r) {
        for (int c = left; c < left + buffer.width; ++c) s.WriteCell(r, c, buffer.cells[i++]);
    }
}

}  // namespace hj
