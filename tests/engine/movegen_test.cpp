// Move generation, the single-move test, the check and mate tests, MVV/LVA and perft.
//
// The engine is checked against a deliberately plain generator written here: a 10 x 9 array of
// FEN letters, every rule spelt out piece by piece, and a king that is "attacked" when any
// opponent move could land on it or the two kings see each other. It is slow and shares no
// code or tables with the engine.
#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "engine/perft.h"
#include "engine_test_util.h"

namespace xq {
namespace {

using test::Mv;
using test::NewEngine;
using test::Sq;

// The reference generator

struct RefMove {
  int fromRow, fromCol, toRow, toCol;
};

struct RefBoard {
  char cell[10][9];  // row 0 is Black's back rank; '.' is empty
  bool blackToMove = false;

  static RefBoard FromFen(const std::string& fen) {
    RefBoard b;
    for (auto& row : b.cell) std::fill(std::begin(row), std::end(row), '.');
    int row = 0, col = 0;
    size_t i = 0;
    for (; i < fen.size() && fen[i] != ' '; i++) {
      const char c = fen[i];
      if (c == '/') {
        row++;
        col = 0;
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        col += c - '0';
      } else {
        b.cell[row][col++] = c;
      }
    }
    b.blackToMove = i + 1 < fen.size() && fen[i + 1] == 'b';
    return b;
  }

