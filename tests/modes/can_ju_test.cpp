// The puzzle panel in the real menu scene, with the shipped puzzle table: which levels a player
// sees open, solved and locked for a given progress, the page buttons, the level panel's reward
// texts, and a puzzle won at the table showing up on the next visit.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/notation.h"
#include "modes/can_ju.h"
#include "platform/scene/ui_controls.h"
#include "table/game_pad_ui.h"
#include "table/table_ui_common.h"
#include "tests/menus/menu_fixture.h"

namespace modes_test {
namespace {

using plat::GameObject;

constexpr const char* kOpen = "UI/canju/level_open";
constexpr const char* kSolved = "UI/canju/level_solved";
constexpr const char* kLocked = "UI/canju/level_locked";

class CanJuPanelTest : public menu_test::MainMenuTest {
 public:
  // Puzzles 1..count solved, as the result panel stores them.
  static void Solve(int count) {
    for (int row = 0; row < count; ++row)
      plat::PlayerPrefs::SetInt("CanJuLevelValue" + std::to_string(row), 2);
  }

  // The menu, then the puzzle button as a player taps it.
  void OpenPanel() {
    Open(999);
    TapPath("HomePanel/PageView/Viewport/Content/BattlePage/CanjuBtn");
    Wait(0.1);
    canju = AtPath("SecondPanel/CanJuPanel")->GetComponent<CanJu>();
    ASSERT_NE(canju, nullptr);
    ASSERT_TRUE(canju->gameObject()->activeInHierarchy());
  }

  std::string State(int button) {
    return canju->LevelButton(button)->child(1)->GetComponent<plat::Image>()->sprite;
  }
  std::string Caption(int button) {
    return canju->LevelButton(button)->child(2)->GetComponent<plat::Text>()->text;
  }
  // The button's plate lies inside the scroll view's viewport on the screen.
  bool InView(int button) {
    const plat::Rect view = canju->viewport->ScreenRect();
    const plat::Rect plate = canju->LevelButton(button)->child(0)->transform()->ScreenRect();
    return plate.x >= view.x && plate.y >= view.y && plate.x + plate.w <= view.x + view.w &&
           plate.y + plate.h <= view.y + view.h;
  }
  GameObject* LevelPanel() { return canju->ObjGoPanel.get(); }
  std::string PanelText(const char* name) {
    GameObject* panel = LevelPanel();
    plat::Transform* t = panel ? panel->transform()->FindRecursive(name) : nullptr;
    return t ? t->gameObject()->GetComponent<plat::Text>()->text : "<none>";
  }
  GameObject* PanelButton(const char* name) {
    return LevelPanel()->transform()->FindRecursive(name)->gameObject();
  }

  // Frames until cond holds, the clock moving on; false after `limit` wall seconds.
  bool WaitUntil(const std::function<bool()>& cond, double limit = 60) {
    const auto start = std::chrono::steady_clock::now();
    while (!cond()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(limit))
        return false;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      app.Frame();
    }
    return true;
  }

