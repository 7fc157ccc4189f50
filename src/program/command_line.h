#pragma once
// What the words after the program's name ask for: a game, whose letters the
// title and start-up read from the joined words, or the usage or the version,
// printed instead of a game.
#include <string>
#include <string_view>
#include <vector>

namespace hj {

enum class StartRequest { Play, Usage, Version };

struct CommandLineRequest {
    StartRequest request = StartRequest::Play;
    std::string text;  // the words joined by blanks
};

// A word that is exactly "--help" or "-h" asks for the usage, "--version" for
// the version (the first such word decides); any other word is part of the
// letters, however it is written.
CommandLineRequest ReadCommandLine(const std::vector<std::string_view>& words);

std::string UsageText();
std::string VersionText();

}  // namespace hj
