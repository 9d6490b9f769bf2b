// game_snapshot: a game left unfinished, kept after every move and offered back at the next start
// of its mode.
//
//   Index
//     AfterMove           after every move (and every undo): the game on the board is kept
//     GameBegins          a game is set up: the mode's kept game is forgotten, unless this set-up
//                         takes it up
//     GameDecided         the game is decided: nothing is left to take up
//     GameLeft            the player left the game for the menu (the exit question): given up
//     Kept                the mode's kept game, for the offer
//     OfferThenStart      the menu's question "继续上局" / "新开一局" before a mode starts
//     ChooseResume        the next set-up of its mode takes the game up
//     TakeUpOnto          the board's set-up plays the kept moves back (the board controller)
//     BookLeftRankedGame  a ranked game left unfinished, booked as a resigned loss at the next
//                         start; the line the player is told, once
//
// What is taken up. A game against the computer or between two players: the board, whose turn,
// the moves (so undo and the last-move markers go on as before), the level and the colours. Those
// modes keep no clocks. A ranked game is not taken up: it is kept only to be booked as the loss a
// resignation books (the dan's points off the score, one more ranked loss, no gold, no experience,
// a row in the games table), once, when the program next starts. Matched games, puzzles and
// record replays are never kept (a puzzle simply starts over).
//
// The kept games live in the player's store (data/unfinished_game.h): each write is whole or not
// at all, and a ranked game is booked and forgotten in one write.
//
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/unfinished_game.h"

class GamePad;
namespace plat {
class GameObject;
}

namespace game_snapshot {

inline constexpr const char* kOfferName = "ResumeOffer";
inline constexpr const char* kResumeText = "继续上局";
inline constexpr const char* kNewGameText = "新开一局";
inline constexpr const char* kRankedBookedText = "上局排位赛未下完，已按认输记负";

// Games of this mode (FIGHT_SCENE_MODE) are offered back: against the computer, two players.
bool Resumable(int mode);

// The game on the table after a move or an undo is kept (modes 1, 2 and 5; a game with no move
// left is forgotten).
void AfterMove();
// A game of mode is being set up (also a restart).
void GameBegins(int mode);
// The table's game of mode is decided.
void GameDecided(int mode);
// The player has confirmed leaving the table's game for the menu: it is given up, not kept (a
// game is kept for the window closed, a crash or a kill).
void GameLeft();

std::optional<data::UnfinishedGame> Kept(int mode);
// With a kept game of mode, asks under parent whether to take it up, then calls start; without
// one, calls start at once. A new game forgets the kept one first.
void OfferThenStart(plat::GameObject* parent, int mode, std::function<void()> start);
void ChooseResume(const data::UnfinishedGame& game);
// The game the next set-up of mode takes up, or null.
const data::UnfinishedGame* PendingResume(int mode);
// The board's set-up, after the opening has been drawn: the game chosen to be taken up is played
// back onto the board. True when it was (then the side to move is the game's).
bool TakeUpOnto(GamePad& pad, int mode);

// A ranked game left unfinished is booked as resigned and forgotten; the line to tell the player,
// or empty when there was none.
std::string BookLeftRankedGame();

// Everything forgotten that is held in memory (the tests' reset).
void Reset();

}  // namespace game_snapshot
