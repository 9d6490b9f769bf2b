// The bottom menu (undo, hint, restart, settings, exit), the tip toast, the back button and the
// AI level menu, tapped as a player would.
#include <gtest/gtest.h>

#include <memory>

#include "bridges/activity.h"
#include "data/json_manager.h"
#include "platform/scene/ui_graphics.h"
#include "platform/services/system.h"
#include "table/tips.h"
#include "table_ui_fixture.h"

namespace {

using plat::GameObject;
using ui_test::TableUiTest;
using Mode = FIGHT_SCENE_MODE;

constexpr int kAI = static_cast<int>(Mode::FIGHT_MODE_DuiYiAI);
constexpr int kDouble = static_cast<int>(Mode::FIGHT_MODE_DuiYiDouble);
constexpr int kCanJu = static_cast<int>(Mode::FIGHT_MODE_CanJu);

class MenuTest : public TableUiTest {
 public:
  // Two moves of a two-player game: the red cannon to the centre, the black horse out.
  void PlayTwoMoves() {
    ASSERT_TRUE(WaitIdle());
    TapMove("h3", "e3");
    ASSERT_TRUE(WaitIdle());
    TapMove("h10", "g8");
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(pad->HistoryCount(), 3);
  }
  // The settings panel comes with the menus, above the table: here the settings button opens
  // a stand-in at the same path, a full-screen shade as the real panel has.
  static void RegisterSettingStandIn() {
    plat::Templates::Register("prefabs/Setting/Setting", [](GameObject* root) {
      root->transform()->StretchToParent();
      GameObject* shade = GameObject::Create("Shade", root);
      shade->transform()->StretchToParent();
      shade->AddComponent<plat::Image>()->color = plat::Color{0, 0, 0, 0.5f};
    });
  }
  std::string TipText() {
    GameObject* tip = Find("TipLife(Clone)");
    return tip ? tip->GetComponentInChildren<plat::Text>()->text : "<no tip>";
  }
};

TEST_F(MenuTest, UndoUsesAPropAndPassesTheTurnBack) {
  DefineData::GetPropHuiqi = 2;
  Open(kDouble);
  PlayTwoMoves();
  Tap("huiqi");
  EXPECT_TRUE(Logged("历史步数:3"));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(pad->HistoryCount(), 2) << "two players: one ply back";
  EXPECT_EQ(pad->SideToMove(), 1) << "Black is to move again";
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), 1);
  EXPECT_EQ(ui->HuiQi_num->text, "1");
}

TEST_F(MenuTest, UndoTwiceWithinTheDebounceTakesBackOnce) {
  DefineData::GetPropHuiqi = 5;
  Open(kDouble);
  PlayTwoMoves();
  TapMove("b3", "c3");
  ASSERT_TRUE(WaitIdle());
  TapMove("b8", "c8");
  ASSERT_TRUE(WaitIdle());
  const int before = pad->HistoryCount();
  Tap("huiqi");
  ASSERT_TRUE(WaitIdle());  // the two undo steps take 0.4 s; the debounce lasts 1.2 s
  Tap("huiqi");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(pad->HistoryCount(), before - 1) << "the second press fell inside the 1.2 s";
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), 4);
  Wait(1.3);
  Tap("huiqi");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(pad->HistoryCount(), before - 2) << "after the debounce the button answers again";
}

TEST_F(MenuTest, UndoWithoutPropsTakesBackOnlyAfterACompletedVideo) {
  auto owned = std::make_unique<SDK::ScriptedActivity>();
  SDK::ScriptedActivity* activity = owned.get();
  SDK::Activity::SetCurrent(std::move(owned));
  DefineData::GetPropHuiqi = 0;
  Open(kDouble);
  EXPECT_TRUE(ui->HuiQiVideo->activeSelf());
  EXPECT_FALSE(ui->HuiQi_num->gameObject()->activeSelf());
  PlayTwoMoves();

  Tap("huiqi");
  ASSERT_EQ(activity->calls().size(), 1u);
  EXPECT_EQ(activity->calls()[0].method, "showVideo");
  SDK::ScriptedActivity::Answer("OnVideoPlayFinish", "0");
  Wait(0.6);
  EXPECT_EQ(pad->HistoryCount(), 3) << "a video that did not complete gives nothing";

  Wait(1.0);  // past the debounce
  Tap("huiqi");
  SDK::ScriptedActivity::Answer("OnVideoPlayFinish", "1");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(pad->HistoryCount(), 2) << "a completed video takes the move back";
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), 0) << "and uses no prop";
}

