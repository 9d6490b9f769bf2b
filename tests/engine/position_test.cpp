// Board, keys, making and taking back moves, the position text reader, the history bounds.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/search.h"
#include "engine_test_util.h"

namespace xq {
namespace {

using test::Mv;
using test::NewEngine;
using test::Play;
using test::Snapshot;
using test::Sq;

TEST(EnginePosition, StartPositionIsBalancedAndRedMovesFirst) {
  auto e = NewEngine();
  EXPECT_EQ(e->vlWhite, e->vlBlack);
  EXPECT_EQ(e->Evaluate(), 3);
  EXPECT_EQ(e->sdPlayer, 0);
  EXPECT_EQ(e->ToFEN(), "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w");
  EXPECT_EQ(e->FirstFault(), "");
  // Red's key starts from a cleared board with no Player key in it.
  EXPECT_EQ(e->nMoveNum, 1);
  EXPECT_EQ(e->m_nHistory, 1);
}

TEST(EnginePosition, KeySetIsTheRc4StreamOfTheIdentityKey) {
  // RC4 keyed with the bytes 0..255: the first three words of its output stream.
  auto a = NewEngine();
  EXPECT_EQ(a->m_pZobrist.Player.dwKey, 0xb2b72e5eu);
  EXPECT_EQ(a->m_pZobrist.Player.dwLock0, 0x4f86860du);
  EXPECT_EQ(a->m_pZobrist.Player.dwLock1, 0xd99dd373u);
  auto b = NewEngine();
  EXPECT_EQ(std::memcmp(&a->m_pZobrist, &b->m_pZobrist, sizeof(TZobrist)), 0);
}

TEST(EnginePosition, SideToMoveDiffersByThePlayerKeyOnly) {
  auto e = NewEngine();
  const ZobristStruct red = e->m_pzobr;
  e->ChangeSide();
  e->ChangeSide();
  EXPECT_EQ(e->m_pzobr, red);

  auto black = NewEngine("4k4/9/9/9/9/9/9/9/9/3K5 b");
  auto white = NewEngine("4k4/9/9/9/9/9/9/9/9/3K5 w");
  ZobristStruct diff = black->m_pzobr;
  diff.Xor(white->m_pzobr);
  EXPECT_EQ(diff, black->m_pZobrist.Player);
  // The plain setter changes the side but leaves the key alone.
  white->setsdPlayer(1);
  EXPECT_EQ(white->m_pzobr, NewEngine("4k4/9/9/9/9/9/9/9/9/3K5 w")->m_pzobr);
}

// Random playouts: after every move the sums and keys match a recount, and taking every move
// back restores the position exactly.
TEST(EnginePosition, MakeAndUndoKeepEverythingInStep) {
  const char* fens[] = {
      "",  // the opening
      "r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1CN3NC1/9/R1BAKAB1R w",
      "3k5/4a4/4ba3/p3p1R1p/2b6/6B2/P3r3P/4B4/4A4/3AK4 b",
  };
  std::mt19937 random(7);
  for (const char* fen : fens) {
    auto e = NewEngine(fen);
    const Snapshot before(*e);
    int made = 0;
    for (int ply = 0; ply < 60; ply++) {
      int mvs[MAX_GEN_MOVES];
      const int n = e->GenerateMoves(mvs);
      std::vector<int> legal;
      for (int i = 0; i < n; i++) {
        if (e->MakeMove(mvs[i])) {
          e->UndoMakeMove();
          legal.push_back(mvs[i]);
        }
      }
      if (legal.empty()) break;
      const Snapshot atPly(*e);
      const int mv = legal[random() % legal.size()];
      ASSERT_TRUE(e->MakeMove(mv));
      ASSERT_EQ(e->FirstFault(), "") << fen << " after " << made << " moves";
      e->UndoMakeMove();
      ASSERT_TRUE(Snapshot(*e) == atPly);
      ASSERT_TRUE(e->MakeMove(mv));
      made++;
    }
    for (int i = 0; i < made; i++) e->UndoMakeMove();
    EXPECT_TRUE(Snapshot(*e) == before) << fen;
    EXPECT_EQ(e->FirstFault(), "");
  }
}

// Each row breaks a fresh opening position in one way, as a faulty make or undo might; the
// check names the fault.
TEST(EnginePosition, ConsistencyCheckNamesTheFirstFault) {
  struct Case {
    const char* name;
    void (*breakIt)(Chalgorithm& e);
    const char* fault;  // a part of the message
  };
  const Case cases[] = {
      {"pawn written to the board alone", [](Chalgorithm& e) { e.ucpcSquares[Sq("e5")] = 14; },
       "occupancy caches disagree with the board on e5"},
      {"piece taken off the board alone", [](Chalgorithm& e) { e.ucpcSquares[Sq("a1")] = 0; },
       "occupancy caches disagree with the board on a1"},
      {"code that is no piece", [](Chalgorithm& e) { e.ucpcSquares[Sq("e5")] = 15; },
       "e5 holds code 15, no piece"},
      {"piece in the margin", [](Chalgorithm& e) { e.ucpcSquares[0] = 12; },
       "a piece (code 12) on margin square 0"},
      {"Red's sum", [](Chalgorithm& e) { e.vlWhite += 1; }, "Red's piece-square sum is"},
      {"Black's sum", [](Chalgorithm& e) { e.vlBlack -= 3; }, "Black's piece-square sum is"},
      {"side to move", [](Chalgorithm& e) { e.sdPlayer = 2; }, "side to move 2"},
      {"key", [](Chalgorithm& e) { e.m_pzobr.dwLock1 ^= 1; }, "the key is not"},
      {"key with a piece too many",
       [](Chalgorithm& e) { e.m_pzobr.Xor(e.m_pZobrist.Table[0][Sq("e2")]); }, "the key is not"},
      {"whole-game history", [](Chalgorithm& e) { e.m_nHistory = 0; }, "history counters"},
      {"short history", [](Chalgorithm& e) { e.nMoveNum = 0; }, "history counters"},
  };
  for (const Case& c : cases) {
    auto e = NewEngine();
    Play(*e, "h3e3 h10g8");
    ASSERT_EQ(e->FirstFault(), "") << c.name;
    c.breakIt(*e);
    EXPECT_NE(e->FirstFault().find(c.fault), std::string::npos)
        << c.name << ": " << e->FirstFault();
    EXPECT_FALSE(e->IsConsistent()) << c.name;
  }
  // The plain side setter leaves the key for the other side, as the game's take-back does:
  // that is no fault.
  auto e = NewEngine();
  e->setsdPlayer(1);
  EXPECT_EQ(e->FirstFault(), "");
}

#if XQ_POSITION_CHECKS
// In builds with the checks, the first make or undo on a broken position stops the program and
// says why.
TEST(EnginePositionDeathTest, MakeAndUndoStopOnABrokenPosition) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto e = NewEngine();
        e->vlWhite += 1;
        e->MakeMove(Mv("h3e3"));
      },
      "position check failed after MakeMove h3e3: Red's piece-square sum is");
  EXPECT_DEATH(
      {
        auto e = NewEngine();
        e->MakeMove(Mv("h3e3"));
        e->ucpcSquares[Sq("e5")] = 22;
        e->UndoMakeMove();
      },
      "after UndoMakeMove h3e3: the occupancy caches disagree with the board on e5");
  EXPECT_DEATH(
      {
        auto e = NewEngine();
        e->m_pzobr.dwKey ^= 1;
        e->NullMove();
      },
      "after NullMove \\(no move\\): the key is not");
}
#endif

