// The exact mate search: shortest mates, proofs that none exists, the node budget, the position
// left as found, the two treatments of repetition, and agreement with the puzzle certificates
// (proofs made by the content tool's own provers).
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/mate_search.h"
#include "engine_test_util.h"
#include "tests/content/puzzle_certificates.h"

namespace xq {
namespace {

using test::Mv;
using test::NewEngine;
using test::Snapshot;
using Kind = MateReach::Kind;

TEST(MateSearch, FindsTheShortestMateOrShowsThereIsNone) {
  struct Case {
    const char* fen;
    int maxMoves;
    Kind kind;
    int moves;
  } cases[] = {
      // Chariot b1 to b10 mates at once.
      {"4k4/R8/9/9/9/9/9/9/9/1R1K5 w", 3, Kind::Mate, 1},
      // Two chariots against a lone general: two moves, and one is not enough.
      {"4k4/9/9/9/9/9/9/9/9/RR1K5 w", 4, Kind::Mate, 2},
      {"4k4/9/9/9/9/9/9/9/9/RR1K5 w", 1, Kind::NoMate, 1},
      // A lone chariot never mates a general with its advisors at home: none within three.
      {"3aka3/9/9/9/9/9/9/9/9/R2K5 w", 3, Kind::NoMate, 3},
      // Red to move with nothing to attack with: no mate at all.
      {"3k5/9/9/P8/9/9/9/1r7/r8/4K4 w", 2, Kind::NoMate, 2},
  };
  for (const Case& c : cases) {
    auto e = NewEngine(c.fen);
    Chalgorithm::nDistance = 0;
    const Snapshot before(*e);
    const MateReach r = ForcedMate(*e, c.maxMoves, 1000000, Repetition::Ignored);
    EXPECT_EQ(r.kind, c.kind) << c.fen;
    EXPECT_EQ(r.moves, c.moves) << c.fen;
    EXPECT_GT(r.nodes, 0u) << c.fen;
    EXPECT_TRUE(Snapshot(*e) == before) << c.fen;
    EXPECT_EQ(e->FirstFault(), "") << c.fen;
  }
}

TEST(MateSearch, ABudgetTooSmallSaysHowFarItGotAndNothingMore) {
  // Two chariots: no mate in one is shown in a few nodes, the mate in two takes more.
  auto e = NewEngine("4k4/9/9/9/9/9/9/9/9/RR1K5 w");
  const MateReach full = ForcedMate(*e, 2, 1000000, Repetition::Ignored);
  ASSERT_EQ(full.kind, Kind::Mate);
  const MateReach cut = ForcedMate(*e, 2, full.nodes - 1, Repetition::Ignored);
  EXPECT_EQ(cut.kind, Kind::OutOfBudget);
  EXPECT_EQ(cut.moves, 1) << "no mate in one was shown before the budget ran out";
  EXPECT_EQ(ForcedMate(*e, 2, 1, Repetition::Ignored).kind, Kind::OutOfBudget);
}

TEST(MateSearch, MateAgainstTheSideToMove) {
  // Red to move is lost whatever it plays: the chariot on a2 holds the second rank and b3b1
  // mates. Red has no mate of its own.
  auto lost = NewEngine("3k5/9/9/P8/9/9/9/1r7/r8/4K4 w");
  for (Repetition rep : {Repetition::Ignored, Repetition::Fails}) {
    const MateReach r = MateAgainstMover(*lost, 2, 100000, rep);
    EXPECT_EQ(r.kind, Kind::Mate);
    EXPECT_EQ(r.moves, 1);
  }
  // With the chariot gone from the second rank the general walks up: no such mate.
  auto free = NewEngine("3k5/9/9/P8/9/9/9/1r7/9/4K4 w");
  EXPECT_EQ(MateAgainstMover(*free, 1, 100000, Repetition::Fails).kind, Kind::NoMate);
}

// Every shipped puzzle of at most four moves whose certificate shows its mate is the shortest:
// the search finds a mate of exactly that length.
TEST(MateSearch, AgreesWithThePuzzleCertificates) {
  const std::map<int, puzzle_certificates::Certificate> certs = puzzle_certificates::Certificates();
  std::ifstream table(std::string(XQ_ASSET_DIR) + "/datajson/tablefen2.json");
  ASSERT_TRUE(!certs.empty() && table);
  std::vector<std::string> fens;
  for (std::string line; std::getline(table, line);) {
    const size_t at = line.find("\"fen\":\"");
    if (at != std::string::npos)
      fens.push_back(line.substr(at + 7, line.find('"', at + 7) - at - 7));
  }
  int checked = 0;
  for (const auto& [id, cert] : certs) {
    const int mate = cert.mateMoves;
    if (mate > 4 || cert.fewest != mate) continue;
    ASSERT_LE(static_cast<size_t>(id), fens.size());
    auto e = NewEngine(fens[static_cast<size_t>(id) - 1]);
    const MateReach r = ForcedMate(*e, mate, 20000000, Repetition::Ignored);
    EXPECT_EQ(r.kind, Kind::Mate) << "puzzle " << id;
    EXPECT_EQ(r.moves, mate) << "puzzle " << id;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace xq
