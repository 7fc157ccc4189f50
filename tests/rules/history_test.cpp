// The position history and its repetition test.
#include "rules/history.h"

#include <gtest/gtest.h>

namespace hj {
namespace {

// One cell is enough to tell positions apart. Numbers start at 1 in the tests because Numbered(0)
// would equal the empty position.
Position Numbered(int n) {
    Position p{};
    p[1][1] = static_cast<Cell>(n);
    return p;
}

TEST(History, RepetitionWindow) {
    struct Case {
        const char* name;
        std::vector<int> recorded;  // positions in the order recorded
        // The window counts the newest record too: with ten records, a window of 10 reaches the
        // first one and a window of 9 stops at the second. times is the number of earlier equal
        // positions needed, so {1, 2, 1} satisfies 1 but not 3.
        int window, times;
        bool expected;
    };
    const Case cases[] = {
        {"nothing recorded", {}, 10, 1, false},
        {"recorded twice within the window", {1, 2, 1}, 10, 1, true},
        {"twice is not three times", {1, 2, 1}, 10, 3, false},
        {"three earlier equal positions", {1, 2, 1, 3, 1, 4, 1}, 10, 3, true},
        {"the earlier one just inside a window of 10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 1}, 10, 1, true},
        {"the earlier one just outside a window of 9", {1, 2, 3, 4, 5, 6, 7, 8, 9, 1}, 9, 1, false},
        {"a window of 1 is refused", {1, 1}, 1, 1, false},
        {"a window of 11 is refused", {1, 1}, 11, 1, false},
        {"slots written over after ten records",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1},
         10,
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PositionHistory history;
        for (int n : c.recorded) RecordPosition(history, Numbered(n));
        EXPECT_EQ(IsRepetition(history, c.window, c.times), c.expected);
    }
}

TEST(History, EleventhRecordWritesSlotOne) {
    PositionHistory history;
    for (int n = 1; n <= 10; ++n) RecordPosition(history, Numbered(n));
    EXPECT_EQ(history.Index, 10);
    RecordPosition(history, Numbered(11));
    // Index names the slot written last, so it goes from 10 back to 1, and 0 means nothing is
    // recorded. The second position must survive in slot 2.
    EXPECT_EQ(history.Index, 1);
    EXPECT_EQ(history.Slot[1], Numbered(11));
    EXPECT_EQ(history.Slot[2], Numbered(2));
    ClearHistory(history);
    EXPECT_EQ(history.Index, 0);
    EXPECT_EQ(history.Slot[1], Position{});
}

TEST(History, UnwrittenSlotsNeverMatchARealPosition) {
    PositionHistory history;
    RecordPosition(history, Numbered(5));
    // The window covers slots that hold no record yet, and these must not count as earlier
    // positions.
    EXPECT_FALSE(IsRepetition(history, 10, 1));
}

}  // namespace
}  // namespace hj