TEST(EnginePosition, MoveIntoCheckIsRefusedAndChangesNothing) {
  // The red rook on e2 is the only piece between the kings, so it may not leave the file.
  auto e = NewEngine("4k4/9/9/9/9/9/9/9/4R4/4K4 w");
  const Snapshot before(*e);
  EXPECT_FALSE(e->MakeMove(Mv("e2d2")));
  EXPECT_TRUE(Snapshot(*e) == before);
  EXPECT_TRUE(e->MakeMove(Mv("e2e9")));
}

TEST(EnginePosition, MovesThatAreNoMovesAreRefused) {
  auto e = NewEngine();
  const Snapshot before(*e);
  EXPECT_FALSE(e->MakeMove(Mv("e5e6")));         // empty source
  EXPECT_FALSE(e->MakeMove(Mv("e7e6")));         // Black's piece while Red is to move
  EXPECT_FALSE(e->MakeMove(Mv("a1b1")));         // onto an own piece
  EXPECT_FALSE(e->MakeMove(MOVE(Sq("a1"), 0)));  // into the margin
  EXPECT_TRUE(Snapshot(*e) == before);
}

struct FenCase {
  const char* name;
  const char* fen;
  std::vector<std::pair<const char*, int>> pieces;  // square, code
  int pieceCount;
  int sd;
};

