// The table as a player sees it at 540 x 960 in every mode, and at the shapes of a tall phone, a
// tablet and a resized window: what can be tapped lies on the screen, nothing that can be tapped
// covers another, the head panels and the menu (its bar too) keep off the board and on the
// screen, the table fills the window to every edge, and every label fits its box. With
// XQ_TABLE_UI_SHOTS set, each screen is also written out as a picture to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/json_manager.h"
#include "table/game_match_panel.h"
#include "table_ui_fixture.h"
#include "ui/screen_ratio_watch.h"

namespace {

using plat::GameObject;
using plat::Rect;
using ui_test::TableUiTest;
using Mode = FIGHT_SCENE_MODE;

bool Overlap(const Rect& a, const Rect& b) {
  const float eps = 0.5f;
  return a.x + eps < b.x + b.w && b.x + eps < a.x + a.w && a.y + eps < b.y + b.h &&
         b.y + eps < a.y + a.h;
}

bool Inside(const Rect& r, float w, float h) {
  return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= w + 0.5f && r.y + r.h <= h + 0.5f;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         " x " + std::to_string(r.h) + ")";
}

class LayoutTest : public TableUiTest {
 public:
  void OpenPuzzle() {
    DefineData::LEVELNUM = 12;
    DefineData::CanjuTextstr = "12";
    Open(static_cast<int>(Mode::FIGHT_MODE_CanJu), [] {
      auto list = std::make_unique<JsonManager::ChallengeList>();
      for (int i = 0; i < 12; ++i) {
        TagChallengeView puzzle;
        puzzle.id = i + 1;
        puzzle.m_Fen = "3ak4/4a4/9/9/9/9/9/9/4C4/3K5 w";
        list->push_back(puzzle);
      }
      JsonManager::Ins()->m_tagChaView = std::move(list);
    });
  }

  void OpenRecord() {
    TagQiPuInfo record;
    record.m_strStageName = "第一局 中炮过河车对屏风马平炮兑车";
    record.m_strChessPoint = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
    record.m_strChessStep = "h2e2h9g7h0g2i9h9i0h0b9c7";
    record.m_strStepInfo = "1. 炮二平五]马8进7]2. 马二进三]车9平8]3. 车一平二]马2进3]结束]";
    records_ = {record};
    DefineData::QIPUINDEX = 1;
    DefineData::QIPUTITLETEXT = record.m_strStageName;
    Open(static_cast<int>(Mode::FIGHT_MODE_QiPu),
         [this] { DefineData::Ins()->QiPuTemp = &records_; });
  }

  void SetRankedHandOver() {
    DefineData::s_NowStrLevel = std::string("业余二级");
    DefineData::s_romedUserid = std::string("玩家[8731]");
    DefineData::GetPlayerName = std::string("棋友1688");
    DefineData::GetPlayerRankDan = std::string("业余三级");
  }

  // Every active object below root with a listener or a toggle: what a finger can hit.
  void Tappable(GameObject* root, std::vector<GameObject*>& out) {
    if (!root->activeInHierarchy()) return;
    if (root->GetComponent<plat::EventTriggerListener>() || root->GetComponent<plat::Toggle>())
      out.push_back(root);
    for (int i = 0; i < root->childCount(); ++i) Tappable(root->child(i), out);
  }
  void Texts(GameObject* root, std::vector<plat::Text*>& out) {
    if (!root->activeInHierarchy()) return;
    if (auto* t = root->GetComponent<plat::Text>(); t && !t->text.empty()) out.push_back(t);
    for (int i = 0; i < root->childCount(); ++i) Texts(root->child(i), out);
  }

