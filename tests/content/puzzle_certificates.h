// The puzzles' recorded proofs (tests/content/puzzle_certificates.tsv, one row a puzzle): how
// long each mate is, whether it is the shortest, and Red's moves of the proof (header only; the
// suite names XQ_SOURCE_DIR).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace puzzle_certificates {

struct Certificate {
  int mateMoves = 0;
  int fewest = 0;  // every shorter mate shown impossible
  std::string method, moves;
};

// id → the recorded proof. A file that cannot be read fails the test and gives no rows.
inline std::map<int, Certificate> Certificates() {
  std::map<int, Certificate> out;
  std::ifstream in(std::string(XQ_SOURCE_DIR) + "/tests/content/puzzle_certificates.tsv");
  EXPECT_TRUE(in);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int id = 0;
    Certificate c;
    fields >> id >> c.mateMoves >> c.fewest >> c.method >> c.moves;
    out[id] = c;
  }
  return out;
}

}  // namespace puzzle_certificates
