// The records database: the game records of chess_score.json and the puzzles of
// tablefen2.json, row for row and in file order, in a fresh SQLite file.
//
//   "chess_score"  "id", "c_id", "name", "qiju", "step", "notes"   text ("id", "c_id": decimal
//                  integers)
//   "tablefen2"    "_id" integer, "title", "fen", "flag" text ("0": nothing solved yet)
//
// Every member is taken as the text of its JSON value (a number or a string alike), the way the
// game reads the JSON tables.
#pragma once

#include <string>

namespace datafiles {

// Reads `datajsonFolder`/chess_score.json and tablefen2.json and writes `output` whole
// (through a temporary file and a rename). False with `error` set when a table is missing or
// a row lacks a member or a whole number.
bool MakeChessDb(const std::string& datajsonFolder, const std::string& output, std::string* error,
                 int* records, int* puzzles);

}  // namespace datafiles
