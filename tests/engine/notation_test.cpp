// Chinese move names, ICCS coordinates and the move text of the engine program, written and read
// back on positions with the awkward cases: pieces sharing a file, piled pawns, advisors and
// elephants, both sides.
#include "engine/notation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/position.h"

namespace {

using xq::notation::ChineseToMove;
using xq::notation::IccsToMove;
using xq::notation::MoveToChinese;
using xq::notation::MoveToIccs;
using xq::notation::MoveToText;
using xq::notation::SquareToText;
using xq::notation::TextToMove;
using xq::notation::TextToSquare;

constexpr const char* kStart = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

struct Board {
  uint8_t squares[256] = {};
  int side = 0;
  explicit Board(const std::string& fen) {
    xq::Chalgorithm e;
    e.InitShareArithmetic();
    e.FromFEN(fen);
    for (int sq = 0; sq < 256; ++sq) squares[sq] = static_cast<uint8_t>(e.getucpcSquares(sq));
    side = e.getsdPlayer();
  }
};

struct NameCase {
  const char* fen;
  const char* iccs;
  const char* name;
};

// Each row is written by MoveToChinese and read back by ChineseToMove.
const NameCase kNames[] = {
    // Opening moves, Red's files in Chinese numerals from Red's right, Black's in digits.
    {kStart, "h2e2", "炮二平五"},
    {kStart, "h0g2", "马二进三"},
    {kStart, "i0i1", "车一进一"},
    {kStart, "e3e4", "兵五进一"},
    {kStart, "g0e2", "相三进五"},
    {kStart, "f0e1", "仕四进五"},
    {kStart, "e0e1", "帅五进一"},
    {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "h9g7", "马8进7"},
    {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "b7e7", "炮2平5"},
    {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "c6c5", "卒3进1"},
    {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "c9e7", "象3进5"},
    {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "d9e8", "士4进5"},
    {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "a9a7", "车1进2"},
    // Going back, sideways, kings.
    {"3k5/9/9/9/9/9/2N6/9/9/4K4 w", "c3d1", "马七退六"},
    {"3k5/9/9/9/9/9/2N6/9/9/4K4 w", "c3b5", "马七进八"},
    {"3k5/9/9/9/9/9/9/9/4K4/9 w", "e1e0", "帅五退一"},
    {"3k5/9/9/9/9/9/9/9/4K4/9 b", "d9e9", "将4平5"},
    {"9/3k5/9/9/9/9/9/9/4K4/9 b", "d8d9", "将4退1"},
    // Two of a kind on one file: 前 and 后, the file left out.
    {"3k5/9/9/9/9/4C4/9/4C4/9/4K4 w", "e4e3", "前炮退一"},
    {"3k5/9/9/9/9/4C4/9/4C4/9/4K4 w", "e2d2", "后炮平六"},
    {"r2k5/9/9/9/r8/9/9/9/9/4K4 b", "a5a0", "前车进5"},
    {"r2k5/9/9/9/r8/9/9/9/9/4K4 b", "a9b9", "后车平2"},
    {"3k5/9/9/9/9/9/6N2/9/6N2/4K4 w", "g1e2", "后马进五"},
    // Advisors and elephants keep their file: the direction tells which one moves.
    {"3k5/9/9/9/9/9/9/3A5/9/3A1K3 w", "d2e1", "仕六退五"},
    {"3k5/9/9/9/9/9/9/3A5/9/3A1K3 w", "d0e1", "仕六进五"},
    {"3k5/9/9/9/9/2B6/9/9/9/2B1K4 w", "c4a2", "相七退九"},
    {"3k5/9/9/9/9/2B6/9/9/9/2B1K4 w", "c0a2", "相七进九"},
    {"3k1a3/4a4/9/9/9/9/9/9/9/4K4 b", "e8d7", "士5进4"},
    // Three pawns on a file: 前, 中, 后.
    {"3k5/9/4P4/4P4/4P4/9/9/9/9/4K4 w", "e7d7", "前兵平六"},
    {"3k5/9/4P4/4P4/4P4/9/9/9/9/4K4 w", "e6f6", "中兵平四"},
    {"3k5/9/4P4/4P4/4P4/9/9/9/9/4K4 w", "e5d5", "后兵平六"},
    // Four: counted from the front.
    {"3k5/4P4/4P4/4P4/4P4/9/9/9/9/4K4 w", "e8d8", "一兵平六"},
    {"3k5/4P4/4P4/4P4/4P4/9/9/9/9/4K4 w", "e5f5", "四兵平四"},
    {"4k4/9/9/9/9/4p4/4p4/4p4/4p4/3K5 b", "e2d2", "二卒平4"},
    // Pawns piled on two files: the file stands where the piece would.
    {"3k5/9/9/2P3P2/2P3P2/9/9/9/9/4K4 w", "c6d6", "前七平六"},
    {"3k5/9/9/2P3P2/2P3P2/9/9/9/9/4K4 w", "g5h5", "后三平二"},
    {"4k4/9/9/9/9/2p3p2/2p3p2/9/9/3K5 b", "c3c2", "前3进1"},
};

TEST(EngineNotation, WritesAndReadsTheNames) {
  for (const NameCase& c : kNames) {
    Board b(c.fen);
    int mv = IccsToMove(c.iccs);
    ASSERT_NE(mv, 0) << c.iccs;
    EXPECT_EQ(MoveToChinese(b.squares, mv), c.name) << c.fen << " " << c.iccs;
    EXPECT_EQ(ChineseToMove(b.squares, b.side, c.name), mv) << c.fen << " " << c.name;
  }
}

TEST(EngineNotation, ReadsOtherSpellings) {
  struct Spelling {
    const char* fen;
    const char* name;
    const char* iccs;
  };
  const Spelling kSpellings[] = {
      {kStart, "砲二平五", "h2e2"},  // traditional piece
      {kStart, "俥一進一", "i0i1"},  // traditional chariot and 进
      {kStart, "傌二进三", "h0g2"},
      {kStart, "帥五进一", "e0e1"},
      {kStart, "炮2平5", "h2e2"},       // Arabic digits for Red
      {kStart, " 炮二 平五 ", "h2e2"},  // blanks
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "马８进７", "h9g7"},
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "馬八進七", "h9g7"},
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "包2平5", "b7e7"},
      {"3k5/9/9/9/9/4C4/9/4C4/9/4K4 w", "炮前退一", "e4e3"},  // piece before the ordinal
      {"3k5/9/9/9/9/4C4/9/4C4/9/4K4 w", "後炮平六", "e2d2"},
  };
  for (const Spelling& s : kSpellings) {
    Board b(s.fen);
    EXPECT_EQ(ChineseToMove(b.squares, b.side, s.name), IccsToMove(s.iccs)) << s.name;
  }
}

