// The game table's door into the engine, driven the way the table drives it.
#include "engine/facade.h"

#include "engine_test_util.h"

namespace xq {
namespace {

using test::Mv;

class EngineFacade : public ::testing::Test {
 protected:
  void SetUp() override {
    // Setting up a game: key set and tables, Red to move, the opening twice.
    dll.InitShareArithmetic();
    dll.SetPlayer(0);
    dll.Startup();
    dll.Startup();
    dll.SetPlayer(0);
  }
  DllInterfaceManager& dll = DllInterfaceManager::Instance();
};

TEST_F(EngineFacade, SetPlayerChangesTheSideButNotTheKey) {
  const ZobristStruct key = DllInterfaceManager::Engine().m_pzobr;
  dll.SetPlayer(1);
  EXPECT_EQ(dll.getsdPlayer(), 1);
  EXPECT_EQ(dll.Getsdplayer(), 1);
  EXPECT_EQ(DllInterfaceManager::Engine().m_pzobr, key);
}

TEST_F(EngineFacade, PlayerMoveThenTakingItBack) {
  // The cannon from h3 to e3, as the table builds it from two touched points.
  const int mv = dll.MOVE(dll.m_COORD_XY(10, 10), dll.m_COORD_XY(7, 10));
  EXPECT_EQ(mv, Mv("h3e3"));
  ASSERT_TRUE(dll.LegalMove(mv));
  ASSERT_TRUE(dll.MakeMove(mv));
  EXPECT_FALSE(dll.InCheck());
  EXPECT_FALSE(dll.Captured());
  EXPECT_EQ(dll.GET_m_nHistory(), 2);
  // Between the moves of a game the repetition values see no search distance.
  EXPECT_EQ(dll.RepValue(1), -20);
  // Taking back: the counters step down and the move and its capture are read back.
  dll.SET_m_nHistory(0);
  dll.SET_nMoveNum(0);
  EXPECT_EQ(dll.GET_wmv(), mv);
  EXPECT_EQ(dll.GET_cpcCaptured(), 0);
  const int pc = dll.ucpcSquares(dll.DST(mv));
  dll.DelPiece(dll.DST(mv), pc);
  dll.CAddPiece(dll.SRC(mv), pc);
  dll.SetPlayer(0);
  EXPECT_EQ(dll.ucpcSquares(dll.m_COORD_XY(10, 10)), 13);
  EXPECT_EQ(dll.GET_m_nHistory(), 1);
  EXPECT_EQ(dll.Get_nMoveNum(), 1);
  // The key still carries Black's side term, as SetPlayer leaves it: that is no fault, and the
  // next move passes the check that debug builds make after every move.
  EXPECT_EQ(DllInterfaceManager::Engine().FirstFault(), "");
  EXPECT_TRUE(dll.MakeMove(mv));
}

TEST_F(EngineFacade, MoveIntoCheckIsRefused) {
  dll.SetCanJuDataFen("4k4/9/9/9/9/9/9/9/4R4/4K4");
  EXPECT_TRUE(dll.LegalMove(Mv("e2d2")));
  EXPECT_FALSE(dll.MakeMove(Mv("e2d2")));
  EXPECT_EQ(dll.ucpcSquares(test::Sq("e2")), 12);
}

TEST_F(EngineFacade, PuzzleTextKeepsTheSingleSentinel) {
  dll.SetCanJuDataFen("3k5/9/9/9/9/9/9/9/9/4K4");
  EXPECT_EQ(dll.GET_m_nHistory(), 1);
  EXPECT_EQ(dll.ucpcSquares(dll.m_COORD_XY(6, 3)), 16);
  dll.SetQipuDataFen("3k5/9/9/9/9/9/9/9/9/4K4 b");
  EXPECT_EQ(dll.Getsdplayer(), 1);
}

TEST_F(EngineFacade, ComputerMove) {
  dll.SetPositionStruct(3);
  EXPECT_TRUE(dll.SearchMain());
  const int mv = dll.GetResult();
  EXPECT_EQ(dll.Get_nResult(), 0);
  EXPECT_EQ(dll.Getsdplayer(), 0);
  EXPECT_TRUE(dll.MakeMove(mv));
  EXPECT_FALSE(dll.IsMate());
  EXPECT_FALSE(dll.IsViolation());
  EXPECT_TRUE(dll.ISHasProgChess());
}

TEST_F(EngineFacade, Encodings) {
  EXPECT_EQ(dll.SQUARE_FLIP(dll.m_COORD_XY(3, 3)), dll.m_COORD_XY(11, 12));
  EXPECT_EQ(dll.FILE_FLIP(3), 11);
  EXPECT_EQ(dll.RANK_FLIP(3), 12);
  EXPECT_EQ(dll.FILE_X(dll.m_COORD_XY(5, 9)), 5);
  EXPECT_EQ(dll.RANK_Y(dll.m_COORD_XY(5, 9)), 9);
  EXPECT_EQ(dll.SIDE_TAG(0), 8);
  EXPECT_EQ(dll.SIDE_TAG(1), 16);
  EXPECT_EQ(MIRROR_MOVE(Mv("h3e3")), Mv("b3e3"));
}

}  // namespace
}  // namespace xq
