// A tap on a dialog, a panel or a button of the table is theirs alone: the board under it hears
// nothing. The taps here are quick clicks, press and release in one frame as a real mouse gives
// them, so the click closes its dialog before the board's turn in that frame comes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/json_manager.h"
#include "menus/setting.h"
#include "menus/shop_scipts.h"
#include "table/ai_game_menu.h"
#include "table/win_or_loss.h"
#include "tests/table_common/table_fixture.h"

namespace {

using plat::GameObject;
using table_test::Dll;
using table_test::Sq;

constexpr int kAI = 1, kPuzzle = 3, kRank = 5;

class DialogTapsTest : public table_test::GameSceneTest {
 public:
  void SetUp() override {
    GameSceneTest::SetUp();
    // The shop and the settings page the table opens by template name, as the program has them.
    menus::RegisterShopTemplates();
    menus::RegisterSettingTemplates();
    plat::PlayerPrefs::SetInt("AILevel", 1);  // quick answers
  }

  // Press and release at the centre of an active object, both in one frame.
  void Click(GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->activeInHierarchy()) << go->name << " is hidden";
    plat::InputEvent e;
    e.position = go->transform()->ScreenRect().Center();
    e.type = plat::InputEvent::Type::PointerDown;
    app.PushEvent(e);
    e.type = plat::InputEvent::Type::PointerUp;
    app.PushEvent(e);
    app.Frame();
  }
  void Click(const std::string& name) {
    GameObject* go = Find(name);
    ASSERT_NE(go, nullptr) << name;
    Click(go);
  }

  // What a tap on the board would change: the selection, the lifted piece, a refusal's shake,
  // a move.
  struct Board {
    int selected;
    GameObject* lifted;
    int history;
  };
  Board Now() const {
    return {GamePad::m_ptagChess.sqSelected, pad->mSelectItem.get(), Dll().GET_m_nHistory()};
  }
  void ExpectUntouched(const Board& before) {
    EXPECT_EQ(GamePad::m_ptagChess.sqSelected, before.selected) << "the selection changed";
    EXPECT_EQ(pad->mSelectItem.get(), before.lifted) << "another piece was lifted";
    EXPECT_FALSE(pad->IsRefusalShaking()) << "the board took the tap as a refused move";
    EXPECT_EQ(Dll().GET_m_nHistory(), before.history) << "a move was made";
  }
  void ExpectNothingSelected() {
    EXPECT_EQ(GamePad::m_ptagChess.sqSelected, 0) << "a piece was selected";
    EXPECT_EQ(pad->mSelectItem.get(), nullptr) << "a piece was lifted";
  }

  // A game against the computer, the player with Red: a first move answered (so that leaving
  // asks first), then the cannon on h3 lifted.
  void CannonSelected() {
    Open(kAI);
    AIGameMenu* menu = ui->AILevelPanel->GetComponentInChildren<AIGameMenu>();
    ASSERT_NE(menu, nullptr);
    Tap(menu->FIRST_Toggle->transform()->Find("Toggle1")->gameObject());
    Tap(menu->OnClickStart.get());
    app.RunFor(0.5);
    TapMove("i1", "i2");
    ASSERT_TRUE(WaitForPlayer());
    TapSquare("h3");
    app.RunFor(0.3);
    ASSERT_EQ(GamePad::m_ptagChess.sqSelected, Sq("h3"));
  }
};

TEST_F(DialogTapsTest, StartOfTheLevelMenuLiftsNoPiece) {
  Open(kAI);
  AIGameMenu* menu = ui->AILevelPanel->GetComponentInChildren<AIGameMenu>();
  ASSERT_NE(menu, nullptr);
  Click(menu->OnClickStart.get());
  ASSERT_FALSE(ui->AILevelPanel->activeInHierarchy()) << "the game started";
  app.RunFor(0.5);
  ExpectNothingSelected();
}

// Each dialog and panel the table opens over a selected piece, closed (or used) by a quick click
// on a control that lies over the board.
TEST_F(DialogTapsTest, DialogsOverASelectedPieceKeepTheirTaps) {
  struct Case {
    const char* opener;   // what the player taps to open it
    const char* control;  // what closes or uses it
  };
  const Case cases[] = {
      {"restart", "BtnCancel"}, {"restart", "BtnColse"}, {"exit", "BtnCancel"},
      {"exit", "BtnColse"},     {"setting", "CloseBtn"}, {"Gold", "Toggle1 (1)"},
      {"Gold", "BtnColse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opener) + " then " + c.control);
    CannonSelected();
    Tap(c.opener);
    app.RunFor(0.3);
    const Board before = Now();
    Click(c.control);
    ExpectUntouched(before);
    app.RunFor(0.5);
    ExpectUntouched(before);
  }
}

TEST_F(DialogTapsTest, RestartConfirmedStartsWithNothingSelected) {
  CannonSelected();
  Tap("restart");
  Click("BtnSure");
  app.RunFor(0.5);
  ExpectNothingSelected();
  EXPECT_EQ(Dll().GET_m_nHistory(), 1) << "a new game";
}

TEST_F(DialogTapsTest, ResignQuestionCancelledKeepsTheBoardAsItWas) {
  Open(kRank, [] {
    DefineData::Ins()->RankBeginingGame = true;
    // The colour draw gives the player Red.
    for (uint64_t seed = 1;; ++seed) {
      plat::RandomSource probe(seed);
      if (probe.Range(0, 2) == 1) {
        GamePad::Ins()->_random.Seed(seed);
        break;
      }
    }
  });
  app.RunFor(0.5);
  ASSERT_EQ(pad->m_nMyColor, 0);
  TapSquare("h3");
  app.RunFor(0.3);
  ASSERT_EQ(GamePad::m_ptagChess.sqSelected, Sq("h3"));
  Tap("renshu");
  ASSERT_TRUE(ui->Tips_UI);
  const Board before = Now();
  Click("BtnCancel");
  EXPECT_FALSE(ui->Tips_UI);
  ExpectUntouched(before);
}

// The result panel's next puzzle: the click that sets the new board up is not its first tap.
TEST_F(DialogTapsTest, NextPuzzleFromTheResultPanelLiftsNoPiece) {
  const std::string mateInOne = "4k4/1R7/9/9/9/9/9/9/9/R2K5 w";  // a1a10
  DefineData::LEVELNUM = 1;
  DefineData::CanjuTextstr = "1";
  // The next puzzle is the full opening, so that a piece stands under most of the panel.
  const std::string opening = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
  Open(kPuzzle, [&] {
    auto list = std::make_unique<JsonManager::ChallengeList>();
    for (const std::string& fen : {mateInOne, opening}) {
      TagChallengeView puzzle;
      puzzle.id = static_cast<int>(list->size()) + 1;
      puzzle.m_Fen = fen;
      list->push_back(puzzle);
    }
    JsonManager::Ins()->m_tagChaView = std::move(list);
  });
  app.RunFor(0.5);
  TapSquare("a1");
  TapSquare("a10");
  ASSERT_TRUE(pad->GetGameover());
  WinOrLoss* panel = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    GameObject* go = Find("WinOrLoss(Clone)");
    panel = go ? go->GetComponent<WinOrLoss>() : nullptr;
    return panel != nullptr;
  }));
  app.RunFor(1);
  ASSERT_TRUE(panel->NextBtn->activeSelf());
  Click(panel->NextBtn.get());
  ASSERT_FALSE(pad->GetGameover()) << "the next puzzle is set up";
  app.RunFor(0.5);
  ExpectNothingSelected();
}

}  // namespace
