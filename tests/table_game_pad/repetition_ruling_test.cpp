// The words of a perpetual ruling: a table of rulings and what the player reads for each, and the
// repeated moves named from a game the engine has played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>

#include "engine/notation.h"
#include "engine/position.h"
#include "table/repetition_ruling.h"

namespace {

using xq::PerpetualConduct;
using xq::PerpetualRuling;

// Piece codes: side tag (Red 8, Black 16) + type.
constexpr int kRedKnight = 11, kRedRook = 12, kRedCannon = 13, kRedPawn = 14;
constexpr int kBlackKnight = 19, kBlackRook = 20, kBlackPawn = 22;

PerpetualConduct Check() {
  PerpetualConduct c;
  c.kind = PerpetualConduct::Check;
  return c;
}
PerpetualConduct Chase(int pcChaser, int pcTarget) {
  PerpetualConduct c;
  c.kind = PerpetualConduct::Chase;
  c.pcChaser = pcChaser;
  c.pcTarget = pcTarget;
  return c;
}

struct WordsCase {
  const char* name;
  int sdMover;
  PerpetualConduct mover, opponent;
  const char* conduct;
};

void PrintTo(const WordsCase& c, std::ostream* os) {
  *os << c.name;
}

class RulingWordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(RulingWordsTest, SaysWhoGaveCheckOrChasedWhat) {
  const WordsCase& c = GetParam();
  PerpetualRuling ruling;
  ruling.sdMover = c.sdMover;
  ruling.mover = c.mover;
  ruling.opponent = c.opponent;
  EXPECT_EQ(repetition_ruling::Conduct(ruling), c.conduct);
  // Without repeated moves to name, the words are the conduct alone.
  EXPECT_EQ(repetition_ruling::Words(ruling), c.conduct);
}

INSTANTIATE_TEST_SUITE_P(
    Rulings, RulingWordsTest,
    testing::Values(WordsCase{"RedChecks", 0, Check(), {}, "红方长将"},
                    WordsCase{"BlackChecks", 1, Check(), {}, "黑方长将"},
                    WordsCase{"BlackRookChasesRedHorse",
                              1,
                              Chase(kBlackRook, kRedKnight),
                              {},
                              "黑方 车 长捉 红方 马"},
                    WordsCase{"RedCannonChasesBlackPawn",
                              0,
                              Chase(kRedCannon, kBlackPawn),
                              {},
                              "红方 炮 长捉 黑方 卒"},
                    WordsCase{"HorseChasesACrossedSoldier",
                              1,
                              Chase(kBlackKnight, kRedPawn),
                              {},
                              "黑方 马 长捉 红方 兵"},
                    // Mutual perpetuals: both sides, Red first, whichever moved last.
                    WordsCase{"BothCheck", 1, Check(), Check(), "双方长将"},
                    WordsCase{"BothChaseBlackMovedLast", 1, Chase(kBlackRook, kRedRook),
                              Chase(kRedRook, kBlackRook),
                              "红方 车 长捉 黑方 车，黑方 车 长捉 红方 车"},
                    WordsCase{"RedChecksBlackChases", 0, Check(), Chase(kBlackKnight, kRedRook),
                              "红方长将，黑方 马 长捉 红方 车"},
                    // The side to move's conduct alone breaks no rule and is not a ruling.
                    WordsCase{"NoViolation", 0, {}, Check(), ""}),
    [](const testing::TestParamInfo<WordsCase>& info) { return std::string(info.param.name); });

TEST(RulingWords, PieceNamesDifferByColourWhereTheBoardDoes) {
  EXPECT_EQ(repetition_ruling::PieceName(8), "帅");
  EXPECT_EQ(repetition_ruling::PieceName(16), "将");
  EXPECT_EQ(repetition_ruling::PieceName(9), "仕");
  EXPECT_EQ(repetition_ruling::PieceName(17), "士");
  EXPECT_EQ(repetition_ruling::PieceName(10), "相");
  EXPECT_EQ(repetition_ruling::PieceName(18), "象");
  EXPECT_EQ(repetition_ruling::PieceName(kRedPawn), "兵");
  EXPECT_EQ(repetition_ruling::PieceName(kBlackPawn), "卒");
  for (int noPiece : {0, 7, 15, 23, 255}) EXPECT_EQ(repetition_ruling::PieceName(noPiece), "");
}

// The engine's ruling after a game: the moves that came round again, named from the offender's.
TEST(RulingWords, NamesTheRepeatedMovesFromTheOffendersMove) {
  xq::Chalgorithm e;
  e.InitShareArithmetic();
  e.Startup();
  e.FromFEN("4k4/9/9/9/9/3R5/9/9/9/5K3 w");
  const char* cycle[] = {"d5e5", "e10d10", "e5d5", "d10e10"};
  for (int ply = 0; ply < 13; ++ply)
    ASSERT_TRUE(e.MakeMove(xq::notation::TextToMove(cycle[ply % 4])));
  ASSERT_TRUE(e.IsViolation());
  const PerpetualRuling ruling = xq::RulingOf(e);
  EXPECT_EQ(repetition_ruling::RepeatedMoves(ruling), "车六平五 将5平4 车五平六 将4平5");
  EXPECT_EQ(repetition_ruling::Words(ruling),
            "红方长将；重复着法：车六平五 将5平4 车五平六 将4平5");

  // A ruling whose moves cannot be named on its board says none rather than wrong ones.
  PerpetualRuling blank = ruling;
  std::fill(std::begin(blank.ucpcBefore), std::end(blank.ucpcBefore), uint8_t{0});
  EXPECT_EQ(repetition_ruling::RepeatedMoves(blank), "");
  EXPECT_EQ(repetition_ruling::Words(blank), "红方长将");
}

}  // namespace