  CanJu* canju = nullptr;
};

TEST_F(CanJuPanelTest, NothingSolvedShowsPageOneWithOnlyPuzzleOneOpen) {
  OpenPanel();
  EXPECT_EQ(DefineData::FIGHTINGSCENENUM, table_ui::kModeCanJu);
  EXPECT_EQ(canju->PageNum, 1);
  EXPECT_EQ(canju->m_pChaView, JsonManager::Ins()->GetTagChangeView()) << "shared, not copied";
  EXPECT_EQ(plat::PlayerPrefs::GetInt("AILevel", -1), 2) << "the puzzle depth for the computer";
  EXPECT_EQ(State(1), kOpen);
  EXPECT_EQ(Caption(1), "<color='#964628'>第1关</color>");
  EXPECT_TRUE(InView(1));
  EXPECT_EQ(canju->WitchLevelObj.get(), canju->LevelButton(1));
  for (int i = 2; i <= 110; ++i) EXPECT_EQ(State(i), kLocked) << "puzzle " << i;
  EXPECT_EQ(Caption(110), "<color='#964628'>第110关</color>");
  EXPECT_EQ(canju->LevelButton(1)->child(0)->GetComponent<plat::Image>()->sprite,
            "UI/canju/yuanpan");

  // A locked puzzle does not open; the open one does.
  Tap(canju->LevelButton(2));
  EXPECT_EQ(LevelPanel(), nullptr);
  Tap(canju->LevelButton(1));
  EXPECT_NE(LevelPanel(), nullptr);
  EXPECT_TRUE(Logged("点击了第1关"));
}

TEST_F(CanJuPanelTest, HundredFifteenSolvedShowsPuzzle116OnPageTwoInView) {
  Solve(115);
  OpenPanel();
  EXPECT_EQ(canju->PageNum, 2);
  EXPECT_EQ(canju->GetConetItem(), 115);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(State(i), kSolved) << "puzzle " << 110 + i;
  EXPECT_EQ(State(6), kOpen);
  EXPECT_EQ(Caption(6), "<color='#964628'>第116关</color>");
  EXPECT_EQ(State(7), kLocked);
  EXPECT_EQ(canju->WitchLevelObj.get(), canju->LevelButton(6));
  EXPECT_TRUE(InView(6));
  Shot("canju_page2");
  EXPECT_TRUE(Shown("SecondPanel/CanJuPanel/PageBar/BtnPageOn"));
  EXPECT_TRUE(Shown("SecondPanel/CanJuPanel/PageBar/BtnPageDn"));
}

// The current puzzle far up a page: the panel scrolls it to the middle of the view, from the
// top button too.
TEST_F(CanJuPanelTest, CurrentPuzzleHighOnThePageIsScrolledIntoView) {
  Solve(104);
  OpenPanel();
  EXPECT_EQ(State(105), kOpen);
  EXPECT_TRUE(InView(105)) << "the first showing too";
  EXPECT_FALSE(InView(1)) << "the foot of the page is out of view";
  Tap(Find("PageTop"));
  EXPECT_FLOAT_EQ(canju->scrollRect->verticalNormalizedPosition(), 1);
  Tap(Find("PageDown"));
  EXPECT_FLOAT_EQ(canju->scrollRect->verticalNormalizedPosition(), 0);
  EXPECT_TRUE(InView(1));
  EXPECT_FALSE(InView(105));
  Tap(Find("PageGoitem"));
  Wait(0.1);
  EXPECT_TRUE(InView(105));
}

TEST_F(CanJuPanelTest, PageButtonsStopAtBothEnds) {
  OpenPanel();
  GameObject* prev = canju->BtnPageOn.get();
  GameObject* next = canju->BtnPageDn.get();
  EXPECT_FALSE(prev->activeSelf());
  EXPECT_TRUE(next->activeSelf());
  canju->PageOnFun();  // previous on page 1 keeps it
  EXPECT_EQ(canju->PageNum, 1);
  EXPECT_EQ(Caption(1), "<color='#964628'>第1关</color>");
  for (int page = 2; page <= 5; ++page) {
    Tap(next);
    EXPECT_EQ(canju->PageNum, page);
    EXPECT_EQ(Caption(1),
              "<color='#964628'>第" + std::to_string((page - 1) * 110 + 1) + "关</color>");
    EXPECT_FLOAT_EQ(canju->scrollRect->verticalNormalizedPosition(), 0);
    EXPECT_TRUE(prev->activeSelf());
  }
  EXPECT_FALSE(next->activeSelf());
  EXPECT_EQ(Caption(110), "<color='#964628'>第550关</color>");
  EXPECT_EQ(State(1), kLocked);
  canju->PageDnFun();  // next on page 5 keeps it
  EXPECT_EQ(canju->PageNum, 5);
  Tap(prev);
  EXPECT_EQ(canju->PageNum, 4);
  EXPECT_TRUE(next->activeSelf());
}

// The reward row says what the first solution pays, or that it is taken; both ways out close it.
TEST_F(CanJuPanelTest, LevelPanelShowsTheRewardOrThatItIsTaken) {
  Solve(3);
  OpenPanel();
  struct Case {
    int button;
    const char* reward[3];  // gold, undo, hint
    const char* close;
  };
  const Case cases[] = {
      {2, {"已领取", "已领取", "已领取"}, "ButtonColse"},
      {4, {"X10", "X1", "X1"}, "ButtonPass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Tap(canju->LevelButton(c.button));
    ASSERT_NE(LevelPanel(), nullptr);
    EXPECT_EQ(DefineData::CanjuTextstr, std::to_string(c.button));
    EXPECT_EQ(PanelText("TileLevel"), "第" + std::to_string(c.button) + "关");
    EXPECT_EQ(PanelText("goldnum"), c.reward[0]);
    EXPECT_EQ(PanelText("huiqinum"), c.reward[1]);
    EXPECT_EQ(PanelText("tishinum"), c.reward[2]);
    Tap(PanelButton(c.close));
    Wait(0.05);
    EXPECT_EQ(LevelPanel(), nullptr);
    EXPECT_EQ(AtPath("SecondPanel/CanJuPanel")->transform()->Find("LevelPanel(Clone)"), nullptr);
  }
}

// The back key with a level panel open goes home; the next visit starts without it.
TEST_F(CanJuPanelTest, LevelPanelLeftByTheBackKeyIsGoneOnTheNextVisit) {
  OpenPanel();
  Tap(canju->LevelButton(1));
  ASSERT_NE(LevelPanel(), nullptr);
  Key(plat::Key::Escape);
  EXPECT_TRUE(Shown("HomePanel"));
  TapPath("HomePanel/PageView/Viewport/Content/BattlePage/CanjuBtn");
  Wait(0.1);
  EXPECT_TRUE(canju->gameObject()->activeInHierarchy());
  EXPECT_EQ(LevelPanel(), nullptr);
  EXPECT_EQ(canju->transform()->Find("LevelPanel(Clone)"), nullptr);
}

// Puzzle 7 chosen on the panel, won on the board, and the panel's next showing: 7 solved, 8 open.
TEST_F(CanJuPanelTest, PuzzleWonAtTheTableOpensTheNextOne) {
  Solve(6);
  OpenPanel();
  ASSERT_EQ(State(7), kOpen);
  Tap(canju->LevelButton(7));
  Tap(PanelButton("ButtonSure"));
  EXPECT_EQ(DefineData::LEVELNUM, 7);
  // A mate in one in place of the shipped puzzle 7: the rook to the back rank.
  (*JsonManager::Ins()->GetTagChangeView())[6].m_Fen = "4k4/R8/9/9/9/9/9/9/9/1R1K5 w";
  ASSERT_TRUE(WaitUntil([this] { return SceneName() == kGameSceneName && GamePad::Ins(); }));
  GamePad* pad = GamePad::Ins();
  ASSERT_TRUE(WaitUntil([pad] { return !pad->m_bIsAIPlaying() && !pad->m_bIsAiResponseMove(); }));
  EXPECT_EQ(GamePadUI::Ins()->Titlesstr->text, "第7关");
  for (const char* square : {"b1", "b10"}) {
    int x, y;
    pad->PointOfSquare(xq::notation::TextToSquare(square), x, y);
    Tap(Find("ImagePos_" + std::to_string(x) + "_" + std::to_string(y)));
  }
  ASSERT_TRUE(WaitUntil([] { return plat::PlayerPrefs::GetInt("CanJuLevelValue6", 0) == 2; }));

  Open(table_ui::kModeCanJu);  // back at the menu from the puzzle
  Wait(0.1);
  canju = AtPath("SecondPanel/CanJuPanel")->GetComponent<CanJu>();
  ASSERT_TRUE(canju->gameObject()->activeInHierarchy());
  EXPECT_EQ(State(6), kSolved);
  EXPECT_EQ(State(7), kSolved);
  EXPECT_EQ(State(8), kOpen);
  EXPECT_EQ(State(9), kLocked);
}

}  // namespace
}  // namespace modes_test
