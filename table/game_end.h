// game_end: the table's game from its set-up to its end, as the one value the results use.
//
//   Index
//     Begin           a game is set up: the last one's end is forgotten
//     MoveMade        after every move on the board: a game is counted at its first move
//     SearchBegins    the computer's search starts: the game on the board is noted
//     Finish          the game is decided: the finished game is made, kept in the games table at
//                     once and held
//     FinishResigned  the player concedes a ranked or matched game
//     FinishOnTime    a clock of a ranked or matched game has run out
//     Finished        the finished game held, for the result panels and the review
//     ForResult       the same for a result panel, made from its result index when the result was
//                     routed without being decided (the routing called directly)
//     GameFromEngine  the game on an engine object as start position and moves
//
// A game is decided in one of four places: the adjudication after a move (mate, a draw by rule),
// the clocks, the resign dialog, and a computer that cannot answer. Each makes the finished game
// there, before any effect or panel, so a program that ends a moment later has kept it; the two
// result panels and their 复盘 button then show that same value, and nothing reads the result back
// from the engine, an animation index or a class-wide flag.
//
// Counting. The games-started counters ("GetPlayerbattleAINum", "GetPlayerRankNum",
// "GetPlayerMatchNum") count a game once its first move is made, so a game restarted before any
// move does not lower the win rate; a game decided before any move (resigned, out of time) is
// counted when it is decided, so the booked results never outnumber the games.
//
// Main thread only.
#pragma once

#include <string>

#include "data/game_archive.h"

namespace xq {
class Chalgorithm;
}

namespace game_end {

// A game of mode (FIGHT_SCENE_MODE) is being set up on the table.
void Begin(int mode);
// A move has been made on the board and is being adjudicated.
void MoveMade();
// A game left unfinished has been taken up onto the board: it was counted when it was first
// played, so it is not counted again.
void TakenUp();
// The computer's search is about to start on the table's engine: until the next move lands the
// engine is the worker's, and a game decided meanwhile is the one noted here.
void SearchBegins();

// The table's game is decided: result is an enumResultMode value (1 Red won, 2 draw, 3 Black
// won), reason says why in the player's words (the log's message; for a perpetual, the ruling
// after it). Makes the finished game (mode, colours, players, start position and moves, the clocks
// of a ranked or matched game), keeps it in the games table (not in the record mode, where nothing
// is decided) and holds it. A game already decided stays as it was.
const data::FinishedGame& Finish(int result, data::GameEnding ending, std::string reason);
// The player concedes: the opponent's colour wins.
const data::FinishedGame& FinishResigned();
// The clock of the side with Red (loserIsRed) or Black has run out: the other side wins.
const data::FinishedGame& FinishOnTime(bool loserIsRed);

// The finished game of the table's game, or null while it goes on.
const data::FinishedGame* Finished();
// The finished game for a result panel opened for result index aniIndex (enumAniIndex: 1 the
// player won, 2 the player lost, 3 Black won, 4 Red won, 9 draw): the one held, else one decided
// now from that index.
const data::FinishedGame& ForResult(int aniIndex);

// Everything forgotten, as at the process start (the tests' reset).
void Reset();

// The game on `engine`: the start position found by taking every move of the whole-game
// history back on a copy of the board, and those moves.
data::FinishedGame GameFromEngine(const xq::Chalgorithm& engine);

}  // namespace game_end