  // The checks every screen must pass. `under` is the top panel whose own controls are
  // looked at (the canvas when no panel is open).
  void CheckScreen(const std::string& name, GameObject* under) {
    SCOPED_TRACE(name);
    ASSERT_NE(under, nullptr) << "nothing to look at";
    Shot(name);
    const float w = app.screenSize().x, h = app.screenSize().y;
    std::vector<GameObject*> controls;
    Tappable(under, controls);
    for (GameObject* c : controls) {
      if (c->name == "CloseBtnImage" || c->name.rfind("ImagePos_", 0) == 0) continue;
      const Rect r = c->transform()->ScreenRect();
      EXPECT_TRUE(Inside(r, w, h)) << c->name << " is off the screen " << Describe(r);
      EXPECT_GE(std::min(r.w, r.h), 30.0f) << c->name << " is too small for a finger";
    }
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        GameObject* a = controls[i];
        GameObject* b = controls[j];
        if (a->name.rfind("ImagePos_", 0) == 0 || b->name.rfind("ImagePos_", 0) == 0) continue;
        if (a->name == "CloseBtnImage" || b->name == "CloseBtnImage") continue;
        if (a->transform()->IsChildOf(b->transform()) || b->transform()->IsChildOf(a->transform()))
          continue;
        EXPECT_FALSE(Overlap(a->transform()->ScreenRect(), b->transform()->ScreenRect()))
            << a->name << " covers " << b->name;
      }
    std::vector<plat::Text*> texts;
    Texts(under, texts);
    for (plat::Text* t : texts) {
      const plat::Vec2 size = t->PreferredSize();
      const plat::UiRect box = t->transform()->rect();
      if (size.x <= 0) continue;  // no font to measure with
      // A line that only just fits is already broken by the renderer: keep a little room.
      EXPECT_LE(size.x + 4, box.width)
          << "\"" << t->text << "\" (" << t->gameObject()->name << ") is wider than its box";
    }
  }

  // The board, the head panels and the menu keep clear of each other; the menu's bar lies on the
  // screen; the table's background reaches every edge of the window (no bars at the sides).
  void CheckTable(const std::string& name) {
    CheckScreen(name, Find("Canvas"));
    const float w = app.screenSize().x, h = app.screenSize().y;
    if (GameObject* bar = Find("MenuBg"); bar && bar->activeInHierarchy()) {
      const Rect r = bar->transform()->ScreenRect();
      EXPECT_TRUE(Inside(r, w, h)) << name << ": the menu bar runs off the screen " << Describe(r);
    }
    const plat::Picture shot = Shot(name);
    for (plat::Vec2 edge : {plat::Vec2{2, h / 2}, plat::Vec2{w - 3, h / 2}, plat::Vec2{w / 2, 2},
                            plat::Vec2{w / 2, h - 3}}) {
      const plat::Color c = shot.PixelAt(static_cast<int>(edge.x), static_cast<int>(edge.y));
      EXPECT_GT(c.r + c.g + c.b, 0.1f)
          << name << ": a black bar at (" << edge.x << ", " << edge.y << ")";
    }
    const Rect board = Find("Pad")->transform()->ScreenRect();
    std::vector<GameObject*> around;
    for (const char* n : {"HeadPanelPlayer1", "HeadPanelPlayer2", "Titles", "QipuTitle"})
      if (GameObject* g = Find(n)) around.push_back(g);
    for (int i = 0; i < ui->MenuPanelObj->childCount(); ++i)
      if (GameObject* b = ui->MenuPanelObj->child(i); b->activeInHierarchy()) around.push_back(b);
    if (GameObject* replay = Find("QipuDownlist"))
      for (int i = 0; i < replay->childCount(); ++i) around.push_back(replay->child(i));
    for (GameObject* g : around) {
      const Rect r = g->transform()->ScreenRect();
      EXPECT_FALSE(Overlap(board, r)) << name << ": " << g->name << " " << Describe(r)
                                      << " covers the board " << Describe(board);
      EXPECT_TRUE(Inside(r, app.screenSize().x, app.screenSize().y))
          << name << ": " << g->name << " is off the screen " << Describe(r);
    }
  }

 private:
  std::vector<TagQiPuInfo> records_;
};

