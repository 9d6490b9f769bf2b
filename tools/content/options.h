// The command line of xq-content.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct Options {
  std::string sourceDir;      // holds eglib/ and converted/ as collected
  std::string outDir;         // the datajson folder the tables are written to
  std::string certPath;       // the puzzle proofs, replayed by the content tests
  unsigned threads = 4;       // provers run side by side
  uint64_t budget = 4000000;  // proof-number tree nodes for a puzzle no outside engine solved
  uint64_t shortBudget = 120000000;  // nodes of the search that shows no shorter mate exists
  std::string cachePath;             // proofs and failures kept between runs; empty for none
  bool recordsOnly = false;          // write the record table alone, proving nothing
  bool starsOnly = false;            // rate the shipped puzzles again from their certificates
  uint64_t starBudget = 200000;      // nodes of each only-move test of the rating
};

// The usage text printed for a bad command line.
extern const char* const kUsage;

// Reads the arguments after the program name; nothing and a message in `error` when a flag is
// unknown, lacks its value or has a value that is no number.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace content