TEST_F(MenuTest, UndoNeedsThreeHistoryEntries) {
  DefineData::GetPropHuiqi = 2;
  Open(kDouble);
  ASSERT_TRUE(WaitIdle());
  TapMove("h3", "e3");
  ASSERT_TRUE(WaitIdle());
  Tap("huiqi");
  Wait(0.6);
  EXPECT_EQ(pad->HistoryCount(), 2);
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), 2);
  EXPECT_EQ(Find("TipLife(Clone)"), nullptr) << "ignored without a word";
}

TEST_F(MenuTest, BusyTableAnswersWithOneTipAtATime) {
  Open(kAI);
  Tap("OnClickStart");
  ASSERT_TRUE(WaitIdle());
  TapMove("h3", "e3");
  // The player's move is being shown and the computer replies: restart must wait.
  ASSERT_TRUE(pad->m_bIsAIPlaying());
  Tap("restart");
  EXPECT_EQ(Find("Tips(Clone)"), nullptr);
  EXPECT_EQ(TipText(), "电脑正在思考，请稍候…");
  EXPECT_FALSE(ui->isDestroyTips);
  Tap("restart");
  EXPECT_EQ(plat::World::Current()->FindAllByName("TipLife(Clone)", false).size(), 1u)
      << "a second request while the tip shows makes no second tip";
  Wait(1.2);
  EXPECT_EQ(Find("TipLife(Clone)"), nullptr) << "the tip is gone after 1.1 s";
  EXPECT_TRUE(ui->isDestroyTips);
  ASSERT_TRUE(WaitIdle());
}

TEST_F(MenuTest, RestartAsksAndStartsOver) {
  Open(kDouble);
  PlayTwoMoves();
  Tap("restart");
  GameObject* dialog = Find("Tips(Clone)");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetComponent<Tips>()->Where, "Restart");
  EXPECT_EQ(dialog->GetComponent<Tips>()->Textstr->text, "确定要重新开始本局吗？");
  EXPECT_EQ(dialog->GetComponent<Tips>()->SureText->text, "确定");
  Tap("BtnSure");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Find("Tips(Clone)"), nullptr);
  EXPECT_EQ(pad->HistoryCount(), 1) << "a new game";
  EXPECT_EQ(ui_test::Dll().ucpcSquares(ui_test::Sq("h3")), 13) << "the red cannon is home";
}

TEST_F(MenuTest, HintUsesAHintPropInAPuzzle) {
  DefineData::GetPropTips = 1;
  DefineData::LEVELNUM = 1;
  Open(kCanJu, [] {
    auto list = std::make_unique<JsonManager::ChallengeList>();
    TagChallengeView puzzle;
    puzzle.id = 1;
    puzzle.m_Fen = "4k4/R8/1R7/9/9/9/9/9/9/3K5 w";
    list->push_back(puzzle);
    JsonManager::Ins()->m_tagChaView = std::move(list);
  });
  ASSERT_TRUE(WaitIdle());
  Tap("tips");
  EXPECT_TRUE(pad->m_bIsTiping()) << "the hint is being searched";
  EXPECT_EQ(static_cast<int>(DefineData::GetPropTips), 0);
  EXPECT_TRUE(ui->TipsQiVideo->activeSelf())
      << "the last hint used: the video mark takes its place";
  Tap("tips");
  EXPECT_EQ(TipText(), "电脑正在思考，请稍候…");
  ASSERT_TRUE(WaitUntil([this] { return pad->GetGameover(); })) << "the hint finds the mate";
}

// Right after the player's move, while it is still shown, a hint would play nothing: the
// button says to wait and keeps the prop.
TEST_F(MenuTest, HintPressedWhileAMoveIsShownKeepsTheProp) {
  DefineData::GetPropTips = 2;
  DefineData::LEVELNUM = 1;
  Open(kCanJu, [] {
    auto list = std::make_unique<JsonManager::ChallengeList>();
    TagChallengeView puzzle;
    puzzle.id = 1;
    puzzle.m_Fen = "3k5/9/9/9/9/9/9/9/R8/4K4 w";
    list->push_back(puzzle);
    JsonManager::Ins()->m_tagChaView = std::move(list);
  });
  ASSERT_TRUE(WaitIdle());
  TapMove("a2", "a3");
  ASSERT_TRUE(pad->m_bIsAIPlaying()) << "the move is being shown";
  Tap("tips");
  EXPECT_EQ(static_cast<int>(DefineData::GetPropTips), 2);
  EXPECT_EQ(TipText(), "电脑正在思考，请稍候…");
}

