/*
 * Shows the help document a page at a time in a window over the game screen, then puts the covered
 * part back. DisplayHelp saves the window, draws the bars and runs ShowPages; since each way out
 * of ShowPages returns there, the screen is restored after a failed read just as after ESC.
 */
#include "help_viewer/display_help.h"

#include <cstdint>
#include <string>

#include "game/game.h"
#include "help_viewer/help_document.h"
#include "platform/keys.h"
#include "platform/screen_window.h"

namespace hj {

namespace {

// The window: the top 22 rows, full width; rows 2 to 21 hold a page.
constexpr int kTop = 1, kLeft = 1, kHeight = 22, kWidth = 80;
constexpr int kPageLines = 20;
constexpr std::uint8_t kFullBlock = 219;
constexpr int kNormalFg = 7, kNormalBg = 0;

void Beep(Game& g, double frequency_hz) {
    if (!g.match.SoundOn) return;
    g.m.speaker.Tone(frequency_hz, 0.5);
}

void ChooseHelpColours(Game& g) {
    HelpState& h = g.help;
    if (g.match.ColorMode) {
        h.HelpFg = 15;
        h.HelpBg = static_cast<int16_t>(RandomInt(g, 4) + 2);
    } else {
        h.HelpFg = 0;
        h.HelpBg = 7;
    }
}

// A text centred between full blocks across the whole row.
void HelpBar(TextScreen& s, int row, std::string_view text) {
    // The halving rounds down, so an odd remainder goes to the right: 13 characters get 33 blocks
    // before and 34 after. The text must not be longer than the row, or the counts turn negative.
    const int before = (kWidth - static_cast<int>(text.size())) / 2;
    const int after = kWidth - before - static_cast<int>(text.size());
    std::string bar(before, static_cast<char>(kFullBlock));
    bar += text;
    bar.append(after, static_cast<char>(kFullBlock));
    s.Locate(row, kLeft);
    s.Print(bar);
}

void HelpBars(TextScreen& s, bool colorMode) {
    if (colorMode) {
        s.Color(4, 7);
    } else {
        s.Color(15, 0);
    }
    HelpBar(s, kTop, "INSTRUCTIONS");
    HelpBar(s, kTop + kHeight - 1, "HIT SPACE BAR TO SCROLL, ESC TO EXIT");
    s.Color(kNormalFg, kNormalBg);
}

void ShowPage(TextScreen& s, const HelpState& help, HelpDocument& document) {
    s.Color(help.HelpFg, help.HelpBg);
    for (int i = 1; i <= kPageLines; ++i) {
        // Past the end of the document empty lines are padded to full width, which wipes the rest
        // of the previous page.
        std::string line = document.AtEnd() ? std::string() : document.ReadLine(kWidth);
        line.resize(kWidth, ' ');
        s.Locate(kTop + i, kLeft);
        s.Print(line);
    }
    s.Color(kNormalFg, kNormalBg);
}

// Pages through the document until ESC, wrapping to the top after the last
// page. Returns at once when the document is missing, unreadable or empty.
void ShowPages(Game& g, const std::filesystem::path& path) {
    for (;;) {
        // Counted anew for each pass: a document without a page would otherwise be reopened
        // forever.
        int pagesShown = 0;
        HelpDocument document;
        if (!document.Open(path)) return;
        Beep(g, 2000);
        while (!document.AtEnd()) {
            ++pagesShown;
            ShowPage(g.m.screen, g.help, document);
            if (document.Failed()) return;
            // Keys pressed before the page was drawn are dropped, so they cannot skip it.
            g.m.FlushKeys();
            if (g.m.NextKey() == KeyEsc) return;
            Beep(g, 55);
        }
        if (document.Failed() || pagesShown == 0) return;
    }
}

}  // namespace

void DisplayHelp(Game& g, bool& initialised) {
    // The colours stay as first chosen even if ColorMode changes later, whereas the bars follow
    // its current value. The choice comes before SaveWindow, which is given these colours.
    if (!initialised) {
        ChooseHelpColours(g);
        initialised = true;
    }
    SavedWindow saved;
    SaveWindow(g.m.screen, kTop, kLeft, kHeight, kWidth, g.help.HelpFg, g.help.HelpBg, saved);
    HelpBars(g.m.screen, g.match.ColorMode);
    ShowPages(g, FindHelpDocument(g.m.files.Folder()));
    RestoreWindow(g.m.screen, kTop, kLeft, saved);
    Beep(g, 2000);
}

}  // namespace hj
