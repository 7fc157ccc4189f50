#pragma once
// What the words after the program's name ask for: a game, whose letters the
// title and start-up read from the joined words, or the usage or the version,
// printed instead of a game.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hj {

enum class StartRequest { Play, Usage, Version };

struct CommandLineRequest {
    StartRequest request = StartRequest::Play;
    std::string text;  // the words joined by blanks
    // The game keeps its files in the user's data folder rather than in the
    // current directory (as the desktop menu starts it).
    bool userData = false;
};

// The word that asks for the user's data folder.
inline constexpr std::string_view kUserDataWord = "--user-data";

// A word that is exactly "--help" or "-h" asks for the usage, "--version" for
// the version (the first such word decides), "--user-data" for the user's
// data folder (and is no part of the letters); any other word is part of the
// letters, however it is written.
CommandLineRequest ReadCommandLine(const std::vector<std::string_view>& words);

// The game's folder in the user's data folder: $XDG_DATA_HOME/hopjig when
// XDG_DATA_HOME is an absolute path, else $HOME/.local/share/hopjig; nothing
// when neither is set.
std::optional<std::filesystem::path> UserDataFolder(const char* xdgDataHome, const char* home);

std::string UsageText();
std::string VersionText();

}  // namespace hj