TEST_F(MenuTest, BackButtonAsksDuringTheGameAndDoesNothingAfter) {
  static bool menuLoaded;  // the registration outlives the test
  menuLoaded = false;
  plat::SceneManager::Register("Scenes/MenuScene", [](plat::Scene&) { menuLoaded = true; });
  Open(kDouble);
  PlayTwoMoves();
  Tap("BackBtn");
  GameObject* dialog = Find("Tips(Clone)");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetComponent<Tips>()->Textstr->text, "对局尚未结束，确定要退出吗？");
  Tap("BtnColse");
  Wait(0.1);
  EXPECT_EQ(Find("Tips(Clone)"), nullptr);

  pad->SetGameover(true);
  Tap("BackBtn");
  EXPECT_EQ(Find("Tips(Clone)"), nullptr) << "once the game is over the result panel leads home";
  Tap("exit");
  EXPECT_EQ(Find("Tips(Clone)"), nullptr) << "and the menu does nothing";

  pad->SetGameover(false);
  Tap("exit");
  Tap("BtnSure");
  EXPECT_FALSE(menuLoaded);
  Wait(0.3);
  EXPECT_GT(ui->ProGressImg->color.a, 0.2f) << "the table fades out";
  EXPECT_FALSE(menuLoaded);
  Wait(0.3);
  EXPECT_TRUE(menuLoaded) << "then the menu loads";
}

// The window's close button asks before a game in progress is lost; the back key (which the
// channel sends as a quit request) asks what the exit button asks, and pressed again cancels.
TEST_F(MenuTest, CloseButtonAndBackKeyAskDuringTheGame) {
  plat::ClearQuitRequest();
  Open(kDouble);
  PlayTwoMoves();
  plat::RequestQuit(plat::QuitReason::WindowClose);
  plat::RequestQuit(plat::QuitReason::WindowClose);  // pressed twice: one question
  Wait(0.1);
  EXPECT_FALSE(plat::IsQuitRequested());
  int questions = 0;
  for (int i = 0; i < ui->transform()->childCount(); ++i) {
    questions += ui->transform()->GetChild(i)->gameObject()->name == "Tips(Clone)";
  }
  ASSERT_EQ(questions, 1);
  Tap("BtnSure");
  EXPECT_TRUE(plat::IsQuitRequested()) << "the player said yes";
  plat::ClearQuitRequest();
  Wait(0.1);

  plat::RequestQuit(plat::QuitReason::BackKey);
  Wait(0.1);
  EXPECT_FALSE(plat::IsQuitRequested());
  GameObject* dialog = Find("Tips(Clone)");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetComponent<Tips>()->Textstr->text, "对局尚未结束，确定要退出吗？");
  plat::RequestQuit(plat::QuitReason::BackKey);
  Wait(0.1);
  EXPECT_EQ(Find("Tips(Clone)"), nullptr) << "the second press cancels the question";
  EXPECT_FALSE(plat::IsQuitRequested());

  pad->SetGameover(true);
  plat::RequestQuit(plat::QuitReason::WindowClose);
  EXPECT_TRUE(plat::IsQuitRequested()) << "nothing is lost once the game is over";
  plat::ClearQuitRequest();
}

TEST_F(MenuTest, SettingsOpensItsPanel) {
  RegisterSettingStandIn();
  Open(kDouble);
  Tap("setting");
  GameObject* panel = Find("Setting");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform()->parent(), ui->transform());
}

// A dialog or panel over the board takes the taps meant for it: nothing under it is selected.
TEST_F(MenuTest, DialogsAndPanelsKeepTapsOffTheBoard) {
  RegisterSettingStandIn();
  Open(kDouble);
  PlayTwoMoves();  // so that the back button asks
  auto nothingSelected = [] { return GamePad::m_ptagChess.sqSelected == 0; };

  Tap("BackBtn");  // the quit dialog; its cancel button lies over a red pawn
  Tap("BtnCancel");
  EXPECT_TRUE(nothingSelected()) << "the cancel tap went through to the board";

  Tap("setting");
  GameObject* panel = Find("Setting");
  ASSERT_NE(panel, nullptr);
  TapSquare("e4");  // a red pawn under the settings panel's shade
  EXPECT_TRUE(nothingSelected()) << "a piece was taken up under the settings panel";
  plat::Destroy(panel);
  Wait(0.1);

  TapSquare("e4");
  EXPECT_FALSE(nothingSelected()) << "with the panel gone the board answers again";
}

// ---- the AI level menu ----

