#include "modes/review_screen_facts.h"

#include <algorithm>

#include "modes/review_screen_parts.h"
#include "profile/define_data.h"

namespace review {
namespace {

using namespace parts;

constexpr int kComputer = 1, kTwoPlayers = 2, kRanked = 5, kMatched = 6;

// "2027-01-04 10:00:00" as a PGN date, "2027.01.04".
std::string PgnDate(const std::string& playedAt) {
  std::string date = playedAt.substr(0, 10);
  std::replace(date.begin(), date.end(), '-', '.');
  return date;
}

}  // namespace

ReviewFacts FactsOfArchived(const data::ArchivedGame& game) {
  ReviewFacts facts;
  facts.mode = game.mode;
  facts.red = game.red;
  facts.black = game.black;
  facts.result = game.result;
  facts.date = PgnDate(game.playedAt);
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

std::optional<ReviewFacts> FactsOfTableGame(const std::string& startFen, const std::string& moves) {
  // The panel's game is the newest kept; a few more are looked at in case another was kept
  // meanwhile (a second copy of the game on the same folder).
  // The table's mode is still the hand-over value while its panel is up; anywhere else (the
  // record browser in the menu) it is not a kept game's mode.
  std::optional<data::ArchivedGame> kept;
  for (const data::ArchivedGame& g : data::GameArchive::OfDataFolder().Page(0, 5))
    if (g.mode == DefineData::FIGHTINGSCENENUM && g.moves == moves && g.startFen == startFen) {
      kept = g;
      break;
    }
  if (!kept) return std::nullopt;
  ReviewFacts facts = FactsOfArchived(*kept);
  // The kept row names the computer and the made-up opponent only by their part; the table's
  // hand-over values still say which level and which name.
  const bool player = kept->red == "玩家" || kept->black == "玩家";
  std::string& other = kept->red == "玩家" ? facts.black : facts.red;
  switch (kept->mode) {
    case kComputer:
      if (!DefineData::AITextstr.empty()) other = "电脑（" + DefineData::AITextstr + "）";
      facts.opponent = player ? other : "";
      break;
    case kRanked:
    case kMatched:
      if (!DefineData::s_romedUserid.empty()) other = DefineData::s_romedUserid;
      facts.opponent = player ? other : "";
      break;
    default:
      break;
  }
  return facts;
}

std::string TitleOf(const ReviewFacts& facts) {
  if (facts.mode < kComputer || facts.mode == 4) return "";
  std::string title = ModeName(facts.mode);
  if (facts.mode == kTwoPlayers) return title;
  if (!facts.opponent.empty()) title += " · " + facts.opponent;
  return title;
}

GameTags TagsOf(const ReviewFacts& facts, const std::string& fallbackEvent) {
  GameTags tags;
  tags.event = !facts.event.empty()                ? facts.event
               : facts.mode > 0 && facts.mode != 4 ? ModeName(facts.mode)
                                                   : fallbackEvent;
  tags.date = facts.date;
  tags.red = facts.red;
  tags.black = facts.black;
  tags.result = facts.result;
  return tags;
}

}  // namespace review
