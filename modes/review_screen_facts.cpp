/*
 * Collects what is known of a game into ReviewFacts and turns that into the title and the export
 * tags. Facts of a kept game carry a mode but no event, while those of a header carry an event and
 * leave the mode at -1; TitleOf and TagsOf choose their words by these differences.
 */
#include "modes/review_screen_facts.h"

#include <algorithm>

#include "modes/review_screen_parts.h"
#include "profile/define_types.h"

namespace review {
namespace {

using namespace parts;

constexpr int kComputer = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_DuiYiAI);
constexpr int kTwoPlayers = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_DuiYiDouble);
constexpr int kRecord = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_QiPu);
constexpr int kRanked = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_RANK);
constexpr int kMatched = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_MATCH);

}  // namespace

std::string PgnDate(const std::string& playedAt) {
  // A text shorter than ten characters is kept whole, so an empty time gives an empty date.
  std::string date = playedAt.substr(0, 10);
  std::replace(date.begin(), date.end(), '-', '.');
  return date;
}

ReviewFacts FactsOfArchived(const data::ArchivedGame& game) {
  ReviewFacts facts;
  facts.mode = game.mode;
  facts.red = game.red;
  facts.black = game.black;
  facts.result = game.result;
  facts.date = PgnDate(game.playedAt);
  // The player's opponent, by the name the kept game gives it ("电脑（初级）", "玩家[4321]").
  if (game.mode == kComputer || game.mode == kRanked || game.mode == kMatched) {
    // The player's side picks the other colour's name; a side other than 0 or 1 leaves the
    // opponent empty.
    if (game.playerSide == 0) facts.opponent = game.black;
    if (game.playerSide == 1) facts.opponent = game.red;
  }
  return facts;
}

ReviewFacts FactsOfHeader(const GameTags& header) {
  ReviewFacts facts;
  facts.event = header.event;
  facts.red = header.red;
  facts.black = header.black;
  facts.result = header.result;
  facts.date = header.date;
  return facts;
}

std::string TitleOf(const ReviewFacts& facts) {
  if (facts.mode < kComputer || facts.mode == kRecord) return "";
  std::string title = ModeName(facts.mode);
  // Returns before the opponent is added, since two people at one board have no single opponent.
  if (facts.mode == kTwoPlayers) return title;
  if (!facts.opponent.empty()) title += " · " + facts.opponent;
  return title;
}

GameTags TagsOf(const ReviewFacts& facts, const std::string& fallbackEvent) {
  GameTags tags;
  // The file's own event wins, then the mode's name. A header with no event has mode -1 and so
  // takes fallbackEvent, as does a kRecord game without one.
  tags.event = !facts.event.empty()                      ? facts.event
               : facts.mode > 0 && facts.mode != kRecord ? ModeName(facts.mode)
                                                         : fallbackEvent;
  tags.date = facts.date;
  tags.red = facts.red;
  tags.black = facts.black;
  tags.result = facts.result;
  return tags;
}

}  // namespace review
