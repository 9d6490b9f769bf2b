// The board controller in the real game scene: the level menu starts it, taps land on the
// scene's own board points, and a whole game against the computer runs to its result panel.
#include <gtest/gtest.h>

#include <string>

#include "table/ai_game_menu.h"
#include "table/pool_manager.h"
#include "table/tag.h"
#include "table/win_or_loss.h"
#include "tests/table_common/table_fixture.h"

namespace {

using plat::GameObject;

using table_test::Dll;

class GameSceneBoardTest : public table_test::GameSceneTest {
 public:
  GameObject* Child(GameObject* parent, const std::string& name) {
    plat::Transform* t = parent ? parent->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  // The level menu: a colour ("Toggle1" red, "Toggle2" black), then start.
  void StartFromLevelMenu(const char* colour) {
    AIGameMenu* menu = GamePadUI::Ins()->AILevelPanel->GetComponentInChildren<AIGameMenu>();
    ASSERT_NE(menu, nullptr);
    Tap(Child(menu->FIRST_Toggle.get(), colour));
    Tap(menu->OnClickStart.get());
    app.RunFor(0.5);
  }
};

TEST_F(GameSceneBoardTest, BlackFromTheLevelMenuTurnsTheBoardAndTheComputerOpens) {
  Open(1);
  EXPECT_EQ(Dll().GET_m_nHistory(), 1) << "the board waits for the level menu";
  // Taps on the board are not taken while the menu shows.
  EXPECT_TRUE(GamePadUI::Ins()->AILevelPanel->activeInHierarchy());
  StartFromLevelMenu("Toggle2");
  EXPECT_FALSE(GamePadUI::Ins()->AILevelPanel->activeInHierarchy());
  EXPECT_TRUE(GamePad::m_ptagChess.bFlipped);
  EXPECT_EQ(pad->m_nMyColor, 1);
  ASSERT_TRUE(WaitUntil([this] { return Idle(); }));
  EXPECT_EQ(Dll().GET_m_nHistory(), 2);
  EXPECT_EQ(Dll().getsdPlayer(), 1);
  // Every piece on the board stands on its point in the scene and shows its own colour; the
  // player's black general is at the bottom.
  int onBoard = 0;
  for (int x = 3; x <= 11; ++x) {
    for (int y = 3; y <= 12; ++y) {
      const int pc = Dll().ucpcSquares(pad->SquareOfPoint(x, y));
      GameObject* piece =
          PoolManager::Ins()->getSpriteByTag(pad->ChessObj.get(), pad->getTagByInitXY(x, y)).first;
      ASSERT_EQ(piece != nullptr, pc != 0) << x << "," << y;
      if (!piece) continue;
      ++onBoard;
      EXPECT_EQ(piece->CompareTag(pc < 16 ? "red" : "black"), true) << piece->name;
      const plat::Vec3 at = piece->transform()->position();
      const plat::Vec3 want =
          GameObject::Find("ImagePos_" + std::to_string(x) + "_" + std::to_string(y))
              ->transform()
              ->position();
      EXPECT_NEAR(at.x, want.x, 0.5f) << piece->name;
      EXPECT_NEAR(at.y, want.y, 0.5f) << piece->name;
    }
  }
  EXPECT_GE(onBoard, 31) << "at most the one piece its opening move took";
  int x, y;
  pad->PointOfSquare(xq::COORD_XY(7, 3), x, y);  // Black's general, e10
  EXPECT_EQ(y, 12);
  // The player answers through the scene's own points.
  TapMove(xq::MOVE(xq::COORD_XY(10, 5), xq::COORD_XY(7, 5)));  // h8e8, the cannon to the centre
  EXPECT_EQ(Dll().GET_m_nHistory(), 3);
}

TEST_F(GameSceneBoardTest, WholeGameAgainstTheComputerToMateAndTheBookedResult) {
  plat::PlayerPrefs::SetInt("AILevel", 1);
  Open(1);
  StartFromLevelMenu("Toggle1");
  plat::PlayerPrefs::SetInt("AILevel", 1);  // the weakest opponent, whatever the menu chose
  const int winsBefore = DefineData::GetPlayerBattleAIWin;
  plat::ScopedLogCapture log;
  for (int move = 0; move < 200 && !GamePad::m_ptagChess.bGameOver; ++move) {
    ASSERT_TRUE(WaitUntil([this] { return Idle() || GamePad::m_ptagChess.bGameOver; }));
    if (GamePad::m_ptagChess.bGameOver) break;
    // The player's move: a deeper search, made while the table is idle.
    Dll().SetPositionStruct(4);
    Dll().SearchMain();
    const int history = Dll().GET_m_nHistory();
    TapMove(Dll().GetResult());
    ASSERT_EQ(Dll().GET_m_nHistory(), history + 1);
  }
  ASSERT_TRUE(GamePad::m_ptagChess.bGameOver);
  ASSERT_TRUE(log.Contains("结果:红方将死黑方，红方胜"))
      << "the game did not end in the player's mate";
  EXPECT_EQ(DefineData::whoWin, 4);
  EXPECT_GT(DefineData::Battleround, 0);
  // The mate animation, the win, then the older result panel with the win booked.
  ASSERT_TRUE(WaitUntil(
      [] { return GamePadUI::Ins()->GetComponentInChildren<WinOrLoss>() != nullptr; }, 30));
  app.RunFor(1);
  EXPECT_EQ(DefineData::GetPlayerBattleAIWin, winsBefore + 1);
}

}  // namespace
