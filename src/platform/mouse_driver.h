#pragma once
#include <cstdint>

namespace hj {

// A DOS-style mouse driver: positions in driver units, 8 per text cell
// (0..639 by 0..199); buttons bit 0 left, bit 1 right, bit 2 middle.
class MouseDriver {
public:
    // Function 0: reset and detect; returns the number of buttons (0 = no mouse).
    int Reset();
    // Functions 1 and 2. Show calls do not accumulate beyond visible; one hide hides.
    void Show();
    void Hide();
    // Function 3: buttons and position.
    void Status(int& buttons, int& x, int& y) const;
    // Function 10: text cursor drawn as (cell AND screenMask) XOR cursorMask,
    // cell = attribute << 8 | character.
    void SetTextCursor(int type, std::uint16_t screenMask, std::uint16_t cursorMask);

    // Back-end side.
    void SetAvailable(bool available) { available_ = available; }
    void Feed(int x, int y, int buttons);      // pointer moved or buttons changed
    bool PointerShown() const;                 // installed, reset and visible
    int PointerRow() const { return y_ / 8 + 1; }
    int PointerCol() const { return x_ / 8 + 1; }
    std::uint16_t ApplyCursor(std::uint16_t cellWord) const;

private:
    bool available_ = false;
    bool installed_ = false;
    bool visible_ = false;
    int x_ = 0, y_ = 0, buttons_ = 0;
    std::uint16_t screenMask_ = 0x77FF, cursorMask_ = 0x7700;
};

}  // namespace hj
