// ReviewFacts: what the review knows of the game on screen besides its moves (how it was
// played, who played it and how it ended), gathered in one place when the game is opened. The
// title over the board and the tags of the exported file are both made from it.
//
//   FactsOfArchived    a kept game: the finished game a result panel hands over, or a row of
//                      the review's list of kept games
//   FactsOfHeader      what a file or a pasted text says of itself
//   TitleOf            "排位赛 · 玩家[1234]", "人机对战 · 电脑（初级）", "残局闯关"
//   TagsOf             the exported file's tags: event (the mode), date, players, result
//   PgnDate            "2027-01-04 10:00:00" as a PGN date, "2027.01.04"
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

ReviewFacts FactsOfArchived(const data::ArchivedGame& game);
ReviewFacts FactsOfHeader(const GameTags& header);

// The title's words after "复盘 · "; empty when the facts name no mode.
std::string TitleOf(const ReviewFacts& facts);
// The tags of the exported PGN. `fallbackEvent` names the event when neither the facts' mode
// nor their event does (the title on screen).
GameTags TagsOf(const ReviewFacts& facts, const std::string& fallbackEvent);
// "2027-01-04 10:00:00" (a kept game's time, or the time now) as a PGN date, "2027.01.04".
std::string PgnDate(const std::string& playedAt);

}  // namespace review