// Where nothing would be lost, the back button and the back key lead home at once: over the level
// menu (even when the engine still holds the last game's moves), and before the first move of a
// game. Once a move is made they ask.
TEST_F(MenuTest, NothingToLoseLeavesWithoutAQuestion) {
  static int menuLoads;  // the registration outlives the test
  plat::SceneManager::Register("Scenes/MenuScene", [](plat::Scene&) { ++menuLoads; });
  plat::ClearQuitRequest();
  struct Case {
    const char* name;
    int mode;
    bool backKey;
  };
  const Case cases[] = {{"level menu, back button", kAI, false},
                        {"level menu, back key", kAI, true},
                        {"two players before a move, back key", kDouble, true},
                        {"puzzle before a move, back button", kCanJu, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menuLoads = 0;
    // The last game's moves are still in the engine while the level menu shows.
    ui_test::Dll().MakeMove(ui_test::Mv("h3e3"));
    if (c.mode == kCanJu) {
      DefineData::LEVELNUM = 1;
      DefineData::CanjuTextstr = "1";
      Open(c.mode, [] {
        auto list = std::make_unique<JsonManager::ChallengeList>();
        TagChallengeView puzzle;
        puzzle.id = 1;
        puzzle.m_Fen = "3ak4/4a4/9/9/9/9/9/9/4C4/3K5 w";
        list->push_back(puzzle);
        JsonManager::Ins()->m_tagChaView = std::move(list);
      });
    } else {
      Open(c.mode);
    }
    ASSERT_TRUE(WaitIdle());
    if (c.backKey) {
      plat::RequestQuit(plat::QuitReason::BackKey);
      Wait(0.1);
      EXPECT_FALSE(plat::IsQuitRequested());
    } else {
      Tap("BackBtn");
    }
    EXPECT_EQ(Find("Tips(Clone)"), nullptr) << "no question";
    Wait(0.7);
    EXPECT_EQ(menuLoads, 1) << "the table fades out and the menu loads";
  }

  // The window's close button lets a game that has no move yet go.
  Open(kDouble);
  ASSERT_TRUE(WaitIdle());
  plat::RequestQuit(plat::QuitReason::WindowClose);
  EXPECT_TRUE(plat::IsQuitRequested());
  plat::ClearQuitRequest();
}

TEST_F(MenuTest, LevelMenuStartingAtOncePlaysDepthTwoWithRed) {
  Open(kAI);
  ASSERT_TRUE(ui->AILevelPanel->activeSelf());
  EXPECT_EQ(DefineData::GetAILevel(), 2);
  EXPECT_EQ(DefineData::mColor, 1);
  EXPECT_EQ(DefineData::AITextstr, "初级");
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerbattleAINum), 0) << "no game has started yet";
  TapSquare("h3");
  EXPECT_EQ(GamePad::m_ptagChess.sqSelected, 0) << "no board taps while the menu shows";
  Tap("OnClickStart");
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerbattleAINum), 0) << "counted at its first move";
  EXPECT_FALSE(ui->AILevelPanel->activeSelf());
  EXPECT_FALSE(GamePad::m_ptagChess.bFlipped);
  EXPECT_EQ(ui->Titlesstr->text, "初级");
  EXPECT_FALSE(pad->m_bIsAiResponseMove()) << "Red is the player's: nobody searches";
}

TEST_F(MenuTest, LevelMenuPicksStrengthAndColour) {
  Open(kAI);
  GameObject* strengths = AtPath("AILevelPanel/LevelFrame/LEVELU_Toggle");
  GameObject* colours = AtPath("AILevelPanel/LevelFrame/FIRST_Toggle");
  ASSERT_TRUE(strengths && colours);
  struct Case {
    int toggle;
    int depth;
    const char* label;
  };
  for (Case c :
       {Case{3, 25, "高级"}, Case{4, 40, "大师"}, Case{2, 20, "中级"}, Case{2, 20, "中级"}}) {
    Tap(strengths->child(c.toggle - 1));
    EXPECT_EQ(DefineData::GetAILevel(), c.depth);
    EXPECT_EQ(DefineData::AITextstr, c.label);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(strengths->child(i)->GetComponent<plat::Toggle>()->isOn(), i == c.toggle - 1)
          << "exactly the chosen strength is on";
    EXPECT_TRUE(Logged("点击了Toggle" + std::to_string(c.toggle) + "==True"));
  }
  Tap(strengths->child(0));  // back to the quick one for the game below
  Tap(colours->child(1));
  EXPECT_EQ(DefineData::mColor, 0);
  EXPECT_TRUE(colours->child(1)->GetComponent<plat::Toggle>()->isOn());
  EXPECT_FALSE(colours->child(0)->GetComponent<plat::Toggle>()->isOn());
  EXPECT_TRUE(Logged("点击了Toggle一==True"));

  Tap("OnClickStart");
  EXPECT_TRUE(GamePad::m_ptagChess.bFlipped) << "Black chosen: the board is turned";
  EXPECT_EQ(pad->m_nMyColor, 1);
  EXPECT_TRUE(pad->m_bIsAiResponseMove()) << "the computer has red and opens";
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(pad->HistoryCount(), 2);
  EXPECT_EQ(pad->SideToMove(), 1);
}

}  // namespace
