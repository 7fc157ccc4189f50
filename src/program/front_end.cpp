/*
 * Picks the front end: an exact "window" or "terminal" wins, and null or other text falls through
 * to the terminal and display test.
 */
#include "program/front_end.h"

#include <string_view>

namespace hj {

FrontEnd ChooseFrontEnd(const char* forced, bool terminalAttached, bool displayAvailable) {
    const std::string_view choice = forced ? forced : "";
    if (choice == "window") return FrontEnd::Window;
    if (choice == "terminal") return FrontEnd::Terminal;
    return !terminalAttached && displayAvailable ? FrontEnd::Window : FrontEnd::Terminal;
}

}  // namespace hj
