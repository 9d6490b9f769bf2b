// Repetition, draw values, null-move permission, attack tests and the perpetual check and
// chase rules.
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_test_util.h"

namespace xq {
namespace {

using test::Mv;
using test::NewEngine;
using test::Play;
using test::Repeat;
using test::Split;
using test::Sq;

// Kings walking to and fro, no checks.
constexpr const char* kKings = "3k5/9/9/9/9/9/9/9/9/5K3 w";
constexpr const char* kKingsCycle = "f1f2 d10d9 f2f1 d9d10";
// A red chariot checking from d5 and e5 while the black king steps between d10 and e10.
constexpr const char* kRookChecks = "4k4/9/9/9/9/3R5/9/9/9/5K3 w";
constexpr const char* kRookChecksCycle = "d5e5 e10d10 e5d5 d10e10";

TEST(EngineRules, RepetitionStatusOfAQuietCycle) {
  auto e = NewEngine(kKings);
  Play(*e, kKingsCycle);
  Chalgorithm::nDistance = 0;  // as between the moves of a game
  EXPECT_EQ(e->RepStatus(1), 1);
  EXPECT_EQ(e->RepValue(e->RepStatus(1)), -20);
  // The game table asks for the third earlier occurrence.
  EXPECT_EQ(e->RepStatus(2), 0);
  Play(*e, kKingsCycle);
  EXPECT_EQ(e->RepStatus(2), 1);
  EXPECT_EQ(e->RepStatus(3), 0);
  Play(*e, kKingsCycle);
  EXPECT_EQ(e->RepStatus(3), 1);
}

TEST(EngineRules, RepetitionStatusRecordsWhoChecked) {
  auto e = NewEngine(kRookChecks);
  Play(*e, kRookChecksCycle);
  Chalgorithm::nDistance = 0;
  // Red to move, and every Red move of the cycle gave check.
  EXPECT_EQ(e->RepStatus(1), 3);
  EXPECT_EQ(e->RepValue(3), -9900);
  Play(*e, "d5e5");
  Chalgorithm::nDistance = 0;
  EXPECT_EQ(e->RepStatus(1), 5);
  EXPECT_EQ(e->RepValue(5), 9900);
}

TEST(EngineRules, IrreversibleEntriesEndTheWalks) {
  auto e = NewEngine("3k5/9/9/9/9/9/9/9/r8/R4K3 w");
  Play(*e, "a1a2");  // takes the black chariot
  EXPECT_EQ(e->RepStatus(1), 0);
  EXPECT_FALSE(e->IsOppMoveSamePiece(0));
  auto n = NewEngine(kKings);
  Play(*n, kKingsCycle);
  n->NullMove();
  EXPECT_EQ(n->RepStatus(1), 0);
  EXPECT_FALSE(n->IsOppMoveSamePiece(0));
  n->UndoNullMove();
  EXPECT_EQ(n->RepStatus(1), 1);
}

TEST(EngineRules, RepetitionAndDrawValues) {
  struct Case {
    int status, distance, value;
  };
  const Case cases[] = {
      {0, 0, -20},   {1, 0, -20},  {1, 1, 20},   {1, 2, -20}, {3, 0, -9900},
      {3, 4, -9896}, {5, 0, 9900}, {5, 3, 9897}, {7, 0, -20}, {7, 1, 20},
  };
  auto e = NewEngine();
  for (const Case& c : cases) {
    Chalgorithm::nDistance = c.distance;
    EXPECT_EQ(e->RepValue(c.status), c.value) << c.status << " at " << c.distance;
  }
  Chalgorithm::nDistance = 0;
}

TEST(EngineRules, NullMoveNeedsMaterial) {
  EXPECT_TRUE(NewEngine()->NullOkay());
  EXPECT_FALSE(NewEngine("3k5/9/9/9/9/9/9/4B4/9/2BAKA3 w")->NullOkay());
  EXPECT_FALSE(NewEngine("rnbakabnr/9/9/9/9/9/9/9/9/2BAKAB2 w")->NullOkay());
  EXPECT_TRUE(NewEngine("rnbakabnr/9/9/9/9/9/9/9/9/2BAKAB2 b")->NullOkay());
}

TEST(EngineRules, AttackingMaterial) {
  struct Case {
    const char* fen;
    bool has;
  };
  const Case cases[] = {
      {"2bakab2/9/9/9/9/9/9/9/9/2BAKAB2 w", false}, {"2bakab2/9/9/9/9/9/9/9/9/2BAKABN1 w", true},
      {"2bakabr1/9/9/9/9/9/9/9/9/2BAKAB2 w", true}, {"2bakab2/9/9/9/9/9/9/9/9/1CBAKAB2 w", true},
      {"2bakab2/9/9/9/9/p8/9/9/9/2BAKAB2 w", true},
  };
  for (const Case& c : cases) EXPECT_EQ(NewEngine(c.fen)->ISHasProgChess(), c.has) << c.fen;
}

TEST(EngineRules, AttackTestOnABoardCopy) {
  auto e = NewEngine("3ak4/4a4/5R3/3pR4/9/9/9/9/9/5K3 w");
  uint8_t board[256];
  std::memcpy(board, e->ucpcSquares, sizeof(board));
  // A black pawn beside the chariot on e7, still on its own side of the river.
  EXPECT_TRUE(e->IsCaptured2(board, Sq("e7")));
  // The advisor on e9 could take the chariot on f8, but advisors do not count.
  EXPECT_FALSE(e->IsCaptured2(board, Sq("f8")));
  board[Sq("d7")] = 0;
  EXPECT_FALSE(e->IsCaptured2(board, Sq("e7")));
}

TEST(EngineRules, SamePieceMovedOnAndOn) {
  const char* fen = "3k5/9/9/9/9/9/9/9/R8/5K3 w";
  const std::string cycle = "a2a3 d10d9 a3a2 d9d10 ";
  auto e = NewEngine(fen);
  Play(*e, Repeat(cycle, 3) + "a2a3 d10d9 a3a2");  // eight chariot moves
  EXPECT_TRUE(e->IsOppMoveSamePiece(7));
  auto k = NewEngine(fen);
  Play(*k, "f1f2 d10d9 f2f1 d9d10 " + Repeat(cycle, 3) + "a2a3");  // the king moved
  EXPECT_FALSE(k->IsOppMoveSamePiece(7));
  // A capture among the last 15 entries, then out of them.
  auto c = NewEngine("3k5/9/9/9/9/9/9/9/R8/r4K3 w");
  Play(*c, "a2a1 d10d9 a1a2 d9d10 a2a1 d10d9 a1a2 d9d10 a2a1 d10d9 a1a2 d9d10 a2a1 d10d9 a1a2");
  EXPECT_FALSE(c->IsOppMoveSamePiece(7));
  Play(*c, "d9d10 a2a1");
  EXPECT_TRUE(c->IsOppMoveSamePiece(7));
}

// Plays the moves one by one and returns after which ones IsViolation held (1-based plies).
std::vector<int> ViolationPlies(Chalgorithm& e, const std::string& moves) {
  std::vector<int> plies;
  int ply = 0;
  for (const std::string& mv : Split(moves)) {
    ply++;
    EXPECT_TRUE(e.MakeMove(Mv(mv))) << mv << " at ply " << ply;
    if (e.IsViolation()) plies.push_back(ply);
  }
  return plies;
}

TEST(EnginePerpetual, CheckByRed) {
  auto e = NewEngine(kRookChecks);
  // The seventh check in a row, with positions repeating, is the first violation.
  const std::vector<int> plies = ViolationPlies(*e, Repeat(kRookChecksCycle, 4));
  EXPECT_EQ(plies, (std::vector<int>{13, 15}));
}

TEST(EnginePerpetual, CheckByBlack) {
  auto e = NewEngine("5k3/9/9/9/3r5/9/9/9/9/4K4 b");
  const std::vector<int> plies = ViolationPlies(*e, Repeat("d6e6 e1d1 e6d6 d1e1", 4));
  EXPECT_EQ(plies, (std::vector<int>{13, 15}));
}

TEST(EnginePerpetual, OneQuietMoveRestartsTheCount) {
  auto e = NewEngine(kRookChecks);
  // Seven checks among Red's last eight moves: the fifth move, d5d4, gave none.
  const std::string moves =
      "d5e5 e10d10 e5d5 d10e10 d5d4 e10e9 d4e4 e9d9 e4d4 d9e9 d4e4 e9d9 e4d4 d9e9 d4e4 "
      "e9d9 e4d4 d9e9 d4e4";
  const std::vector<int> plies = ViolationPlies(*e, moves);
  // Only seven checks after the quiet move make a violation again.
  EXPECT_EQ(plies, (std::vector<int>{19}));
}

// Checks without a repeated position are how most mates are given; a long run of them is no
// violation. The line is found here by a search for checks that never repeat a position.
bool FindChecksWithoutRepetition(Chalgorithm& e, std::set<uint32_t>& seen, int plies,
                                 std::vector<int>& line, int& budget) {
  if (plies == 0) return true;
  if (--budget < 0) return false;
  const bool red = e.sdPlayer == 0;
  int mvs[MAX_GEN_MOVES];
  const int n = e.GenerateMoves(mvs);
  for (int i = 0; i < n; i++) {
    if (!e.MakeMove(mvs[i])) continue;
    const bool ok =
        (!red || e.InCheck()) && !e.Captured() && !seen.count(e.m_pzobr.dwKey) && !e.IsMate();
    if (ok) {
      seen.insert(e.m_pzobr.dwKey);
      line.push_back(mvs[i]);
      if (FindChecksWithoutRepetition(e, seen, plies - 1, line, budget)) {
        e.UndoMakeMove();
        return true;
      }
      line.pop_back();
      seen.erase(e.m_pzobr.dwKey);
    }
    e.UndoMakeMove();
  }
  return false;
}

TEST(EnginePerpetual, LongChecksWithoutRepetitionAreAllowed) {
  const char* fen = "4k4/9/9/9/9/9/9/9/9/RNCK2CNR w";
  auto finder = NewEngine(fen);
  std::set<uint32_t> seen{finder->m_pzobr.dwKey};
  std::vector<int> line;
  int budget = 200000;
  ASSERT_TRUE(FindChecksWithoutRepetition(*finder, seen, 19, line, budget));

  auto e = NewEngine(fen);
  for (size_t i = 0; i < line.size(); i++) {
    ASSERT_TRUE(e->MakeMove(line[i]));
    EXPECT_EQ(e->InCheck(), i % 2 == 0);
    EXPECT_FALSE(e->IsViolation()) << "after ply " << i + 1;
  }
}

TEST(EnginePerpetual, ChaseOfOnePiece) {
  // The chariot follows the unprotected black horse between b8 and d9.
  auto e = NewEngine("4k4/9/1n7/9/9/9/3R5/9/9/5K3 w");
  const std::vector<int> plies = ViolationPlies(*e, Repeat("d4b4 b8d9 b4d4 d9b8", 4) + "d4b4");
  // The eighth chase by the same chariot is the first violation.
  EXPECT_EQ(plies, (std::vector<int>{15, 17}));
  EXPECT_FALSE(e->IsAlwaysChecked(MAX_CHECKED));
}

TEST(EnginePerpetual, ChaseThatAlternatesBetweenTwoPiecesIsNone) {
  // From b4 the chariot attacks the cannon on b7, from d4 the one on d8.
  auto e = NewEngine("4k4/9/3c5/1c7/9/9/3R5/9/9/5K3 w");
  const std::vector<int> plies = ViolationPlies(*e, Repeat("d4b4 e10d10 b4d4 d10e10", 4) + "d4b4");
  EXPECT_TRUE(plies.empty());
  EXPECT_TRUE(e->IsOppMoveSamePiece(MAX_CAPTURED));
}

TEST(EnginePerpetual, ChaseOfAProtectedPieceOfLowerValueIsNone) {
  // The same hunt, but the black chariots on a9 and a8 guard the horse on both squares:
  // taking it would cost the chariot, so this is an offer to exchange, not a chase.
  auto e = NewEngine("4k4/r8/rn7/9/9/9/3R5/9/9/5K3 w");
  const std::vector<int> plies = ViolationPlies(*e, Repeat("d4b4 b8d9 b4d4 d9b8", 4) + "d4b4");
  EXPECT_TRUE(plies.empty());
}

TEST(EnginePerpetual, HorseChasingAProtectedChariotIsAChase) {
  // The horse hunts the black chariot between c7 and d7; the chariot on a7 guards it on both
  // squares, but a chariot is worth more than a horse, so taking it would still win material.
  auto e = NewEngine("4k4/9/9/r1r6/5N3/9/9/9/9/5K3 w");
  const std::vector<int> plies = ViolationPlies(*e, Repeat("f6e8 c7d7 e8f6 d7c7", 4) + "f6e8");
  EXPECT_EQ(plies, (std::vector<int>{15, 17}));
}

}  // namespace
}  // namespace xq
