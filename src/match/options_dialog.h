#pragma once
// The questions asked before a game: board size, rule options, draw offers, level.
#include <string>

namespace hj {

struct Game;

bool YesNoQuestion(Game& g, const std::string& text, int row);
int NumberQuestion(Game& g, const std::string& text, int row, int lowest, int highest);

void AskBoardSize(Game& g);
void AskRuleOptions(Game& g);
void AskDrawOffers(Game& g);
void AskLevel(Game& g);

}  // namespace hj
