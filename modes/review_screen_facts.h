// ReviewFacts: what the review knows of the game on screen besides its moves (how it was
// played, who played it and how it ended), gathered in one place when the game is opened. The
// title over the board and the tags of the exported file are both made from it.
//
//   FactsOfTableGame   a game the table hands over at its result panel: the kept game (the games
//                      table's row of those moves) and the table's own names for the opponent
//   FactsOfArchived    a row of the review's list of kept games
//   FactsOfHeader      what a file or a pasted text says of itself
//   TitleOf            "排位赛 · 玩家[1234]", "人机对战 · 电脑（初级）", "残局闯关"
//   TagsOf             the exported file's tags: event (the mode), date, players, result
#pragma once

#include <optional>
#include <string>

#include "data/game_archive.h"
#include "modes/review_formats.h"

namespace review {

struct ReviewFacts {
  int mode = -1;           // FIGHT_SCENE_MODE; -1 not known (a file, a pasted text)
  std::string event;       // what a file names its event; empty: the mode's name
  std::string red, black;  // who played each colour: "玩家", "电脑（初级）", "玩家[1234]" ...
  std::string opponent;  // the player's opponent as the title names it; empty: none
  int result = 0;        // enumResultMode: 1 Red won, 2 draw, 3 Black won, 0 not known
  std::string date;      // "2027.01.04"; empty: not known
};

// The game of the table's result panel, or nothing when the games table holds no game of those
// moves in the mode the table was in (the table keeps every game it finishes, newest first).
// The computer's level and the made-up opponent's name are the table's hand-over values, still
// set while the panel is up.
std::optional<ReviewFacts> FactsOfTableGame(const std::string& startFen, const std::string& moves);
ReviewFacts FactsOfArchived(const data::ArchivedGame& game);
ReviewFacts FactsOfHeader(const GameTags& header);

// The title's words after "复盘 · "; empty when the facts name no mode.
std::string TitleOf(const ReviewFacts& facts);
// The tags of the exported PGN. `fallbackEvent` names the event when neither the facts' mode
// nor their event does (the title on screen).
GameTags TagsOf(const ReviewFacts& facts, const std::string& fallbackEvent);

}  // namespace review
