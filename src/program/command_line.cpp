/*
 * Sorts the words of the command line into a request, a folder choice and the joined letters, and
 * supplies the texts printed instead of a game. Nothing here prints, reads the environment or
 * touches the disk: the callers pass the values in and act on the results.
 */
#include "program/command_line.h"

namespace hj {

CommandLineRequest ReadCommandLine(const std::vector<std::string_view>& words) {
    CommandLineRequest result;
    for (const std::string_view word : words) {
        // Taken out before the joining, so its letters never count as options; it is accepted at
        // any position, even after --help.
        if (word == kUserDataWord) {
            result.userData = true;
            continue;
        }
        // Once a request is set, later words cannot change it: "--version --help" stays Version.
        // These words still join the text.
        if (result.request == StartRequest::Play) {
            if (word == "--help" || word == "-h") result.request = StartRequest::Usage;
            if (word == "--version") result.request = StartRequest::Version;
        }
        // The blank goes in only after earlier text, so "m" and "s" become "m s" with none in
        // front.
        if (!result.text.empty()) result.text += ' ';
        result.text += word;
    }
    return result;
}

std::optional<std::filesystem::path> UserDataFolder(const char* xdgDataHome, const char* home) {
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME, which is only checked
    // for being non-empty. The folder is named here, not created.
    if (xdgDataHome != nullptr && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / "hopjig";
    if (home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "hopjig";
    return std::nullopt;
}

std::string UsageText() {
    // The option and the folders are spelled out again here, so a change to kUserDataWord or
    // UserDataFolder needs one in this text too.
    return "usage: hopjig [--user-data] [LETTERS]\n"
           "       hopjig --help | -h | --version\n"
           "\n"
           "A race game for two sides on a small board, played in the terminal.\n"
           "\n"
           "Letters, anywhere after the program's name, in either case:\n"
           "  D  do not use the mouse\n"
           "  M  monochrome display\n"
           "  C  colour display (wins over M)\n"
           "  S  sound off (F2 turns it on again)\n"
           "For example: hopjig ms\n"
           "\n"
           "Files, in the current directory:\n"
           "  HOPJIG.SCR  the tally of ties and wins\n"
           "  HOPJIG.TMP  a game left with QUIT, resumed at the next start\n"
           "  HOPJIG.SET  your settings\n"
           "  HOPJIG.DOC  the help text (else the copy installed with the game)\n"
           "With --user-data (as the desktop menu starts the game) they are in\n"
           "$XDG_DATA_HOME/hopjig, by default ~/.local/share/hopjig, made when missing.\n"
           "\n"
           "In the game F5 shows the help text and F1 quits. See also hopjig(6).\n";
}

std::string VersionText() {
    // HOPJIG_VERSION has to be a string literal, as the compiler joins it to its neighbours.
    return "hopjig " HOPJIG_VERSION
           "\n"
           "Copyright (C) 2027 the HOPJIG developers\n"
           "License GPL-2.0-or-later: GNU GPL version 2 or later.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n"
           "The window and the web page draw with the font default8x16 of Debian's\n"
           "console-data (Linux Console Tools), GPL-2.0.\n";
}

}  // namespace hj
