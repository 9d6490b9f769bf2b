// The game scene as built: every named object, the board's orientation, the layout per mode,
// the board skin and the camera letterbox.
#include <gtest/gtest.h>

#include <set>

#include "table/camrea_controller.h"
#include "table/tag.h"
#include "table_ui_fixture.h"

namespace {

using plat::GameObject;
using ui_test::TableUiTest;
using Mode = FIGHT_SCENE_MODE;

constexpr int kAI = static_cast<int>(Mode::FIGHT_MODE_DuiYiAI);
constexpr int kDouble = static_cast<int>(Mode::FIGHT_MODE_DuiYiDouble);
constexpr int kCanJu = static_cast<int>(Mode::FIGHT_MODE_CanJu);
constexpr int kRank = static_cast<int>(Mode::FIGHT_MODE_RANK);
constexpr int kMatch = static_cast<int>(Mode::FIGHT_MODE_MATCH);

class GameSceneTest : public TableUiTest {
 public:
  // Active menu buttons, left to right on the screen.
  std::vector<std::string> MenuButtons() {
    std::vector<std::pair<float, std::string>> shown;
    GameObject* menu = ui->MenuPanelObj.get();
    for (int i = 0; i < menu->childCount(); ++i) {
      GameObject* b = menu->child(i);
      if (b->activeInHierarchy())
        shown.emplace_back(b->transform()->ScreenRect().Center().x, b->name);
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> names;
    for (auto& s : shown) names.push_back(s.second);
    return names;
  }
};

TEST_F(GameSceneTest, HasEveryNamedObject) {
  Open(kDouble);
  for (const char* name :
       {"Chess", "MovePosItem", "mMoveItemBeginPos_People", "mMoveItemEndPos_People", "Pad",
        "Titles", "PublicPanel", "ProGressImg", "exit", "huiqi", "tips", "restart", "setting",
        "HuiQi_num", "TipsNum", "GoldNum", "BackBtn"})
    EXPECT_NE(plat::World::Current()->FindIncludingInactive(name), nullptr) << name;

  // 32 pieces, each with a Tag and two images, the object tag of its colour.
  GameObject* chess = Find("Chess");
  ASSERT_EQ(chess->childCount(), 32);
  std::set<std::string> names;
  int red = 0;
  for (int i = 0; i < 32; ++i) {
    GameObject* piece = chess->child(i);
    names.insert(piece->name);
    EXPECT_NE(piece->GetComponent<Tag>(), nullptr) << piece->name;
    ASSERT_EQ(piece->childCount(), 2) << piece->name;
    EXPECT_NE(piece->child(0)->GetComponent<plat::Image>(), nullptr);
    EXPECT_NE(piece->child(1)->GetComponent<plat::Image>(), nullptr);
    const bool isRed = piece->name.rfind("Image_RedItem_", 0) == 0;
    EXPECT_EQ(piece->tag, isRed ? "red" : "black") << piece->name;
    red += isRed;
  }
  EXPECT_EQ(names.size(), 32u);
  EXPECT_EQ(red, 16);
  EXPECT_TRUE(names.count("Image_RedItem_Bin5") && names.count("Image_BlackItem_Shuai1"));

  // Hidden parts exist too: the head panels with their named children, the replay controls,
  // the level menu with four strength and two colour toggles, the video marks.
  for (const char* path :
       {"HeadPanel/HeadPanelPlayer1/payer_1", "HeadPanel/HeadPanelPlayer2/payer_2",
        "HeadPanel/HeadPanelPlayer1/text_1", "HeadPanel/HeadPanelPlayer2/text_2",
        "QipuDownlist/onClickQiPuLastStep", "QipuDownlist/onClickQiPuAuto",
        "QipuDownlist/onClickQiPuNextStep", "QipuTitle",
        "DownMenu/MenuPanel/huiqi/HuiQiVideo/adImage",
        "DownMenu/MenuPanel/tips/TipsQiVideo/adImage"}) {
    EXPECT_NE(AtPath(path), nullptr) << path;
  }
  GameObject* strengths =
      ui->AILevelPanel->transform()->FindRecursive("LEVELU_Toggle")->gameObject();
  GameObject* colours = ui->AILevelPanel->transform()->FindRecursive("FIRST_Toggle")->gameObject();
  EXPECT_EQ(strengths->childCount(), 4);
  EXPECT_EQ(colours->childCount(), 2);
  for (GameObject* t : {strengths->child(3), colours->child(1)})
    EXPECT_NE(t->GetComponent<plat::Toggle>(), nullptr);
}

TEST_F(GameSceneTest, UnturnedBoardShowsRedAtTheBottom) {
  Open(kDouble);
  // Point (x, y) is engine square x + 16y; y = 12 is Red's back rank, nearest the player.
  GameObject* bottomLeft = Find("ImagePos_3_12");
  GameObject* topRight = Find("ImagePos_11_3");
  ASSERT_TRUE(bottomLeft && topRight);
  plat::Vec2 bl = bottomLeft->transform()->ScreenRect().Center();
  plat::Vec2 tr = topRight->transform()->ScreenRect().Center();
  EXPECT_GT(bl.y, tr.y) << "y = 12 is lower on the screen (screen y grows downwards)";
  EXPECT_LT(bl.x, tr.x);
  EXPECT_NEAR(tr.x - bl.x, 8 * 56, 1) << "points 56 px apart on a 540-wide screen";
  EXPECT_NEAR(bl.y - tr.y, 9 * 56, 1);
  int points = 0;
  for (int x = 3; x <= 11; ++x)
    for (int y = 3; y <= 12; ++y)
      points += Find("ImagePos_" + std::to_string(x) + "_" + std::to_string(y)) != nullptr;
  EXPECT_EQ(points, 90);

  // The red general stands on e1 near the bottom, the black one at the top.
  int x, y;
  pad->PointOfSquare(ui_test::Sq("e1"), x, y);
  EXPECT_EQ(y, 12);
  auto [general, index] = std::pair<GameObject*, int>{nullptr, 0};
  for (int i = 0; i < pad->ChessObj->childCount(); ++i) {
    GameObject* p = pad->ChessObj->child(i);
    if (p->GetComponent<Tag>()->Mytag == pad->getTagByInitXY(x, y)) general = p, index = i;
  }
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(general->name, "Image_RedItem_Shuai1");

  // The screenshot shows it: the board where it should be and pieces drawn.
  plat::Picture shot = Shot("double");
  plat::Color wood = shot.PixelAt(270, 480);
  EXPECT_GT(wood.r, 0.5f) << "the board's wood at the centre of the screen";
  EXPECT_GT(wood.r, wood.b);
}

struct LayoutCase {
  int mode;
  std::vector<std::string> buttons;
  bool headPanels;
  bool levelMenu;
  const char* title;
};

TEST_F(GameSceneTest, LayoutFollowsTheMode) {
  DefineData::CanjuTextstr = std::string(1, '7');
  const LayoutCase cases[] = {
      {kAI, {"exit", "huiqi", "restart", "setting"}, false, true, "人机对战"},
      {kDouble, {"exit", "huiqi", "restart", "setting"}, false, false, "双人对战"},
      {kCanJu, {"exit", "huiqi", "tips", "restart", "setting"}, false, false, "第7关"},
      {kRank, {"renshu", "setting"}, true, false, "排位对战"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.mode);
    Open(c.mode);
    Wait(0.1);
    EXPECT_EQ(MenuButtons(), c.buttons);
    EXPECT_EQ(ui->HeadPanelObj->activeSelf(), c.headPanels);
    EXPECT_EQ(ui->AILevelPanel->activeSelf(), c.levelMenu);
    EXPECT_EQ(ui->Titlesstr->text, c.title);
    EXPECT_TRUE(ui->ChessObj->activeSelf());
    ASSERT_TRUE(WaitIdle());
  }
}

TEST_F(GameSceneTest, RankedHeadPanelsShowBothPlayers) {
  DefineData::s_NowStrLevel = std::string("业余二级");
  DefineData::GetPlayerName = std::string("小明");
  DefineData::GetPlayerRankDan = std::string("业余三级");
  DefineData::GetPlayerUserHead = std::string("3");
  Open(kRank);
  auto text = [this](const char* path) { return AtPath(path)->GetComponent<plat::Text>()->text; };
  auto sprite = [this](const char* path) {
    return AtPath(path)->GetComponent<plat::Image>()->sprite;
  };
  EXPECT_EQ(text("HeadPanel/HeadPanelPlayer1/text_2"), "小明 业余三级");
  EXPECT_EQ(sprite("HeadPanel/HeadPanelPlayer1/payer_1"), "Head/3");
  EXPECT_EQ(text("HeadPanel/HeadPanelPlayer2/text_1"), "60秒");
  // The made-up opponent: its dan, name and picture as the profile holds them now.
  EXPECT_EQ(text("HeadPanel/HeadPanelPlayer2/text_2"), "业余二级 " + DefineData::s_romedUserid);
  EXPECT_EQ(DefineData::s_romedUserid.rfind("玩家[", 0), 0u);
  EXPECT_EQ(sprite("HeadPanel/HeadPanelPlayer2/payer_2"), "Head/" + DefineData::Ins()->Randheadid);
  EXPECT_EQ(static_cast<int>(DefineData::GetPlayerRankNum), 0)
      << "a ranked game is counted at its first move, not as it opens";
  // The interface moved for the head panels: the board up by 60, the title to the left.
  EXPECT_EQ(Find("Pad")->transform()->localPosition().y, 60);
  EXPECT_EQ(ui->Titles->transform()->localPosition().x, -194);
  ASSERT_TRUE(WaitIdle());
}

// The made-up opponent never wears the player's own picture (nor an empty one): when the drawn
// head is the player's or missing, another is drawn and kept for the matchmaking panel too.
TEST_F(GameSceneTest, MadeUpOpponentWearsAHeadOfItsOwn) {
  struct Case {
    int mode;
    const char* drawn;
  };
  const Case cases[] = {{kRank, "4"}, {kMatch, "4"}, {kRank, "99"}, {kRank, "7"}};
  // The definitions kept from the menu, which drew the head before the table opened.
  GameObject* kept = GameObject::Create("KeptManagers");
  plat::DontDestroyOnLoad(kept);
  kept->AddComponent<DefineData>();
  app.Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.drawn);
    DefineData::GetPlayerUserHead = std::string("4");
    DefineData::Ins()->Randheadid = c.drawn;
    Open(c.mode);
    const std::string shown =
        AtPath("HeadPanel/HeadPanelPlayer2/payer_2")->GetComponent<plat::Image>()->sprite;
    EXPECT_NE(shown, "Head/4") << "the player's own head";
    EXPECT_NE(shown, "") << "no head at all";
    EXPECT_EQ(shown, DefineData::Ins()->GetSomeOneHeadImage()) << "kept in Randheadid";
    if (std::string(c.drawn) == "7") {
      EXPECT_EQ(shown, "Head/7") << "a head of its own is kept";
    }
    ASSERT_TRUE(WaitIdle());
  }
  plat::Destroy(kept);
  app.Frame();
}

