#pragma once
// Answers of one key or one click: yes or no, and a digit.
namespace hj {

struct Game;
struct MouseState;
class Machine;

// Reads Y or N (key or click) at the cursor, echoes YES/NO; returns 'Y' or 'N'.
char AskYesNo(Game& g, int mode = 0);
// A click on the "Y" or the "N" of a "(Y/N)? " that ends just before `col`.
void MouseYesNo(const MouseState& mouse, char& answer, int row, int col);
// A click on a digit from `low` to `high` shown on `row` up to `lastCol`.
// The digit is read from the screen; the pointer is hidden first.
void MouseDigit(Machine& m, MouseState& mouse, char& key, int row, int lastCol, int low, int high);

}  // namespace hj
