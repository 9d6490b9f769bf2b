// The record table "chess_score": the collected records sorted into the game's seven
// categories, each replayed on the engine and named move by move.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/content/sources.h"

namespace content {

struct RecordTable {
  std::string json;  // the whole table as written to chess_score.json
  int rows = 0;
  struct Category {
    int cid = 0;
    std::string name;
    std::map<std::string, int> byCollection;  // records taken from each collection
  };
  std::vector<Category> categories;  // in the table's order
  std::map<std::string, int> skips;  // reason → records left out for it
};

// Reads the records of `sourceDir` and fills `table`. `puzzleBoards` are the board fields of the
// shipped puzzles: no record starts from one, so none gives a puzzle's answer away. Each game
// is taken once and titles are made distinct within a category. False with `error` set when a
// category ends up with fewer than 20 records (nothing should be written then).
bool BuildRecordTable(const std::string& sourceDir, const std::set<std::string>& puzzleBoards,
                      Problems& problems, RecordTable& table, std::string& error);

}  // namespace content