TEST_F(LayoutTest, EveryModeFitsThePhone) {
  Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiAI));
  Wait(0.5);
  CheckScreen("ai_level_menu", ui->AILevelPanel.get());
  Tap("OnClickStart");
  ASSERT_TRUE(WaitIdle());
  Wait(0.5);
  CheckTable("ai_game");

  Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiDouble));
  Wait(0.5);
  CheckTable("double");

  DefineData::GetPropHuiqi = 3;
  DefineData::GetPropTips = 12;
  OpenPuzzle();
  Wait(0.5);
  CheckTable("puzzle");

  OpenRecord();
  Wait(0.5);
  CheckTable("record");

  SetRankedHandOver();
  Open(static_cast<int>(Mode::FIGHT_MODE_RANK));
  Wait(0.5);
  CheckTable("ranked");
  ASSERT_TRUE(WaitIdle());

  Open(static_cast<int>(Mode::FIGHT_MODE_MATCH));
  Wait(0.05);
  if (GameObject* search = Find("GameMatchPanel"))
    CheckScreen("match_search", search);  // unless the opponent was found in the first frame
  ASSERT_TRUE(WaitUntil([this] {
    GameObject* search = Find("GameMatchPanel");
    return !search || search->GetComponent<GameMatchPanel>()->IsStart;
  }));
  Wait(1.4);
  Shot("match_doors");
  ASSERT_TRUE(WaitUntil([] { return DefineData::Ins()->MatchBeginingGame; }));
  Wait(0.5);
  CheckTable("matched");
  ASSERT_TRUE(WaitIdle());
}

TEST_F(LayoutTest, DialogsAndPanelsFitThePhone) {
  Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiDouble));
  Wait(0.5);
  TapMove("h3e3");  // with a move made, the back button asks
  ASSERT_TRUE(WaitIdle());
  Tap("BackBtn");
  Wait(0.2);
  CheckScreen("quit_dialog", Find("Tips(Clone)"));
  Tap("BtnCancel");
  Wait(0.2);

  // Undo with nothing to take back yet: the busy tip.
  ui->ShowMovingWait();
  Wait(0.2);
  Shot("tip_toast");
  Wait(1.5);
  // The effects, caught in mid-play.
  const std::pair<enumAniIndex, const char*> effects[] = {{enumAniIndex::RadyKill, "check_effect"},
                                                          {enumAniIndex::Eat, "capture_effect"},
                                                          {enumAniIndex::Kill, "mate_effect"}};
  for (const auto& [index, name] : effects) {
    DefineData::whoWin = 0;  // the mate clip then routes no result
    ui->RunAnimation(static_cast<int>(index));
    Wait(0.5);
    Shot(name);
    Wait(2.0);
  }

  SetRankedHandOver();
  DefineData::GetPlayerScore = 15;
  Open(static_cast<int>(Mode::FIGHT_MODE_RANK));
  ASSERT_TRUE(WaitIdle());
  Tap("renshu");
  Wait(0.2);
  CheckScreen("resign_dialog", Find("Tips(Clone)"));
  Tap("BtnSure");
  Wait(3);
  ASSERT_GT(ui->PublicPanelObj->childCount(), 0);
  CheckScreen("ranked_result", ui->PublicPanelObj->child(ui->PublicPanelObj->childCount() - 1));

  // A ranked win: the player made the last move.
  Open(static_cast<int>(Mode::FIGHT_MODE_RANK));
  ASSERT_TRUE(WaitIdle());
  const int side = pad->SideToMove();
  DefineData::Ins()->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(side)] = true;
  DefineData::Ins()->m_tagOfflineSetting.m_bIsAI[static_cast<size_t>(1 - side)] = false;
  ui->RunAnimation(static_cast<int>(enumAniIndex::Win));
  Wait(3);
  ASSERT_GT(ui->PublicPanelObj->childCount(), 0);
  CheckScreen("ranked_win", ui->PublicPanelObj->child(ui->PublicPanelObj->childCount() - 1));

  Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiDouble));
  ASSERT_TRUE(WaitIdle());
  ui->RunAnimation(static_cast<int>(enumAniIndex::RedWin));
  Wait(1.5);
  CheckScreen("older_result", Find("WinOrLoss(Clone)"));
}

}  // namespace

