// Whether a try in a puzzle lets Black escape the mate, on shipped puzzles with the proven mate
// lengths they ship: a right move, a slower move that still forces mate, wrong moves that let
// Black escape (no mate left within reach, or Black's own mate), and one too deep to settle.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/facade.h"
#include "engine/notation.h"
#include "table/puzzle_escape.h"

namespace {

using puzzle_escape::Verdict;
using Kind = xq::MateReach::Kind;

xq::DllInterfaceManager& Dll() {
  return xq::DllInterfaceManager::Instance();
}

struct Puzzle {
  std::string fen;
  int mate = 0;
};

const std::map<int, Puzzle>& Shipped() {
  static const std::map<int, Puzzle> puzzles = [] {
    std::map<int, Puzzle> out;
    std::ifstream in(std::string(XQ_ASSET_DIR) + "/datajson/tablefen2.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    for (const nlohmann::json& row : table.at("RECORDS"))
      out[row.at("_id").get<int>()] = {row.at("fen").get<std::string>(), row.at("mate").get<int>()};
    return out;
  }();
  return puzzles;
}

int Move(const char* text) {
  const int mv = xq::notation::TextToMove(text);
  EXPECT_NE(mv, 0) << text;
  return mv;
}

class PuzzleEscape : public ::testing::Test {
 protected:
  void SetUp() override {
    Dll().InitShareArithmetic();
    xq::Chalgorithm::SetRandomSeed(7);
  }
  // Puzzle `id` after Red's try, Black to move.
  void SetUpTry(int id, const char* tryMove) {
    Dll().SetCanJuDataFen(Shipped().at(id).fen);
    ASSERT_TRUE(Dll().MakeMove(Move(tryMove))) << tryMove;
  }
  // The verdict on Black's reply, with the mate the puzzle ships less the move just made; the
  // position is left as it was.
  puzzle_escape::Finding Judge(int id, int reply, int value = 0, int depth = 0) {
    const std::string before = Dll().ToFEN();
    const auto facts = puzzle_escape::Examine(reply, Shipped().at(id).mate - 1, value, depth);
    EXPECT_EQ(Dll().ToFEN(), before);
    return puzzle_escape::Decide(facts);
  }
};

// Tries with a chosen reply.
TEST_F(PuzzleEscape, TriesOnShippedPuzzles) {
  struct Case {
    int puzzle;
    const char* tryMove;
    const char* reply;
    Verdict want;
    int mateMoves;  // Holds: the mate found after the reply
    const char* what;
  } cases[] = {
      {2, "c1c10", "g10c10", Verdict::Holds, 1, "the right move: its one reply, then mate"},
      {1, "e9e10", "f10f9", Verdict::Holds, 1, "a wrong check met by the wrong step: mate again"},
      {1, "e9e10", "f10e10", Verdict::Escapes, -1, "the general takes the pawn: no mate left"},
      {155, "a3d3", "d8e9", Verdict::Escapes, -1, "too deep for Red's search, but Black mates"},
      {309, "e7e8", "b7f7", Verdict::Unsure, -1, "eight moves deep: nothing is said"},
  };
  for (const Case& c : cases) {
    SetUpTry(c.puzzle, c.tryMove);
    const puzzle_escape::Finding f = Judge(c.puzzle, Move(c.reply));
    EXPECT_EQ(f.verdict, c.want) << c.what;
    if (c.want == Verdict::Holds) {
      EXPECT_EQ(f.mateMoves, c.mateMoves) << c.what;
    }
  }
}

// A slower move that still forces mate is never called a failure, whatever Black replies: in
// puzzle 2 the pawn's check e9f9 mates in three where the chariot mates in one.
TEST_F(PuzzleEscape, ASlowerForcedMateIsNoFailure) {
  SetUpTry(2, "e9f9");
  int replies = 0;
  for (int src = 0; src < 256; ++src) {
    for (int dst = 0; dst < 256; ++dst) {
      const int mv = src + 256 * dst;
      if (src == dst || !Dll().LegalMove(mv) || !Dll().MakeMove(mv)) continue;
      Dll().UndoMakeMove();
      ++replies;
      const puzzle_escape::Finding f = Judge(2, mv);
      EXPECT_EQ(f.verdict, Verdict::Holds) << xq::notation::MoveToText(mv);
      EXPECT_LE(f.mateMoves, 3) << xq::notation::MoveToText(mv);
    }
  }
  EXPECT_GT(replies, 0);
}

// The reply the computer finds itself (its puzzle depth, as the table searches it), with the
// value and depth its search hands over.
TEST_F(PuzzleEscape, TheComputersOwnReplyToAWrongCheckEscapes) {
  SetUpTry(1, "e9e10");
  Dll().SetPositionStruct(2);
  Dll().SearchMain();
  const int reply = Dll().GetResult();
  EXPECT_EQ(xq::notation::MoveToText(reply), "f10e10");
  EXPECT_EQ(Judge(1, reply, Dll().GetResultValue(), Dll().GetResultDepth()).verdict,
            Verdict::Escapes);
  uint8_t squares[256];
  for (int sq = 0; sq < 256; ++sq) squares[sq] = static_cast<uint8_t>(Dll().ucpcSquares(sq));
  EXPECT_EQ(puzzle_escape::EscapeText(squares, reply, 1), "黑方 将6平5 解杀");
}

// What the facts allow, decided alone.
TEST(PuzzleEscapeDecide, OnlyASearchDeepEnoughOrBlacksOwnMateCountsAsAnEscape) {
  // remaining; Black's value and depth; Red's search (kind, moves), Black's (kind, moves); an
  // OutOfBudget with moves -1 stands for a search not made.
  struct Case {
    int remaining, blackValue, blackDepth;
    Kind red;
    int redMoves;
    Kind black;
    int blackMoves;
    Verdict want;
    const char* what;
  } cases[] = {
      {-1, 0, 0, Kind::NoMate, 5, Kind::OutOfBudget, -1, Verdict::Unsure,
       "no known mate length: nothing is said"},
      {3, -xq::MATE_VALUE + 4, 2, Kind::OutOfBudget, -1, Kind::OutOfBudget, -1, Verdict::Holds,
       "Black's own search sees itself mated"},
      {1, 0, 0, Kind::NoMate, 3, Kind::OutOfBudget, -1, Verdict::Escapes,
       "no mate within the remaining length and the margin"},
      {1, 0, 0, Kind::NoMate, 2, Kind::OutOfBudget, -1, Verdict::Unsure,
       "none within two moves shows nothing: the slow mate may need three"},
      {1, 0, 0, Kind::OutOfBudget, 2, Kind::OutOfBudget, 0, Verdict::Unsure,
       "out of nodes, and Black has no mate of its own"},
      {2, 0, 0, Kind::Mate, 4, Kind::OutOfBudget, -1, Verdict::Holds, "a longer mate still holds"},
      {4, 300, 2, Kind::OutOfBudget, 3, Kind::Mate, 2, Verdict::Escapes,
       "Black forces its own mate"},
  };
  for (const Case& c : cases) {
    puzzle_escape::Facts facts;
    facts.remaining = c.remaining;
    facts.blackValue = c.blackValue;
    facts.blackDepth = c.blackDepth;
    facts.redSearched = c.redMoves >= 0;
    facts.red.kind = c.red;
    facts.red.moves = c.redMoves;
    facts.blackSearched = c.blackMoves >= 0;
    facts.black.kind = c.black;
    facts.black.moves = c.blackMoves;
    EXPECT_EQ(puzzle_escape::Decide(facts).verdict, c.want) << c.what;
  }
}

}  // namespace
