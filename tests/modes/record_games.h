// The games of the shipped record table (datajson/chess_score.json) as the review's tests take
// them: the first one long enough, cut to the length a case wants (header only; the suite names
// XQ_ASSET_DIR and links the review's module).
#pragma once

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "modes/review_analysis.h"

namespace record_games {

// The record table's category of master games; kAnyCategory takes every category.
inline constexpr int kMasterCategory = 4330;
inline constexpr int kAnyCategory = -1;

// The first game of the record table in `category` whose start position begins with
// `fenPrefix` and which has at least `plies` moves, cut to that length; an empty game (no moves)
// if there is none.
inline review::ReviewGame FirstGameOf(int plies, int category = kMasterCategory,
                                      std::string_view fenPrefix = {}) {
  std::ifstream in(std::string(XQ_ASSET_DIR) + "/datajson/chess_score.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  for (const auto& r : doc["RECORDS"]) {
    const auto& cid = r["c_id"];
    const int c = cid.is_string() ? std::atoi(cid.get<std::string>().c_str()) : cid.get<int>();
    if (category != kAnyCategory && c != category) continue;
    auto g =
        review::ReviewGame::FromIccs(r["qiju"].get<std::string>(), r["step"].get<std::string>());
    if (g && g->Plies() >= plies && std::string_view(g->startFen).starts_with(fenPrefix)) {
      g->moves.resize(static_cast<size_t>(plies));
      return *g;
    }
  }
  return {};
}

}  // namespace record_games
