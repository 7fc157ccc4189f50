#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/text_screen.h"

namespace hj {

// A DOS-style mouse driver: positions in driver units, 8 per text cell
// (0..639 by 0..199); buttons bit 0 left, bit 1 right, bit 2 middle.
class MouseDriver {
  public:
    static constexpr int kUnitsPerCell = 8;  // in both directions, in the 80 x 25 text mode
    static constexpr int kMaxX = 639;
    static constexpr int kMaxY = 199;

    // Function 0: reset and detect; returns the number of buttons (0 = no mouse).
    // The pointer is hidden afterwards and the default text cursor set.
    int Reset();
    // Functions 1 and 2. Show calls do not accumulate beyond visible; one hide hides.
    void Show();
    void Hide();
    // Function 3: buttons and position. Button changes that came faster than
    // the status calls are reported one by one, in order, each with the
    // position it came at: a quick click is seen pressed once, then released.
    void Status(int& buttons, int& x, int& y);
    // Forgets the button changes no status call has seen yet, so that clicks
    // typed ahead are dropped with the keys; a button still held stays down.
    void DiscardClicks();
    // Function 10: text cursor drawn as (cell AND screenMask) XOR cursorMask,
    // cell = attribute << 8 | character.
    void SetTextCursor(int type, std::uint16_t screenMask, std::uint16_t cursorMask);

    // Back-end side.
    void SetAvailable(bool available) { available_ = available; }
    bool Installed() const { return installed_; }  // reset has found the mouse
    void Feed(int x, int y, int buttons);          // pointer moved or buttons changed
    static constexpr std::size_t kMaxUnseenChanges = 32;
    bool PointerShown() const { return installed_ && visible_; }
    int PointerRow() const { return y_ / kUnitsPerCell + 1; }
    int PointerCol() const { return x_ / kUnitsPerCell + 1; }
    std::uint16_t ApplyCursor(std::uint16_t cellWord) const;
    // The screen's cell at `row`, `col` as it shows: the pointer drawn into it
    // when the pointer is shown there.
    ScreenCell ShownCell(int row, int col, ScreenCell cell) const;
    // Bumped whenever the drawn pointer may have changed.
    std::uint64_t Generation() const { return generation_; }

  private:
    bool available_ = false;
    bool installed_ = false;
    bool visible_ = false;
    int x_ = 0, y_ = 0, buttons_ = 0;
    struct Change {
        int buttons, x, y;
    };
    std::deque<Change> unseen_;  // button changes no status call has reported
    std::uint16_t screenMask_ = 0x77FF, cursorMask_ = 0x7700;
    std::uint64_t generation_ = 0;
};

}  // namespace hj
