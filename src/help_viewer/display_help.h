#pragma once
// The help viewer: the paged window over "HOPJIG.DOC".
#include <string_view>

namespace hj {

struct Game;

constexpr std::string_view kHelpFile = "HOPJIG.DOC";

void DisplayHelp(Game& g, bool& initialised);

}  // namespace hj
