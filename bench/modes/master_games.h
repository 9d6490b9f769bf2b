// What the review's benchmarks share: the record table's master games, the first one long
// enough, and a clock's CPU seconds (header only; the benchmark names XQ_ASSET_DIR).
#pragma once

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "modes/review_analysis.h"

namespace master_games {

struct Master {
  std::string name, fen, steps;
};

// Every master game of the record table (category 4330), in the table's order.
inline std::vector<Master> MasterGames() {
  std::ifstream in(std::string(XQ_ASSET_DIR) + "/datajson/chess_score.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<Master> out;
  for (const auto& r : doc["RECORDS"]) {
    const auto& cid = r["c_id"];
    const int c = cid.is_string() ? std::atoi(cid.get<std::string>().c_str()) : cid.get<int>();
    if (c != 4330) continue;
    out.push_back(
        {r["name"].get<std::string>(), r["qiju"].get<std::string>(), r["step"].get<std::string>()});
  }
  return out;
}

// The first master game of at least `plies` moves, cut to that length.
inline review::ReviewGame GameOf(int plies) {
  for (const Master& m : MasterGames()) {
    auto g = review::ReviewGame::FromIccs(m.fen, m.steps);
    if (g && g->Plies() >= plies) {
      g->moves.resize(static_cast<size_t>(plies));
      return *g;
    }
  }
  return {};
}

// The CPU seconds of `which` (the calling thread's unless told).
inline double CpuSeconds(clockid_t which = CLOCK_THREAD_CPUTIME_ID) {
  timespec ts{};
  clock_gettime(which, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace master_games