  static bool IsRed(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
  static char Kind(char c) {
    const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k == 'E' ? 'B' : (k == 'H' ? 'N' : k);
  }
  bool Own(int r, int c, bool red) const { return cell[r][c] != '.' && IsRed(cell[r][c]) == red; }
  static bool OnBoard(int r, int c) { return r >= 0 && r < 10 && c >= 0 && c < 9; }
  static bool InPalace(int r, int c, bool red) {
    return c >= 3 && c <= 5 && (red ? (r >= 7 && r <= 9) : (r >= 0 && r <= 2));
  }
  static bool OwnHalf(int r, bool red) { return red ? r >= 5 : r <= 4; }

  // Every move by the piece rules for one side, the king's safety left aside.
  std::vector<RefMove> PseudoMoves(bool red) const {
    std::vector<RefMove> out;
    auto add = [&](int r, int c, int r2, int c2) {
      if (OnBoard(r2, c2) && !Own(r2, c2, red)) out.push_back({r, c, r2, c2});
    };
    for (int r = 0; r < 10; r++) {
      for (int c = 0; c < 9; c++) {
        if (!Own(r, c, red)) continue;
        switch (Kind(cell[r][c])) {
          case 'K':
            for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
              if (InPalace(r + dr, c + dc, red)) add(r, c, r + dr, c + dc);
            }
            break;
          case 'A':
            for (auto [dr, dc] : {std::pair{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}) {
              if (InPalace(r + dr, c + dc, red)) add(r, c, r + dr, c + dc);
            }
            break;
          case 'B':
            for (auto [dr, dc] : {std::pair{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}) {
              const int r2 = r + 2 * dr, c2 = c + 2 * dc;
              if (OnBoard(r2, c2) && OwnHalf(r2, red) && cell[r + dr][c + dc] == '.') {
                add(r, c, r2, c2);
              }
            }
            break;
          case 'N':
            for (auto [dr, dc] : {std::pair{-2, -1},
                                  {-2, 1},
                                  {2, -1},
                                  {2, 1},
                                  {-1, -2},
                                  {1, -2},
                                  {-1, 2},
                                  {1, 2}}) {
              // The leg is the square next to the horse in the long direction.
              const int legR = r + (std::abs(dr) == 2 ? dr / 2 : 0);
              const int legC = c + (std::abs(dc) == 2 ? dc / 2 : 0);
              if (OnBoard(r + dr, c + dc) && cell[legR][legC] == '.') add(r, c, r + dr, c + dc);
            }
            break;
          case 'R':
          case 'C': {
            const bool cannon = Kind(cell[r][c]) == 'C';
            for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
              int r2 = r + dr, c2 = c + dc;
              while (OnBoard(r2, c2) && cell[r2][c2] == '.') {
                out.push_back({r, c, r2, c2});
                r2 += dr;
                c2 += dc;
              }
              if (!OnBoard(r2, c2)) continue;
              if (!cannon) {
                add(r, c, r2, c2);
                continue;
              }
              r2 += dr;
              c2 += dc;
              while (OnBoard(r2, c2) && cell[r2][c2] == '.') {
                r2 += dr;
                c2 += dc;
              }
              if (OnBoard(r2, c2)) add(r, c, r2, c2);
            }
            break;
          }
          case 'P': {
            const int fwd = red ? -1 : 1;
            add(r, c, r + fwd, c);
            if (!OwnHalf(r, red)) {
              add(r, c, r, c - 1);
              add(r, c, r, c + 1);
            }
            break;
          }
          default:
            break;
        }
      }
    }
    return out;
  }

  bool KingAttacked(bool red) const {
    int kr = -1, kc = -1;
    for (int r = 0; r < 10; r++) {
      for (int c = 0; c < 9; c++) {
        if (Own(r, c, red) && Kind(cell[r][c]) == 'K') kr = r, kc = c;
      }
    }
    if (kr < 0) return false;
    for (const RefMove& m : PseudoMoves(!red)) {
      if (m.toRow == kr && m.toCol == kc) return true;
    }
    // Facing kings.
    const int step = red ? -1 : 1;
    for (int r = kr + step; r >= 0 && r < 10; r += step) {
      if (cell[r][kc] == '.') continue;
      return !IsRed(cell[r][kc]) == red && Kind(cell[r][kc]) == 'K';
    }
    return false;
  }

  RefBoard After(const RefMove& m) const {
    RefBoard b = *this;
    b.cell[m.toRow][m.toCol] = cell[m.fromRow][m.fromCol];
    b.cell[m.fromRow][m.fromCol] = '.';
    b.blackToMove = !blackToMove;
    return b;
  }

  std::vector<RefMove> LegalMoves() const {
    std::vector<RefMove> out;
    for (const RefMove& m : PseudoMoves(!blackToMove)) {
      if (!After(m).KingAttacked(!blackToMove)) out.push_back(m);
    }
    return out;
  }

  uint64_t Perft(int depth) const {
    if (depth == 0) return 1;
    const std::vector<RefMove> moves = LegalMoves();
    if (depth == 1) return moves.size();
    uint64_t n = 0;
    for (const RefMove& m : moves) n += After(m).Perft(depth - 1);
    return n;
  }
};

int EngineMove(const RefMove& m) {
  return MOVE(COORD_XY(FILE_LEFT + m.fromCol, RANK_TOP + m.fromRow),
              COORD_XY(FILE_LEFT + m.toCol, RANK_TOP + m.toRow));
}

std::vector<int> EngineLegalMoves(Chalgorithm& e) {
  int mvs[MAX_GEN_MOVES];
  const int n = e.GenerateMoves(mvs);
  std::vector<int> out;
  for (int i = 0; i < n; i++) {
    if (e.MakeMove(mvs[i])) {
      e.UndoMakeMove();
      out.push_back(mvs[i]);
    }
  }
  return out;
}

std::vector<int> GeneratedBy(Chalgorithm& e, int sqFrom, bool bCapture = false) {
  int mvs[MAX_GEN_MOVES];
  const int n = e.GenerateMoves(mvs, bCapture);
  std::vector<int> out;
  for (int i = 0; i < n; i++) {
    if (SRC(mvs[i]) == sqFrom) out.push_back(mvs[i]);
  }
  return out;
}

std::vector<int> Moves(std::initializer_list<const char*> texts) {
  std::vector<int> out;
  for (const char* t : texts) out.push_back(Mv(t));
  return out;
}

// Generation

TEST(EngineMoveGen, OpeningListInScanOrder) {
  auto e = NewEngine();
  int mvs[MAX_GEN_MOVES];
  const int n = e->GenerateMoves(mvs);
  ASSERT_EQ(n, 44);
  EXPECT_EQ(mvs[0], MOVE(147, 131));  // the pawn on file 3, rank 9, one step forward
  EXPECT_EQ(SRC(mvs[n - 1]), 203);
  EXPECT_EQ(SRC(mvs[n - 2]), 203);
  for (int i = 1; i < n; i++) EXPECT_LE(SRC(mvs[i - 1]), SRC(mvs[i]));

  const std::vector<int> captures = GeneratedBy(*e, Sq("b3"), true);
  EXPECT_EQ(captures, Moves({"b3b10"}));
  EXPECT_EQ(e->GenerateMoves(mvs, true), 2);
}

struct PieceCase {
  const char* name;
  const char* fen;
  const char* square;
  std::vector<int> moves;  // in generation order
};

TEST(EngineMoveGen, PieceRulesInGenerationOrder) {
  const PieceCase cases[] = {
      {"pawn at home: forward only", "4k4/9/9/9/9/9/4P4/9/9/3K5 w", "e4", Moves({"e4e5"})},
      {"pawn across the river: forward, left, right", "4k4/9/9/4P4/9/9/9/9/9/3K5 w", "e7",
       Moves({"e7e8", "e7d7", "e7f7"})},
      {"pawn on the last rank: sideways only", "P2k5/9/9/9/9/9/9/9/9/4K4 w", "a10",
       Moves({"a10b10"})},
      {"black pawn on its last rank", "3k5/9/9/9/9/9/9/9/9/p3K4 b", "a1", Moves({"a1b1"})},
      {"black pawn across the river", "3k5/9/9/9/9/4p4/9/9/9/5K3 b", "e5",
       Moves({"e5e4", "e5d5", "e5f5"})},
      // The leg e4 is taken: neither d5 nor f5; d1 and f1 through the free leg e2.
      {"horse with a blocked leg", "3k5/9/9/9/9/9/4P4/4N4/9/4K4 w", "e3",
       Moves({"e3c4", "e3c2", "e3g4", "e3g2", "e3d1", "e3f1"})},
      // Up: the eyes lie across the river; down-right: the eye d4 is taken.
      {"bishop with a blocked eye, not across the river", "3k5/9/9/9/9/2B6/3P5/9/9/4K4 w", "c5",
       Moves({"c5a3"})},
      {"advisor in the palace", "3k5/9/9/9/9/9/9/9/4A4/3K5 w", "e2",
       Moves({"e2d3", "e2f3", "e2f1"})},
      {"king in the palace", "3k5/9/9/9/9/9/9/9/9/4K4 w", "e1", Moves({"e1e2", "e1d1", "e1f1"})},
  };
  for (const PieceCase& c : cases) {
    auto e = NewEngine(c.fen);
    EXPECT_EQ(GeneratedBy(*e, Sq(c.square)), c.moves) << c.name;
  }
}

TEST(EngineMoveGen, CannonNeedsExactlyOneScreenToCapture) {
  // Red cannon e3: up the file e4 (own pawn, the screen), e7 black pawn behind it; left a red
  // horse then a red rook (no capture of an own piece); right: empty to the edge.
  auto e = NewEngine("3k5/9/9/4p4/9/9/4P4/R1N1C4/9/4K4 w");
  const std::vector<int> all = GeneratedBy(*e, Sq("e3"));
  const std::vector<int> captures = GeneratedBy(*e, Sq("e3"), true);
  EXPECT_EQ(captures, Moves({"e3e7"}));
  EXPECT_EQ(all, Moves({"e3e7", "e3d3", "e3f3", "e3g3", "e3h3", "e3i3", "e3e2"}));
  for (int mv : all) EXPECT_TRUE(e->LegalMove(mv));
  EXPECT_FALSE(e->LegalMove(Mv("e3e6")));  // empty square behind the screen
  EXPECT_FALSE(e->LegalMove(Mv("e3c3")));  // own horse
  EXPECT_FALSE(e->LegalMove(Mv("e3a3")));  // own rook behind the horse
}

TEST(EngineMoveGen, CheckAndMateTests) {
  struct Case {
    const char* name;
    const char* fen;
    bool checked, mate;
  };
  const Case cases[] = {
      {"facing kings", "4k4/9/9/9/9/9/9/9/9/4K4 w", true, false},
      {"a piece between the kings", "4k4/9/9/9/4p4/9/9/9/9/4K4 w", false, false},
      {"horse check through a free leg", "3k5/9/9/9/9/9/9/3n5/9/4K4 w", true, false},
      {"horse with its leg blocked", "3k5/9/9/9/9/9/9/3n5/3R5/4K4 w", false, false},
      {"cannon behind a screen", "4k4/4c4/9/9/9/9/9/9/4A4/4K4 w", true, false},
      {"pawn beside the king", "3k5/9/9/9/9/9/9/9/3pK4/9 w", true, false},
      {"mated by two rooks", "R2k5/1R7/9/9/9/9/9/9/9/4K4 b", true, true},
      // Not in check, but d9 is covered and e10 faces the red king: no way out.
      {"no move that keeps the king safe", "3k5/R8/9/9/9/9/9/9/9/R3K4 b", false, true},
      {"the same with e10 free", "3k5/R8/9/9/9/9/9/9/9/R4K3 b", false, false},
  };
  for (const Case& c : cases) {
    auto e = NewEngine(c.fen);
    EXPECT_EQ(e->Checked(), c.checked) << c.name;
    EXPECT_EQ(e->IsMate(), c.mate) << c.name;
    EXPECT_EQ(EngineLegalMoves(*e).empty(), c.mate) << c.name;
  }
}

TEST(EngineMoveGen, CaptureScores) {
  auto e = NewEngine("3k5/9/9/9/9/9/9/r8/9/RC2K4 w");
  // Rook takes rook: 8 * 4 - 4; cannon to an empty square: 0 - 3.
  EXPECT_EQ(e->MvvLva(Mv("a1a3")), 28);
  EXPECT_EQ(e->MvvLva(Mv("b1c1")), -3);
  EXPECT_LT(e->CompareMvvLva(Mv("a1a3"), Mv("b1c1")), 0);
}

// LegalMove and the generator agree on every pair of squares: every move the generator lists
// passes, and nothing else does.
TEST(EngineMoveGen, SingleMoveTestAgreesWithTheGenerator) {
  const char* fens[] = {
      "",
      "r1bakab1r/9/1cn3nc1/p1p1C1p1p/9/9/P1P1P1P1P/1CN3N2/9/R1BAKAB1R w",
      "2b1ka3/4a4/4c4/9/1c2C2R1/9/2C6/4B4/9/3AKA3 w",
      "3k5/9/4P4/2P3P2/p7p/P1p3p1P/9/9/3p5/4K4 b",
      "r1bakabr1/9/1cn4c1/p1p1p3p/6p2/2P6/P3P1P1P/1C2B1NC1/9/RN1AKAB1R b",
  };
  for (const char* fen : fens) {
    auto e = NewEngine(fen);
    int mvs[MAX_GEN_MOVES];
    const int n = e->GenerateMoves(mvs);
    std::vector<int> generated(mvs, mvs + n);
    std::sort(generated.begin(), generated.end());
    for (int src = 0; src < 256; src++) {
      if (!e->IN_BOARD(src)) continue;
      for (int dst = 0; dst < 256; dst++) {
        if (!e->IN_BOARD(dst) || dst == src) continue;
        const int mv = MOVE(src, dst);
        const bool listed = std::binary_search(generated.begin(), generated.end(), mv);
        ASSERT_EQ(e->LegalMove(mv), listed) << fen << " move " << src << "-" << dst;
      }
    }
  }
}

// The engine against the reference

TEST(EngineMoveGen, LegalMovesMatchTheReferenceAlongRandomGames) {
  std::mt19937 random(2024);
  int positions = 0;
  for (int game = 0; game < 12; game++) {
    auto e = NewEngine();
    for (int ply = 0; ply < 80; ply++) {
      const RefBoard ref = RefBoard::FromFen(e->ToFEN());
      std::vector<int> expected;
      for (const RefMove& m : ref.LegalMoves()) expected.push_back(EngineMove(m));
      std::vector<int> actual = EngineLegalMoves(*e);
      std::sort(expected.begin(), expected.end());
      std::sort(actual.begin(), actual.end());
      ASSERT_EQ(actual, expected) << e->ToFEN();
      ASSERT_EQ(e->Checked(), ref.KingAttacked(!ref.blackToMove)) << e->ToFEN();
      ASSERT_EQ(e->IsMate(), expected.empty()) << e->ToFEN();
      ASSERT_EQ(CountLegalMoves(*e), static_cast<int>(expected.size())) << e->ToFEN();
      positions++;
      if (actual.empty()) break;
      // Prefer captures now and then so that the games open up.
      std::vector<int> captures;
      for (int mv : actual) {
        if (e->ucpcSquares[DST(mv)] != 0) captures.push_back(mv);
      }
      const bool takeCapture = !captures.empty() && random() % 3 == 0;
      const std::vector<int>& pool = takeCapture ? captures : actual;
      ASSERT_TRUE(e->MakeMove(pool[random() % pool.size()]));
    }
  }
  EXPECT_GT(positions, 500);
}

struct PerftCase {
  const char* name;
  const char* fen;
  int depth;
};

TEST(EnginePerft, OwnPositionsMatchTheReference) {
#if defined(XQ_SANITIZE) || defined(XQ_TSAN)
  constexpr int kDeep = 3;
#else
  constexpr int kDeep = 4;
#endif
  const PerftCase cases[] = {
      {"captures on both sides", "r1bakab1r/9/1cn3nc1/p1p1C1p1p/9/9/P1P1P1P1P/1CN3N2/9/R1BAKAB1R w",
       3},
      {"black in check", "3akab2/9/2n6/9/9/4R4/9/2N6/9/3K5 b", kDeep},
      {"pinned between facing kings", "3k5/9/9/9/r8/9/9/3R5/9/3K5 w", kDeep},
      {"cannon screens", "2b1ka3/4a4/4c4/9/1c2C2R1/9/2C6/4B4/9/3AKA3 w", 3},
      {"pawns across the river, black to move", "3k5/9/4P4/2P3P2/p7p/P1p3p1P/9/9/3p5/4K4 b", kDeep},
      {"black to move in the middle game",
       "r1bakabr1/9/1cn4c1/p1p1p3p/6p2/2P6/P3P1P1P/1C2B1NC1/9/RN1AKAB1R b", 3},
  };
  for (const PerftCase& c : cases) {
    auto e = NewEngine(c.fen);
    const uint64_t expected = RefBoard::FromFen(c.fen).Perft(c.depth);
    EXPECT_EQ(Perft(*e, c.depth), expected) << c.name;
    EXPECT_EQ(e->FirstFault(), "") << c.name;
  }
}

TEST(EnginePerft, StartPosition) {
  auto e = NewEngine();
  const uint64_t expected[] = {1, 44, 1920, 79666, 3290240, 133312995};
#if defined(XQ_SANITIZE) || defined(XQ_TSAN)
  constexpr int kMaxDepth = 4;  // depth 5 takes a minute or more under the sanitizers
#else
  constexpr int kMaxDepth = 5;
#endif
  for (int depth = 1; depth <= kMaxDepth; depth++) {
    EXPECT_EQ(Perft(*e, depth), expected[depth]) << "depth " << depth;
  }
  // The reference agrees on the first three.
  EXPECT_EQ(RefBoard::FromFen(e->ToFEN()).Perft(3), expected[3]);
}

}  // namespace
}  // namespace xq
