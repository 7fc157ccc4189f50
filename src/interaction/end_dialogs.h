#pragma once
// The questions that end a game early: resign, abort, abort and start another.
namespace hj {

struct Game;

enum class ConfirmEndKind {
    Resign = 1,     // the side to move loses
    AbortGame = 2,  // the game ends as a draw
};
// Asks twice; on two yeses sets GameOver and the Winner.
void ConfirmEnd(Game& g, ConfirmEndKind kind);
// "ABORT GAME AND START ANOTHER (Y/N)? " over the mover's message line, which is
// put back afterwards; returns 'Y' or 'N'.
char AskNewGame(Game& g);
// AskNewGame, and on a yes the abort melody; true on a yes.
bool AbortForNewGame(Game& g);

}  // namespace hj
