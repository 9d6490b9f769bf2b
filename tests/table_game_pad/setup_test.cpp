// Setting a game up: sides per mode, the turned board, piece objects and their tags, selection
// markers.
#include "board_fixture.h"

#include <string>

#include "platform/base/log.h"

namespace gp_test {
namespace {

constexpr int kAI = 1, kDouble = 2, kPuzzle = 3, kRank = 5;

// Every piece on the board stands on the point of its engine square with that point's tag, is
// shown in its own colour, and every other piece object is hidden.
void ExpectBoardMatchesEngine(BoardTest& t) {
  int onBoard = 0;
  for (int x = 3; x <= 11; ++x) {
    for (int y = 3; y <= 12; ++y) {
      const int pc = Dll().ucpcSquares(t.pad->SquareOfPoint(x, y));
      GameObject* piece = PoolManager::Ins()
                              ->getSpriteByTag(t.pad->ChessObj.get(), t.pad->getTagByInitXY(x, y))
                              .first;
      if (pc == 0) {
        EXPECT_EQ(piece, nullptr) << x << "," << y;
        continue;
      }
      ASSERT_NE(piece, nullptr) << "no object for piece " << pc << " at " << x << "," << y;
      ++onBoard;
      EXPECT_TRUE(piece->activeSelf());
      const bool red = pc < 16;
      EXPECT_EQ(piece->name.find(red ? "RedItem" : "BlackItem") != std::string::npos, true)
          << piece->name << " shows piece " << pc;
      const Vec3 at = piece->transform()->localPosition();
      const Vec3 want = t.PointObject(x, y)->transform()->localPosition();
      EXPECT_NEAR(at.x, want.x, 0.01f);
      EXPECT_NEAR(at.y, want.y, 0.01f);
    }
  }
  int active = 0;
  for (int i = 0; i < t.pad->ChessObj->childCount(); ++i) {
    GameObject* piece = t.pad->ChessObj->child(i);
    const int tag = piece->GetComponent<Tag>()->Mytag;
    if (piece->activeSelf()) {
      ++active;
      EXPECT_GE(tag, 10303) << piece->name;
    } else {
      EXPECT_LT(tag, 500) << piece->name;
    }
  }
  EXPECT_EQ(active, onBoard);
}

TEST_F(BoardTest, TwoPlayersGetTheOpeningUnturnedWithNobodyComputer) {
  StartTable(kDouble);
  EXPECT_FALSE(GamePad::m_ptagChess.bFlipped);
  EXPECT_TRUE(pad->m_bIsTwoSide);
  EXPECT_EQ(Dll().getsdPlayer(), 0);
  EXPECT_FALSE(defineData->m_tagOfflineSetting.m_bIsAI[0]);
  EXPECT_FALSE(defineData->m_tagOfflineSetting.m_bIsAI[1]);
  ExpectBoardMatchesEngine(*this);
  // Red's general at the bottom centre, Black's at the top.
  EXPECT_EQ(PieceOn("e1")->name, "Image_RedItem_Shuai1");
  EXPECT_GT(PointObject(7, 3)->transform()->localPosition().y,
            PointObject(7, 12)->transform()->localPosition().y);
  // The markers start hidden.
  EXPECT_FALSE(pad->mMoveItemBeginPos_People->activeSelf());
  EXPECT_FALSE(pad->mMoveItemEndPos_People->activeSelf());

  // Restarting keeps two players and the unturned board.
  pad->Restart();
  app.RunFor(0.5);
  EXPECT_TRUE(pad->m_bIsTwoSide);
  EXPECT_FALSE(GamePad::m_ptagChess.bFlipped);
  EXPECT_FALSE(defineData->m_tagOfflineSetting.m_bIsAI[0]);
  ExpectBoardMatchesEngine(*this);
}

// A board point the scene lacks is a square no tap could reach: the set-up says which one and
// where it looked, once, and the other points still play.
TEST_F(BoardTest, AMissingBoardPointIsLoggedAtTheSetUp) {
  BuildTable(kDouble);
  plat::Destroy(PointObject(3, 3));
  app.Frame();
  plat::ScopedLogCapture log;
  pad->StartGame();
  app.RunFor(0.5);
  int lines = 0;
  for (const auto& line : log.Lines())
    lines += line.text.find("'ImagePos_3_3'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.Contains("SCENE: no active object 'ImagePos_3_3'"));
  TapMove("h3e3");
  app.RunFor(0.5);
  EXPECT_EQ(Dll().ucpcSquares(Sq("e3")), 13) << "the red cannon moved";
}

TEST_F(BoardTest, PlayerWithBlackGetsATurnedBoardAndTheComputerOpens) {
  DefineData::mColor = 0;  // the level menu's colour: Black
  BuildTable(kAI);
  pad->StartGame();
  EXPECT_EQ(Dll().GET_m_nHistory(), 1) << "the AI mode waits for its level menu";
  pad->InitChessPadByFEN(kAI);  // the level menu's start button
  EXPECT_TRUE(GamePad::m_ptagChess.bFlipped);
  EXPECT_EQ(pad->m_nMyColor, 1);
  EXPECT_TRUE(pad->mIsCurComputerFirst);
  EXPECT_TRUE(defineData->m_tagOfflineSetting.m_bIsAI[0]);
  EXPECT_FALSE(defineData->m_tagOfflineSetting.m_bIsAI[1]);
  EXPECT_TRUE(pad->m_bIsAiResponseMove()) << "the computer opens at once";
  // (The engine is not looked at while it searches.) The player's black pieces are at the
  // bottom and look black; Red's general is at the top.
  EXPECT_EQ(PieceOn("e10")->name, "Image_BlackItem_Shuai1");
  EXPECT_EQ(PointOf(Sq("e10")), std::make_pair(7, 12));
  EXPECT_EQ(PointOf(Sq("e1")), std::make_pair(7, 3));

  ASSERT_TRUE(WaitForPlayer());
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  EXPECT_EQ(Dll().getsdPlayer(), 1);
  const int mv = GamePad::m_ptagChess.mvLast;
  // The computer's piece came from the top half of the screen.
  EXPECT_LE(PointOf(mv & 255).second, 7);
  ExpectBoardMatchesEngine(*this);
}

TEST_F(BoardTest, RankedColourDrawDecidesTheSides) {
  // Whatever the draw, the sides and the board agree with it; both colours come up.
  bool seen[2] = {false, false};
  StartTable(kRank);
  for (int game = 0; game < 40 && !(seen[0] && seen[1]); ++game) {
    if (game > 0) {
      ASSERT_TRUE(WaitForPlayer());
      pad->Restart();
    }
    const bool playerRed = pad->m_nMyColor == 0;
    seen[pad->m_nMyColor] = true;
    EXPECT_EQ(GamePad::m_ptagChess.bFlipped, !playerRed);
    EXPECT_EQ(defineData->m_tagOfflineSetting.m_bIsAI[0], !playerRed);
    EXPECT_EQ(defineData->m_tagOfflineSetting.m_bIsAI[1], playerRed);
    EXPECT_EQ(pad->m_bIsAiResponseMove(), !playerRed) << "the computer with Red opens";
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(BoardTest, PuzzleWithBlackToMoveIsDrawnUnturned) {
  BuildTable(kPuzzle);
  json->m_tagChaView = std::make_unique<JsonManager::ChallengeList>();
  json->m_tagChaView->push_back({7, "4k4/9/9/9/9/9/9/9/9/3RK4", "", false, 0});
  json->m_tagChaView->push_back({8, "3k5/4r4/9/9/9/9/9/9/9/4K4 b", "", false, 0});
  DefineData::LEVELNUM = 8;
  pad->StartGame();
  app.Frame();
  EXPECT_FALSE(GamePad::m_ptagChess.bFlipped);
  EXPECT_EQ(Dll().getsdPlayer(), 1);
  EXPECT_EQ(Dll().GET_m_nHistory(), 1);
  EXPECT_FALSE(defineData->m_tagOfflineSetting.m_bIsAI[0]);
  EXPECT_TRUE(defineData->m_tagOfflineSetting.m_bIsAI[1]);
  EXPECT_FALSE(pad->m_bIsAiResponseMove()) << "a puzzle never starts the computer";
  ExpectBoardMatchesEngine(*this);
  EXPECT_EQ(PieceOn("e9")->name, "Image_BlackItem_Ju1");
}

TEST_F(BoardTest, PieceTypeMapExchangesCodesOnATurnedBoard) {
  BuildTable(kDouble);
  pad->InitAddChessTypeItem(true);
  ASSERT_EQ(pad->m_mChessItemMap.size(), 14u);
  EXPECT_EQ(pad->m_mChessItemMap[1].typeName, "Image_BlackItem_Ju");
  EXPECT_EQ(pad->m_mChessItemMap[1].typeId, 20);
  EXPECT_EQ(pad->m_mChessItemMap[14].typeName, "Image_RedItem_Bin");
  EXPECT_EQ(pad->m_mChessItemMap[14].typeCount, 5);
  EXPECT_EQ(pad->getChessTypeItemByTypeId(8).typeName, "Image_RedItem_Shuai");
  EXPECT_EQ(pad->getChessTypeItemByTypeId(99).typeCount, 0);
  pad->m_mChessItemMap.clear();
  pad->InitAddChessTypeItem(false);
  EXPECT_EQ(pad->m_mChessItemMap[1].typeId, 12);
  EXPECT_EQ(pad->m_mChessItemMap[12].typeId, 16);
  EXPECT_EQ(pad->getTagByInitXY(3, 3), 10303);
  EXPECT_EQ(pad->getTagByInitXY(11, 12), 11112);
  EXPECT_EQ(pad->getPostionByInitXY(0, 0), (Vec3{0, 0, 0})) << "no such point object";
}

TEST_F(BoardTest, SelectionShowsExactlyTheLegalTargets) {
  StartTable(kDouble);
  // The red horse on b1 has two targets: a3 and c3.
  TapSquare("b1");
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, Sq("b1"));
  EXPECT_EQ(pad->mSelectItem.get(), PieceOn("b1"));
  EXPECT_EQ(ShownMarkers(), 2);
  EXPECT_TRUE(MarkerShown(PointOf(Sq("a3")).first, PointOf(Sq("a3")).second));
  EXPECT_TRUE(MarkerShown(PointOf(Sq("c3")).first, PointOf(Sq("c3")).second));
  // Drawn above the others and lifted.
  GameObject* horse = PieceOn("b1");
  EXPECT_EQ(horse->transform()->GetSiblingIndex(), pad->ChessObj->childCount() - 1);
  app.RunFor(0.3);
  EXPECT_NEAR(horse->transform()->GetChild(1)->localPosition().y, 20, 0.01f);
  EXPECT_NEAR(horse->transform()->GetChild(0)->localPosition().x, 10, 0.01f);

  // Another red piece: the old markers go, the new ones come (the cannon on h3 has 12).
  TapSquare("h3");
  EXPECT_EQ(ShownMarkers(), 12);
  EXPECT_FALSE(MarkerShown(PointOf(Sq("a3")).first, PointOf(Sq("a3")).second));
  app.RunFor(0.3);
  EXPECT_NEAR(horse->transform()->GetChild(1)->localPosition().y, 0, 0.01f) << "lowered";

  // A second tap on the selected piece puts it down: nothing selected, no target shown.
  GameObject* cannon = PieceOn("h3");
  const Vec3 home = cannon->transform()->localPosition();
  TapSquare("h3");
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, 0);
  EXPECT_EQ(pad->mSelectItem.get(), nullptr);
  EXPECT_EQ(ShownMarkers(), 0);
  EXPECT_FALSE(pad->IsRefusalShaking()) << "putting a piece down is no refused move";
  app.RunFor(0.3);
  EXPECT_NEAR(cannon->transform()->GetChild(1)->localPosition().y, 0, 0.01f) << "lowered";
  EXPECT_EQ(Dll().GET_m_nHistory(), 1);
  // A third tap lifts it again. A tap on an empty point it cannot reach keeps it selected (it
  // shakes); tapped again while it shakes, it goes down on its own point.
  TapSquare("h3");
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, Sq("h3"));
  EXPECT_EQ(ShownMarkers(), 12);
  TapSquare("g5");
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, Sq("h3"));
  EXPECT_TRUE(pad->IsRefusalShaking());
  TapSquare("h3");
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, 0);
  EXPECT_FALSE(pad->IsRefusalShaking());
  EXPECT_EQ(cannon->transform()->localPosition(), home);
  EXPECT_EQ(Dll().GET_m_nHistory(), 1);
}

TEST_F(BoardTest, OpponentPieceWithNothingSelectedDoesNothing) {
  StartTable(kDouble);
  TapSquare("h8");
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, 0);
  EXPECT_EQ(ShownMarkers(), 0);
  TapSquare("e5");  // empty
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, 0);
}

// A dialog's shade over the board takes the tap; the point under it does not answer.
TEST_F(BoardTest, TapOnADialogOverTheBoardDoesNotReachIt) {
  StartTable(kDouble);
  GameObject* dialog = GameObject::Create("Tips(Clone)", GameObject::Find("Canvas"));
  GameObject* shade = GameObject::Create("Shade", dialog);
  shade->transform()->SetSizeDelta({2000, 2000});
  shade->AddComponent<plat::Image>()->color = plat::Color{0, 0, 0, 0.5f};
  app.Frame();
  TapSquare("h3");
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, 0) << "the tap went through the dialog";
  TapMove("h3e3");
  EXPECT_EQ(Dll().GET_m_nHistory(), 1);

  plat::Destroy(dialog);
  app.Frame();
  TapSquare("h3");
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, Sq("h3")) << "with the dialog gone the board answers";
}

}  // namespace
}  // namespace gp_test
