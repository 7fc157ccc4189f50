#pragma once
// Answers of one key or one click: yes or no, and a digit.
namespace hj {

struct Game;

// Reads Y or N (key or click) at the cursor, echoes YES/NO; returns 'Y' or 'N'.
char AskYesNo(Game& g, int mode = 0);
// A click on the "Y" or the "N" of a "(Y/N)? " that ends just before `col`.
void MouseYesNo(Game& g, char& answer, int row, int col);
// A click on a digit from `low` to `high` shown on `row` up to `lastCol`.
void MouseDigit(Game& g, char& key, int row, int lastCol, int low, int high);

}  // namespace hj