TEST_F(GameSceneTest, BoardSkinFollowsTheStoredChoice) {
  const std::pair<const char*, const char*> cases[] = {{"pad2", "pad2"}, {"pad3", "pad3"},
                                                       {"pad1", "pad1"}, {"123456", "pad1"},
                                                       {"pad4", "pad4"}, {"pad5", "pad1"}};
  for (auto [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    DefineData::GetPlayerUserPadID = std::string(stored);
    Open(kDouble);
    EXPECT_EQ(ui->PadImageObj->sprite, shown);
  }
}

TEST_F(GameSceneTest, PropCountsOrVideoMarks) {
  DefineData::GetPropHuiqi = 3;
  DefineData::GetPropTips = 0;
  DefineData::GetGold = 250;
  Open(kCanJu);
  EXPECT_TRUE(ui->HuiQi_num->gameObject()->activeSelf());
  EXPECT_EQ(ui->HuiQi_num->text, "3");
  EXPECT_FALSE(ui->HuiQiVideo->activeSelf());
  EXPECT_FALSE(ui->TipsNum->gameObject()->activeSelf());
  EXPECT_TRUE(ui->TipsQiVideo->activeSelf()) << "no hints left: the video mark offers one";
  EXPECT_EQ(ui->GoldNum->text, "250");
}

// The camera gives the whole screen to the table's canvas on every shape (a viewport of the 9:16
// frame would clip it into bars), while it still works out where that frame lies.
TEST(CamreaControllerTest, GivesTheWholeScreenAndKnowsTheNineBySixteenFrame) {
  struct Case {
    plat::Vec2 screen;
    float rectwidth, rectHight;
  };
  const Case cases[] = {
      {{1080, 1920}, 1, 1},
      {{1200, 1920}, 0.9f, 1.1111111f},        // wider than 9:16
      {{1080, 2400}, 1.25f, 0.8f},             // narrower
      {{1920, 1080}, 0.3164062f, 3.1604938f},  // landscape
  };
  for (const Case& c : cases) {
    plat::Application app;
    app.SetScreenSize(c.screen);
    GameObject* cam = GameObject::Create("Main Camera");
    plat::Camera* camera = cam->AddComponent<plat::Camera>();
    auto* controller = cam->AddComponent<CamreaController>();
    app.Frame();
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    EXPECT_NEAR(camera->rect.x, 0, 1e-4);
    EXPECT_NEAR(camera->rect.y, 0, 1e-4);
    EXPECT_NEAR(camera->rect.width, 1, 1e-4);
    EXPECT_NEAR(camera->rect.height, 1, 1e-4);
    EXPECT_NEAR(controller->rectwidth, c.rectwidth, 1e-4);
    EXPECT_NEAR(controller->rectHight, c.rectHight, 1e-4);
  }
}

}  // namespace

namespace {

class EffectTest : public ui_test::TableUiTest {};

TEST_F(EffectTest, CaptureEffectPlaysOnceAndGoes) {
  Open(kDouble);
  Wait(0.5);
  TapMove("h3", "h10");  // the cannon jumps the black cannon and takes the horse
  ASSERT_NE(Find("chi(Clone)"), nullptr) << "the capture effect plays";
  EXPECT_EQ(ui_test::Dll().ucpcSquares(ui_test::Sq("h10")), 13);
  Wait(0.9);
  EXPECT_EQ(Find("chi(Clone)"), nullptr) << "and destroys itself at the end of its clip";
  EXPECT_TRUE(Logged("销毁动画"));
  // The clip is shared by every copy: the copy took its end event back with it.
  GameObject* effectTemplate = plat::Templates::Load("prefabs/Effect/chi");
  EXPECT_TRUE(effectTemplate->GetComponent<plat::Animator>()->clips.front()->events.empty());
}

}  // namespace
