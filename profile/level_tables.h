// The profile's fixed tables: the gold packs for sale, the dans of the ranked ladder and the
// search depths of a fresh install. DefineData (profile/define_data.h) has every name here as
// its own (DefineData::kDanTable, DefineData::LeveString ...); a header that needs no more than
// these includes this one.
//
//   Index
//     DanRow        one dan of the ranked ladder
//     LeveString    the dan a score is in, as the result panels show it
//     LevelTables   productId / Golds, the dan table (kDanTable), the AI level defaults
#pragma once

#include <array>
#include <string>

#include "profile/define_types.h"

namespace profile_detail {

// One dan of the ranked ladder. A score belongs to the first row whose upper bound is above
// it; the last row also takes every score from 3000 up.
struct DanRow {
  float scoreFrom;     // lower bound (the first row also takes everything below it)
  const char* danKey;  // localisation key of the dan's name
  int pointsPerGame;
  int upperBound;
  int AILevelDataStu::*opponentDepth;  // the field of AILevelData a ranked opponent plays at
};

struct LeveString {
  float points;         // won or lost per ranked game
  int upperBound;       // where the dan ends
  std::string danName;  // localised
};

// The tables of DefineData (a base of it, so that DefineData::Golds names them).
struct LevelTables {
  // productId[i] buys Golds[i] gold.
  static inline const std::array<std::string, 4> productId = {"com.qkxq.yb1", "com.qkxq.yb6",
                                                              "com.qkxq.yb12", "com.qkxq.yb30"};
  static inline const std::array<int, 4> Golds = {100, 600, 1200, 3000};

  static const std::array<DanRow, 8> kDanTable;

  // The depths of a fresh install (also what the AI tuning panel resets to).
  static AILevelDataStu DefaultAILevelData() { return {}; }
};

}  // namespace profile_detail
