#include "match/score_file.h"

#include "game/game.h"
#include "rules/number_layout.h"

namespace hj {

std::string WriteScore(const std::array<int16_t, 3>& tally) {
    ItemLine line;
    for (int16_t count : tally) line.Add(FormatInteger(count));
    return line.Text();
}

void ReadScore(std::string_view text, std::array<int16_t, 3>& tally) {
    NumberReader reader(text);
    for (int16_t& count : tally) {
        if (!reader.ReadInteger(count)) return;
        // No count of games is below 0: a damaged file's negative one reads as 0.
        if (count < 0) count = 0;
    }
}

void LoadScoreFile(Game& g) {
    if (const auto text = g.m.files.Read(kScoreFile)) ReadScore(*text, g.match.MatchTally);
}

void SaveScoreFile(Game& g) {
    g.m.files.Write(kScoreFile, WriteScore(g.match.MatchTally));
}

}  // namespace hj
