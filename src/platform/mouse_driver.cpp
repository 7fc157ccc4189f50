/*
 * Tracks the pointer's position, buttons and cursor masks, and draws the pointer into a screen
 * cell. Feed stores the newest state and queues button changes; Status empties that queue before
 * it reports the stored state. Until Reset has found the mouse available, Show, Hide and
 * SetTextCursor do nothing and Status gives zeros, though Feed already records. Changes that may
 * alter the drawn pointer raise generation_.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

namespace hj {
namespace {
// The driver's default text cursor: reverse video of the cell under it.
constexpr std::uint16_t kDefaultScreenMask = 0x77FF;
constexpr std::uint16_t kDefaultCursorMask = 0x7700;
constexpr int kButtons = 3;
}  // namespace

int MouseDriver::Reset() {
    if (!available_) return 0;
    installed_ = true;
    visible_ = false;
    // buttons_ is left alone, so a button held across the reset still reads as down.
    unseen_.clear();
    // A reset puts the pointer in the middle of the screen, until the mouse moves.
    x_ = (kMaxX + 1) / 2;
    y_ = (kMaxY + 1) / 2;
    screenMask_ = kDefaultScreenMask;
    cursorMask_ = kDefaultCursorMask;
    ++generation_;
    return kButtons;
}

void MouseDriver::Show() {
    if (!installed_ || visible_) return;
    visible_ = true;
    ++generation_;
}

void MouseDriver::Hide() {
    if (!installed_ || !visible_) return;
    visible_ = false;
    ++generation_;
}

void MouseDriver::Status(int& buttons, int& x, int& y) {
    if (!installed_) {
        buttons = x = y = 0;
        return;
    }
    if (!unseen_.empty()) {
        const Change change = unseen_.front();
        unseen_.pop_front();
        buttons = change.buttons;
        x = change.x;
        y = change.y;
        return;
    }
    buttons = buttons_;
    x = x_;
    y = y_;
}

void MouseDriver::DiscardClicks() {
    unseen_.clear();
}

void MouseDriver::SetTextCursor(int /*type: software cursor only*/, std::uint16_t screenMask,
                                std::uint16_t cursorMask) {
    if (!installed_) return;
    screenMask_ = screenMask;
    cursorMask_ = cursorMask;
    ++generation_;
}

void MouseDriver::Feed(int x, int y, int buttons) {
    x = std::clamp(x, 0, kMaxX);
    y = std::clamp(y, 0, kMaxY);
    buttons &= 7;
    // Only a change of cell can move the drawn pointer: x from 7 to 8 counts, 8 to 15 does not.
    if (x / kUnitsPerCell != x_ / kUnitsPerCell || y / kUnitsPerCell != y_ / kUnitsPerCell) {
        ++generation_;
    }
    // Comparing with the newest queued change, not buttons_, lets a state dropped by a full queue
    // be queued by a later Feed once there is room.
    const int last = unseen_.empty() ? buttons_ : unseen_.back().buttons;
    // A full queue keeps its oldest changes; the state itself stays exact.
    if (buttons != last && unseen_.size() < kMaxUnseenChanges) unseen_.push_back({buttons, x, y});
    x_ = x;
    y_ = y;
    buttons_ = buttons;
}

std::uint16_t MouseDriver::ApplyCursor(std::uint16_t cellWord) const {
    // With the default masks 0x0741 becomes 0x7041: same character, colours swapped.
    return static_cast<std::uint16_t>((cellWord & screenMask_) ^ cursorMask_);
}

ScreenCell MouseDriver::ShownCell(int row, int col, ScreenCell cell) const {
    if (!PointerShown() || row != PointerRow() || col != PointerCol()) return cell;
    const std::uint16_t word = ApplyCursor(static_cast<std::uint16_t>(cell.attr << 8 | cell.ch));
    return ScreenCell{static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

}  // namespace hj
