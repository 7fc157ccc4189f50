// Which front end the program starts.
#include "program/front_end.h"

#include <gtest/gtest.h>

namespace hj {
namespace {

TEST(FrontEndTest, AWindowWithoutATerminalWhereADisplayIsAndTheVariableDecides) {
    struct Case {
        const char* forced;
        bool terminal, display;
        FrontEnd chosen;
    };
    const Case cases[] = {
        {nullptr, true, true, FrontEnd::Terminal},  // started from a shell on a desktop
        {nullptr, false, true, FrontEnd::Window},   // started from the desktop menu
        {nullptr, false, false, FrontEnd::Terminal},
        {nullptr, true, false, FrontEnd::Terminal},
        {"window", true, true, FrontEnd::Window},
        {"window", true, false, FrontEnd::Window},  // and fails there, saying why
        {"terminal", false, true, FrontEnd::Terminal},
        {"", false, true, FrontEnd::Window},
        {"Window", true, true, FrontEnd::Terminal},  // not a value it knows: as if unset
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseFrontEnd(c.forced, c.terminal, c.display), c.chosen)
            << (c.forced ? c.forced : "(unset)") << " " << c.terminal << " " << c.display;
    }
}

}  // namespace
}  // namespace hj
