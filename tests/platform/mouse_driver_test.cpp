/*
 * Drives the text-mode mouse emulation with raw positions and button states and checks what a
 * program polling it sees. Feed supplies the input and Status hands button changes back one per
 * call, in order, so fast clicks aren't lost between polls. Show, Hide and the cursor masks decide
 * whether and how the pointer appears in a cell. A mouse has to be made available and then reset
 * before it reports anything.
 */
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

namespace hj {
namespace {

// The order matters: Reset returns 0 as long as no mouse is available.
MouseDriver InstalledMouse() {
    MouseDriver mouse;
    mouse.SetAvailable(true);
    EXPECT_GT(mouse.Reset(), 0);
    return mouse;
}

TEST(MouseDriverTest, DriverUnitsMapToTextCells) {
    MouseDriver mouse = InstalledMouse();
    struct Case {
        int x, y, row, col;
    };
    // A cell is 8 units wide and high: 316 / 8 + 1 gives column 40 and 100 / 8 + 1 gives row 13.
    // Positions off the screen are clamped, so 5000 becomes column 80 and -3 becomes row 1.
    for (const Case c : {Case{639, 199, 25, 80},
                         {0, 0, 1, 1},
                         {7, 7, 1, 1},
                         {8, 8, 2, 2},
                         {5000, -3, 1, 80},
                         {316, 100, 13, 40}}) {
        mouse.Feed(c.x, c.y, 0);
        int buttons, x, y;
        mouse.Status(buttons, x, y);
        EXPECT_EQ(x / 8 + 1, c.col) << c.x;
        EXPECT_EQ(y / 8 + 1, c.row) << c.y;
        EXPECT_EQ(mouse.PointerCol(), c.col);
        EXPECT_EQ(mouse.PointerRow(), c.row);
    }
}

TEST(MouseDriverTest, PointerIsCellAndScreenMaskXorCursorMask) {
    MouseDriver mouse = InstalledMouse();
    // For cell 0x1E41, the and with 0x7000 keeps the background, 0x1000, and the xor with 0x0F04
    // gives 0x1F04. The blink bit of 0x9E41 is masked away, so it gives the same result.
    mouse.SetTextCursor(0, 0x7000, 0x0F04);
    struct Case {
        std::uint16_t cell, shown;
    };
    // Character 4 in bright white on the cell's own background, never blinking.
    for (const Case c : {Case{0x1E41, 0x1F04},
                         {0x9E41, 0x1F04},
                         {0x0720, 0x0F04},
                         {0x4FB1, 0x4F04},
                         {0xF000, 0x7F04}}) {
        EXPECT_EQ(mouse.ApplyCursor(c.cell), c.shown) << std::hex << c.cell;
    }
    // Reset brings back the driver's default reverse-video cursor.
    mouse.Reset();
    // The character 0x41 stays and the attribute 0x1E turns into 0x61.
    EXPECT_EQ(mouse.ApplyCursor(0x1E41), 0x6141);
}

TEST(MouseDriverTest, ResetCentresThePointer) {
    MouseDriver mouse = InstalledMouse();
    mouse.Feed(0, 0, 0);
    mouse.Reset();
    EXPECT_EQ(mouse.PointerRow(), 13);
    // The middle of 640 units is 320, and 320 / 8 + 1 is 41.
    EXPECT_EQ(mouse.PointerCol(), 41);
}

TEST(MouseDriverTest, ShowsDoNotAccumulateAndOneHideHides) {
    MouseDriver mouse = InstalledMouse();
    EXPECT_FALSE(mouse.PointerShown()) << "hidden after reset";
    for (int i = 0; i < 5; ++i) mouse.Show();
    EXPECT_TRUE(mouse.PointerShown());
    mouse.Hide();
    EXPECT_FALSE(mouse.PointerShown());
    // After two hides a single Show is enough, so hides aren't counted either.
    mouse.Hide();
    mouse.Show();
    EXPECT_TRUE(mouse.PointerShown());
}

struct Reading {
    int buttons, x, y;
    bool operator==(const Reading&) const = default;
};

// Each call can use up one waiting button change, so successive readings differ and their order
// matters.
Reading Read(MouseDriver& mouse) {
    Reading r{};
    mouse.Status(r.buttons, r.x, r.y);
    return r;
}

TEST(MouseDriverTest, ButtonChangesFasterThanTheStatusCallsAreSeenInOrder) {
    MouseDriver mouse = InstalledMouse();
    // A quick click: pressed once, then released where it was released.
    mouse.Feed(80, 40, 1);
    mouse.Feed(88, 48, 0);
    EXPECT_EQ(Read(mouse), (Reading{1, 80, 40}));
    EXPECT_EQ(Read(mouse), (Reading{0, 88, 48}));
    EXPECT_EQ(Read(mouse), (Reading{0, 88, 48}));

    // Two clicks before anyone looked are two clicks, each at its own place.
    mouse.Feed(8, 8, 1);
    mouse.Feed(8, 8, 0);
    mouse.Feed(16, 24, 1);
    mouse.Feed(16, 24, 0);
    // A move without a button change doesn't overwrite the waiting clicks; its position appears
    // only after all four have been read.
    mouse.Feed(300, 100, 0);  // the pointer moved on
    for (const Reading expected : {Reading{1, 8, 8}, {0, 8, 8}, {1, 16, 24}, {0, 16, 24}}) {
        EXPECT_EQ(Read(mouse), expected);
    }
    EXPECT_EQ(Read(mouse), (Reading{0, 300, 100}));

    // A held button stays down until released.
    mouse.Feed(88, 48, 2);
    EXPECT_EQ(Read(mouse).buttons, 2);
    EXPECT_EQ(Read(mouse).buttons, 2);
    mouse.Feed(88, 48, 0);
    EXPECT_EQ(Read(mouse).buttons, 0);
}

TEST(MouseDriverTest, DiscardingDropsFinishedClicksButNotAHeldButton) {
    MouseDriver mouse = InstalledMouse();
    mouse.Feed(8, 8, 1);
    mouse.Feed(8, 8, 0);
    mouse.DiscardClicks();
    EXPECT_EQ(Read(mouse).buttons, 0);

    mouse.Feed(8, 8, 1);
    mouse.Feed(8, 8, 0);
    mouse.Feed(16, 16, 1);  // still down
    // The finished click is dropped, but the press at 16,16 stays, so the release that follows
    // still has a press to belong to.
    mouse.DiscardClicks();
    EXPECT_EQ(Read(mouse), (Reading{1, 16, 16}));
    mouse.Feed(24, 16, 0);
    EXPECT_EQ(Read(mouse), (Reading{0, 24, 16}));
}

TEST(MouseDriverTest, WithoutAMouseNothingHappens) {
    MouseDriver mouse;
    EXPECT_EQ(mouse.Reset(), 0);
    mouse.Show();
    EXPECT_FALSE(mouse.PointerShown());
    // Input fed without a mouse is ignored, position included.
    mouse.Feed(100, 100, 1);
    int buttons = -1, x = -1, y = -1;
    mouse.Status(buttons, x, y);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace hj
