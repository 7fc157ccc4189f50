/*
 * Keeps the match tally in its file, writing the three counts in array order and reading them back
 * in the same order.
 */
#include "match/score_file.h"

#include "game/match_state.h"
#include "platform/data_files.h"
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
        // Counts after the failing one keep the values they had.
        if (!reader.ReadInteger(count)) return;
        // No count of games is below 0: a damaged file's negative one reads as 0.
        if (count < 0) count = 0;
    }
}

void LoadScoreFile(DataFiles& files, MatchState& match) {
    // Without a file the tally stays as it is.
    if (const auto text = files.Read(kScoreFile)) ReadScore(*text, match.MatchTally);
}

void SaveScoreFile(DataFiles& files, const MatchState& match) {
    files.Write(kScoreFile, WriteScore(match.MatchTally));
}

}  // namespace hj