TEST(EngineNotation, RefusesNamesThatFitNoMoveOrSeveral) {
  struct Bad {
    const char* fen;
    const char* name;
  };
  const Bad kBad[] = {
      {kStart, "炮二平二"},                             // sideways onto its own file
      {kStart, "马二进二"},                             // a horse cannot land on its own file
      {kStart, "马二进五"},                             // nor three files away
      {kStart, "车一平二"},                             // blocked by its own horse
      {kStart, "炮三平五"},                             // no cannon on file 3
      {kStart, "兵五进二"},                             // a pawn steps one point
      {kStart, "兵五平四"},                             // not across the river yet
      {kStart, "相三进三"},                             // elephants move two files
      {kStart, "前炮平五"},                             // no two cannons on a file
      {kStart, "炮二平"},                               // too short
      {kStart, "炮二平五五"},                           // too long
      {kStart, "炮二到五"},                             // no direction
      {kStart, "炮二平十"},                             // no such file
      {kStart, "\xff\xfe"},                             // not UTF-8
      {"3k5/9/9/9/9/4C4/9/4C4/9/4K4 w", "炮五平六"},    // both cannons could: 前 or 后 needed
      {"3k5/9/4P4/4P4/4P4/9/9/9/9/4K4 w", "后兵进一"},  // blocked by the middle pawn
      {"3k5/9/4P4/4P4/4P4/9/9/9/9/4K4 w", "兵五平四"},  // three on the file: which one?
  };
  for (const Bad& s : kBad) {
    Board b(s.fen);
    EXPECT_EQ(ChineseToMove(b.squares, b.side, s.name), 0) << s.name;
  }
  // A name only reads for the side it is given: Black has no king on its file 5.
  Board kings("3k5/9/9/9/9/9/9/9/9/4K4 w");
  EXPECT_NE(ChineseToMove(kings.squares, 0, "帅五进一"), 0);
  EXPECT_EQ(ChineseToMove(kings.squares, 1, "帅五进一"), 0);
}

TEST(EngineNotation, IccsCoordinates) {
  // h2 is file 10, rank 10 (Red's cannon); e2 file 7.
  EXPECT_EQ(IccsToMove("h2e2"), (10 + 16 * 10) + 256 * (7 + 16 * 10));
  EXPECT_EQ(IccsToMove("H2-E2"), IccsToMove("h2e2"));
  EXPECT_EQ(IccsToMove("a0i9"), (3 + 16 * 12) + 256 * (11 + 16 * 3));
  EXPECT_EQ(MoveToIccs(IccsToMove("a0i9")), "a0i9");
  for (const char* bad : {"", "h2e", "h2e2x", "j0a0", "a0aa", "h2h2", "h-2e2"}) {
    EXPECT_EQ(IccsToMove(bad), 0) << bad;
  }
  EXPECT_EQ(MoveToIccs(0), "");
  EXPECT_EQ(MoveToIccs(0 + 256 * (7 + 16 * 10)), "");  // source off the board
}

TEST(EngineNotation, MoveText) {
  // h3 is the ICCS h2: ranks count from 1. a10 is Black's back rank.
  EXPECT_EQ(TextToMove("h3e3"), IccsToMove("h2e2"));
  EXPECT_EQ(TextToMove("a1i10"), IccsToMove("a0i9"));
  EXPECT_EQ(TextToMove("a10a9"), IccsToMove("a9a8"));
  EXPECT_EQ(TextToSquare("e10"), 7 + 16 * 3);
  EXPECT_EQ(SquareToText(7 + 16 * 3), "e10");
  for (const char* text : {"h3e3", "a1i10", "a10a9", "e1e2", "i10i1", "a1a10", "a10b10"}) {
    EXPECT_EQ(MoveToText(TextToMove(text)), text);
  }
  for (const char* bad : {"", "h3", "h3e", "h3e3x", "h0e3", "h11e3", "a11a2", "j1a1", "H3E3",
                          "h3-e3", "e1e1", "e01e2", "e3 e4", "a100a1", "11a1"}) {
    EXPECT_EQ(TextToMove(bad), 0) << bad;
  }
  for (const char* bad : {"", "e", "e0", "e11", "z1", "e1x"})
    EXPECT_EQ(TextToSquare(bad), 0) << bad;
  EXPECT_EQ(MoveToText(0), "");
  EXPECT_EQ(SquareToText(0), "");
}

}  // namespace