namespace {

TEST_F(LayoutTest, OtherScreenShapesKeepTheTableOnScreen) {
  struct Shape {
    const char* name;
    plat::Vec2 size;
  };
  for (const Shape& shape : {Shape{"tall", {540, 1170}}, Shape{"four_by_three", {768, 1024}},
                             Shape{"resized_window", {700, 1000}}}) {
    SCOPED_TRACE(shape.name);
    app.SetScreenSize(shape.size);
    Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiDouble));
    Wait(0.5);
    CheckTable(std::string(shape.name) + "_double");
    OpenRecord();
    Wait(0.5);
    CheckTable(std::string(shape.name) + "_record");
    SetRankedHandOver();
    Open(static_cast<int>(Mode::FIGHT_MODE_RANK));
    Wait(0.5);
    CheckTable(std::string(shape.name) + "_ranked");
    ASSERT_TRUE(WaitIdle());
    Open(static_cast<int>(Mode::FIGHT_MODE_MATCH));
    ASSERT_TRUE(WaitUntil([] { return DefineData::Ins()->MatchBeginingGame; }));
    Wait(0.5);
    CheckTable(std::string(shape.name) + "_matched");
    ASSERT_TRUE(WaitIdle());
  }
}

// The older result panel shows a picture of the board taken from the screen: on every shape it is
// the board's own rectangle that is read.
TEST_F(LayoutTest, BoardPictureIsTakenFromTheBoardOnEveryShape) {
  std::vector<Rect> read;
  GamePadUI::ScreenReader = [&read](Rect r) {
    read.push_back(r);
    return plat::Picture{};
  };
  for (plat::Vec2 size : {plat::Vec2{540, 960}, plat::Vec2{540, 1170}, plat::Vec2{700, 1000},
                          plat::Vec2{768, 1024}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                 std::to_string(static_cast<int>(size.y)));
    app.SetScreenSize(size);
    read.clear();
    Open(static_cast<int>(Mode::FIGHT_MODE_DuiYiDouble));
    ASSERT_TRUE(WaitIdle());
    const Rect board = Find("Pad")->transform()->ScreenRect();  // top-left origin
    ui->RunAnimation(static_cast<int>(enumAniIndex::RedWin));
    Wait(1.0);
    ASSERT_EQ(read.size(), 1u);
    const Rect r = read[0];  // lower-left origin
    EXPECT_NEAR(r.x, board.x, 1.5f);
    EXPECT_NEAR(r.w, board.w, 1.5f);
    EXPECT_NEAR(r.h, board.h, 1.5f);
    EXPECT_NEAR(size.y - (r.y + r.h), board.y, 1.5f);
  }
  GamePadUI::ScreenReader = nullptr;
}

// The window is resized while a game runs (the program's screen watch announces it): the table
// is laid out again for the new shape, from a phone to a wide window and back.
TEST_F(LayoutTest, ResizingTheWindowLaysTheTableOutAgain) {
  GameObject* watch = GameObject::Create("Watch");
  plat::DontDestroyOnLoad(watch);
  watch->AddComponent<ScreenAdapter::ScreenRatioWatch>();
  SetRankedHandOver();
  for (Mode mode : {Mode::FIGHT_MODE_DuiYiDouble, Mode::FIGHT_MODE_RANK, Mode::FIGHT_MODE_QiPu}) {
    const std::string name = std::to_string(static_cast<int>(mode));
    SCOPED_TRACE(name);
    app.SetScreenSize({540, 960});
    if (mode == Mode::FIGHT_MODE_QiPu) {
      OpenRecord();
    } else {
      Open(static_cast<int>(mode));
    }
    Wait(0.5);
    if (mode == Mode::FIGHT_MODE_DuiYiDouble) {
      TapMove("h3e3");
      Wait(0.2);  // the cannon on its way
    }
    for (plat::Vec2 size : {plat::Vec2{700, 1000}, plat::Vec2{768, 1024}, plat::Vec2{540, 1170}}) {
      app.SetScreenSize(size);
      Wait(0.5);
      CheckTable("resize_" + name + "_" + std::to_string(static_cast<int>(size.x)) + "x" +
                 std::to_string(static_cast<int>(size.y)));
    }
    ASSERT_TRUE(WaitIdle());
  }
  plat::Destroy(watch);
}

}  // namespace