TEST(EnginePosition, PositionTextReader) {
  const FenCase cases[] = {
      {"kings", "3k5/9/9/9/9/9/9/9/9/4K4", {{"d10", 16}, {"e1", 8}}, 2, 0},
      // The third red horse only moves the file on.
      {"three horses", "4k4/9/9/9/9/9/9/9/9/NNN1K4", {{"a1", 11}, {"b1", 11}, {"e1", 8}}, 4, 0},
      // The digit stops at the last file, so the rook lands there.
      {"over-long rank", "4k4/9R/9/9/9/9/9/9/9/4K4", {{"i9", 12}}, 3, 0},
      // 0 is ignored, an unknown letter takes a file, the second king is surplus.
      {"odd characters", "4k4/0X3r4/9/9/9/9/9/9/9/4KK3", {{"e9", 20}, {"e1", 8}, {"f1", 0}}, 3, 0},
      {"black to move", "4k4/9/9/9/9/9/9/9/9/4K4 b", {}, 2, 1},
      {"letters e and h", "4k4/9/9/9/9/9/9/9/9/2EHK4 w", {{"c1", 10}, {"d1", 11}}, 4, 0},
      {"empty text", "", {}, 0, 0},
  };
  for (const FenCase& c : cases) {
    auto e = NewEngine();
    e->FromFEN(c.fen);
    int count = 0;
    for (int sq = 0; sq < 256; sq++) count += e->ucpcSquares[sq] != 0 ? 1 : 0;
    EXPECT_EQ(count, c.pieceCount) << c.name;
    for (const auto& [sq, pc] : c.pieces) {
      EXPECT_EQ(e->ucpcSquares[Sq(sq)], pc) << c.name << " " << sq;
    }
    EXPECT_EQ(e->sdPlayer, c.sd) << c.name;
    EXPECT_EQ(e->FirstFault(), "") << c.name;
  }
}

TEST(EnginePosition, SideFieldRestartsBothHistoriesBoardAloneOnlyTheShortOne) {
  auto e = NewEngine();
  Play(*e, "h3e3 h10g8");
  ASSERT_EQ(e->m_nHistory, 3);
  e->FromFEN("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR");
  EXPECT_EQ(e->m_nHistory, 3);
  EXPECT_EQ(e->nMoveNum, 1);
  e->FromFEN("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b");
  EXPECT_EQ(e->m_nHistory, 1);
  EXPECT_EQ(e->nMoveNum, 1);
  EXPECT_EQ(e->sdPlayer, 1);
  // The sentinels describe the position they were written in.
  EXPECT_EQ(e->m_mvHistory[0].wmv, 0);
  EXPECT_EQ(e->m_mvHistory[0].dwKey, e->m_pzobr.dwKey);
}

TEST(EnginePosition, HistoryCountersForTakingBack) {
  auto e = NewEngine();
  e->SET_m_nHistory(0);
  e->SET_nMoveNum(0);
  EXPECT_EQ(e->GET_m_nHistory(), 1);
  EXPECT_EQ(e->Get_nMoveNum(), 1);
  Play(*e, "h3e3 h10g8");
  e->SET_m_nHistory(0);
  EXPECT_EQ(e->GET_m_nHistory(), 2);
  EXPECT_EQ(e->GET_wmv(), Mv("h10g8"));
  EXPECT_EQ(e->GET_cpcCaptured(), 0);
}

// A game far longer than the whole-game history: two kings walk to and fro without a capture.
// The history fills up, IsHistoryFull tells the caller in time to end the game, MakeMove then
// refuses instead of writing past the array, and a search still works in what room is left.
TEST(EnginePosition, VeryLongGameStaysWithinTheHistories) {
  auto e = NewEngine("3k5/9/9/9/9/9/9/9/9/5K3 w");
  const char* cycle[] = {"f1f2", "d10d9", "f2f1", "d9d10"};
  int made = 0, firstFull = -1;
  for (int ply = 0; ply < 3000; ply++) {
    if (firstFull < 0 && e->IsHistoryFull()) firstFull = made;
    if (!e->MakeMove(Mv(cycle[ply % 4]))) break;
    made++;
  }
  EXPECT_EQ(made, MAX_HISTORY_NUM - 1);
  EXPECT_EQ(e->m_nHistory, MAX_HISTORY_NUM);
  EXPECT_GT(firstFull, 0);
  EXPECT_LT(firstFull, made - LIMIT_DEPTH);
  // The count since the last capture keeps growing past the short list's room.
  EXPECT_EQ(e->Get_nMoveNum(), made + 1);
  EXPECT_EQ(e->FirstFault(), "");
  // Repetition walks still work over the full history.
  EXPECT_NE(e->RepStatus(3), 0);

  // Take back a little and search in the room that is left.
  for (int i = 0; i < 10; i++) e->UndoMakeMove();
  Chalgorithm::nDistance = 0;  // as between the moves of a game
  const Snapshot before(*e);
  e->SetPositionStruct(32);
  e->SearchMain();
  EXPECT_TRUE(Snapshot(*e) == before);
  EXPECT_TRUE(e->LegalMove(e->GetResult()));
}

}  // namespace
}  // namespace xq
