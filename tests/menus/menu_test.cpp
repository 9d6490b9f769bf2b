// The menu scene: its objects, the mode dispatch and the way back from each game, the header and
// the reward pulse, the developer switch, the tip toast, the back key and the layout on three
// screens.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "menus/public_manager_fun.h"
#include "menus/ranking_panel.h"
#include "menus/setting.h"
#include "menus/shop_scipts.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "shown_keys.h"
#include "table/game_match_panel.h"
#include "table/game_pad_ui.h"

namespace menu_test {
namespace {

constexpr int kHome = 999;

TEST_F(MainMenuTest, SceneHoldsEveryObjectTheMenuNames) {
  Open();
  for (const char* name : {"GameMenuManager",
                           "HomePanel",
                           "SecondPanel",
                           "CanJuPanel",
                           "QiPu_PanelObj",
                           "ShopPanel",
                           "TopMenuObj",
                           "GameTipObj",
                           "headObj",
                           "BtnHeadImage",
                           "name",
                           "duan",
                           "level",
                           "TImage",
                           "YImage",
                           "ProGressImg",
                           "AIBtn",
                           "DoubleBtn",
                           "CanjuBtn",
                           "QIpuBtn",
                           "RankingBtn",
                           "MatchtBtn",
                           "ShopBtn",
                           "MissionBtn",
                           "BackMenuPanelBtn",
                           "GGPanel",
                           "ggBtn",
                           "closeGGBtn",
                           "GameScealObj",
                           "ButtonExpObj",
                           "PageView",
                           "MapView",
                           "shop",
                           "battle",
                           "rewared"}) {
    EXPECT_NE(Any(name), nullptr) << name;
  }
  // The ranked entry is the first mode panel, and TImage / YImage carry their text first.
  EXPECT_NE(AtPath("SecondPanel")->child(0)->GetComponent<RankingPanel>(), nullptr);
  EXPECT_NE(Find("TImage")->child(0)->GetComponent<plat::Text>(), nullptr);
  EXPECT_EQ(menu->MenuBtns.size(), 8u);
  EXPECT_NE(Find("PageView")->GetComponent<PageView>(), nullptr);
  EXPECT_NE(Any("MapView")->GetComponent<pageviewtwo>(), nullptr);
  EXPECT_NE(Find("PageToggles")->GetComponent<GameController>(), nullptr);
  EXPECT_FALSE(Find("ButtonExpObj")->child(0)->activeSelf()) << "the experience button hides";
}

// Every mode button does what the dispatch table says: the table for 1, 2 and 6, the mode's
// panel for 3, 4 and 5, nothing more for the missions.
TEST_F(MainMenuTest, ModeButtonsLeadWhereTheDispatchSays) {
  struct Case {
    const char* button;
    int mode;
    bool table;
    const char* panel;  // shown in SecondPanel, or null
  };
  const Case cases[] = {
      {"AIBtn", 1, true, nullptr},
      {"DoubleBtn", 2, true, nullptr},
      {"CanjuBtn", 3, false, "SecondPanel/CanJuPanel"},
      {"QIpuBtn", 4, false, "SecondPanel/QiPu_PanelObj"},
      {"RankingBtn", 5, false, "SecondPanel/RankingPanel"},
      {"MatchtBtn", 6, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Open(kHome);
    TapPath(std::string("HomePanel/PageView/Viewport/Content/BattlePage/") + c.button);
    EXPECT_EQ(DefineData::FIGHTINGSCENENUM, c.mode);
    if (c.table) {
      EXPECT_EQ(SceneName(), menus::kMenuSceneName) << "the fade comes first";
      Wait(0.4);
      EXPECT_EQ(SceneName(), kGameSceneName);
      StopTheSearch();
      continue;
    }
    Wait(0.4);
    EXPECT_EQ(SceneName(), menus::kMenuSceneName);
    EXPECT_TRUE(Shown(c.panel));
    EXPECT_FALSE(Shown("HomePanel"));
    EXPECT_FALSE(Shown("TopMenuObj"));
  }
  // The puzzles and the records open their panels, no coming-soon tip.
  for (const char* button : {"CanjuBtn", "QIpuBtn"}) {
    Open(kHome);
    TapPath(std::string("HomePanel/PageView/Viewport/Content/BattlePage/") + button);
    EXPECT_EQ(AtPath("GameTipObj")->childCount(), 0) << button;
  }

  // The missions: the empty mode container, the home panel stays, and a tip says the daily
  // tasks are still to come.
  Open(kHome);
  menu->MenuBtnFun(Find("MissionBtn"));
  EXPECT_TRUE(Shown("SecondPanel"));
  for (int i = 0; i < AtPath("SecondPanel")->childCount(); ++i)
    EXPECT_FALSE(AtPath("SecondPanel")->child(i)->activeSelf());
  EXPECT_TRUE(Shown("HomePanel"));
  EXPECT_EQ(DefineData::FIGHTINGSCENENUM, kHome);
  ASSERT_EQ(AtPath("GameTipObj")->childCount(), 1);
  EXPECT_EQ(PublicManagerFun::TipText(AtPath("GameTipObj")->child(0))->text, "敬请期待..");
}

// Every button the builder makes carries its action: it is made from its row of the dispatch,
// under that row's name, on that row's page, and bound to the dispatch; the header's head
// picture has its row too.
TEST_F(MainMenuTest, EveryButtonTheBuilderMakesHasItsAction) {
  Open(kHome);
  const char* pages[] = {"ShopPage", "BattlePage", "RewardPage"};
  std::vector<GameObject*> made;
  for (const GameMenuManager::MenuButton& row : GameMenuManager::Buttons()) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(row.action, nullptr);
    EXPECT_EQ(GameMenuManager::ButtonNamed(row.name), &row) << "one row a name";
    if (row.page == GameMenuManager::kNoPage) continue;
    ASSERT_GE(row.page, 0);
    ASSERT_LT(row.page, 3);
    GameObject* button = AtPath(std::string("HomePanel/PageView/Viewport/Content/") +
                                pages[row.page] + "/" + row.name);
    ASSERT_NE(button, nullptr);
    made.push_back(button);
  }
  EXPECT_EQ(std::vector<GameObject*>(menu->MenuBtns.begin(), menu->MenuBtns.end()), made)
      << "MenuBtns are the buttons of the rows, in their order";
  std::vector<GameObject*> bound = made;
  bound.push_back(Find("BtnHeadImage"));
  for (GameObject* button : bound) {
    ASSERT_NE(button, nullptr);
    EXPECT_NE(GameMenuManager::ButtonNamed(button->name), nullptr) << button->name;
    EXPECT_TRUE(plat::EventTriggerListener::Get(button)->onClick) << button->name;
  }
  EXPECT_EQ(menu->ShopBtn.get(), Any("ShopBtn"));
}

// A press on each button (its own bound click) does what the dispatch by name has always done;
// a name with no row shows the empty mode container and nothing more.
TEST_F(MainMenuTest, EachButtonsPressDoesWhatTheDispatchDid) {
  struct Case {
    const char* name;
    bool built;         // an object of the menu (else one of that name is made for the press)
    int mode;           // FIGHTINGSCENENUM after the press
    bool table;         // the game scene loads
    const char* panel;  // the mode panel shown, or null
    bool home;          // the home panel still shows
    bool topBar;
    const char* opened;  // "shop", "setting" or the tip's text, or null
  };
  const Case cases[] = {
      {"AIBtn", true, 1, true, nullptr, true, true, nullptr},
      {"DoubleBtn", true, 2, true, nullptr, true, true, nullptr},
      {"DoubleWebl", false, 2, true, nullptr, true, true, nullptr},
      {"MatchtBtn", true, 6, true, nullptr, true, true, nullptr},
      {"CanjuBtn", true, 3, false, "SecondPanel/CanJuPanel", false, false, nullptr},
      {"QIpuBtn", true, 4, false, "SecondPanel/QiPu_PanelObj", false, false, nullptr},
      {"RankingBtn", true, 5, false, "SecondPanel/RankingPanel", false, false, nullptr},
      {"ShopBtn", true, kHome, false, nullptr, true, false, "shop"},
      {"BtnHeadImage", true, kHome, false, nullptr, true, true, "setting"},
      {"MissionBtn", true, kHome, false, nullptr, true, true, "敬请期待.."},
      {"MatchBtn", false, kHome, false, nullptr, true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(kHome);
    GameObject* button = c.built ? Any(c.name) : GameObject::Create(c.name);
    ASSERT_NE(button, nullptr);
    if (c.built) {
      plat::EventTriggerListener::Get(button)->onClick(button);
    } else {
      menu->MenuBtnFun(button);
    }
    app.Frame();
    EXPECT_EQ(DefineData::FIGHTINGSCENENUM, c.mode);
    if (c.table) {
      Wait(0.4);
      EXPECT_EQ(SceneName(), kGameSceneName);
      StopTheSearch();
      continue;
    }
    EXPECT_EQ(SceneName(), menus::kMenuSceneName);
    EXPECT_TRUE(Shown("SecondPanel"));
    for (int i = 0; i < AtPath("SecondPanel")->childCount(); ++i) {
      GameObject* panel = AtPath("SecondPanel")->child(i);
      EXPECT_EQ(panel->activeSelf(), c.panel && panel == AtPath(c.panel)) << panel->name;
    }
    EXPECT_EQ(Shown("HomePanel"), c.home);
    EXPECT_EQ(Shown("TopMenuObj"), c.topBar);
    const std::string opened = c.opened ? c.opened : "";
    EXPECT_EQ(ShopScipts::Ins() != nullptr, opened == "shop");
    EXPECT_EQ(Setting::Current() != nullptr, opened == "setting");
    const bool tip = !opened.empty() && opened != "shop" && opened != "setting";
    ASSERT_EQ(AtPath("GameTipObj")->childCount(), tip ? 1 : 0);
    if (tip) {
      EXPECT_EQ(PublicManagerFun::TipText(AtPath("GameTipObj")->child(0))->text, opened);
    }
  }
  EXPECT_TRUE(Logged("MENU: no button is named 'MatchBtn'"));
}

// Back from a game the menu opens the panel of the mode the player came from.
TEST_F(MainMenuTest, BackShowPanelReopensTheModesPanel) {
  struct Case {
    int mode;
    const char* shown;  // the panel that shows
    int modeAfter;
    bool topBar;
  };
  const Case cases[] = {
      {0, "HomePanel", 0, true},
      {1, "HomePanel", 1, true},
      {2, "HomePanel", 2, true},
      {3, "SecondPanel/CanJuPanel", 3, false},
      {4, "SecondPanel/QiPu_PanelObj", 4, false},
      {5, "SecondPanel/RankingPanel", 5, false},
      {6, "HomePanel", kHome, true},
      {kHome, "HomePanel", kHome, true},
      {7, "HomePanel", kHome, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Open(c.mode);
    EXPECT_TRUE(Shown(c.shown));
    EXPECT_EQ(DefineData::FIGHTINGSCENENUM, c.modeAfter);
    EXPECT_EQ(Shown("TopMenuObj"), c.topBar);
    EXPECT_EQ(Shown("HomePanel"), std::string(c.shown) == "HomePanel");
  }
}

// The table hands back to the menu: an AI and a two-player game to the home panel, a ranked game
// to the ranked entry, a matched game to home with the mode 999.
TEST_F(MainMenuTest, EveryGameComesBackToTheRightPanel) {
  struct Case {
    const char* button;
    const char* shown;
    int modeAfter;
  };
  const Case cases[] = {
      {"AIBtn", "HomePanel", 1},
      {"DoubleBtn", "HomePanel", 2},
      {"MatchtBtn", "HomePanel", kHome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Open(kHome);
    menu->MenuBtnFun(Find(c.button));
    Wait(0.4);
    ASSERT_EQ(SceneName(), kGameSceneName);
    StopTheSearch();
    GamePadUI::Ins()->BackMenu();
    Wait(0.6);
    ASSERT_EQ(SceneName(), menus::kMenuSceneName);
    EXPECT_TRUE(Shown(c.shown));
    EXPECT_EQ(DefineData::FIGHTINGSCENENUM, c.modeAfter);
  }
}

// The matched game's opponent: the name the menu made up and its picture reach the table's
// matchmaking panel when the opponent is "found".
TEST_F(MainMenuTest, MatchedOpponentReachesTheTable) {
  const std::regex name(R"(玩家\[(\d{4})\])");
  std::set<std::string> heads;
  for (int round = 0; round < 20; ++round) {
    Open(kHome);
    menu->MenuBtnFun(Find("MatchtBtn"));
    ASSERT_NE(DefineData::Ins(), nullptr);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(DefineData::s_romedUserid, m, name)) << DefineData::s_romedUserid;
    const int number = std::stoi(m[1]);
    EXPECT_GE(number, 1000);
    EXPECT_LE(number, 9998);
    const int head = std::stoi(DefineData::Ins()->Randheadid);
    EXPECT_GE(head, 1);
    EXPECT_LE(head, 10);
    heads.insert(DefineData::Ins()->Randheadid);
  }
  EXPECT_GT(heads.size(), 3u) << "the picture is drawn at random";

  const std::string chosen = DefineData::s_romedUserid;
  const std::string picture = "Head/" + DefineData::Ins()->Randheadid;
  Wait(0.4);
  ASSERT_EQ(SceneName(), kGameSceneName);
  plat::Ref<GameMatchPanel> panel;
  for (int i = 0; i < 60 * 12 && !(panel && panel->IsStart); ++i) {
    app.Frame();
    GameObject* canvas = Find("Canvas");
    if (!panel && canvas) panel = canvas->GetComponentInChildren<GameMatchPanel>();
  }
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsStart);
  EXPECT_EQ(panel->ComputerNameText->text, chosen);
  EXPECT_EQ(panel->ComputerHeadImage->sprite, picture);
  StopTheSearch();
}

TEST_F(MainMenuTest, HeaderShowsTheProfile) {
  DefineData::GetPlayerName = "棋友甲";
  DefineData::GetGold = 345;
  DefineData::GetPlayerLevel = 7;
  DefineData::GetPlayerUserHead = "4";
  Open(kHome);
  Wait(0.1);
  auto text = [this](const char* name) { return Find(name)->GetComponent<plat::Text>()->text; };
  EXPECT_EQ(text("name"), "棋友甲");
  EXPECT_EQ(text("duan"), "业余三级");
  EXPECT_EQ(text("level"), "等级：7");
  EXPECT_EQ(Find("TImage")->child(0)->GetComponent<plat::Text>()->text, "999999");
  EXPECT_EQ(Find("YImage")->child(0)->GetComponent<plat::Text>()->text, "345");
  EXPECT_EQ(Find("BtnHeadImage")->GetComponent<plat::Image>()->sprite, "Head/4");
  // Each count sits right of its icon, never under it, and says what it counts.
  for (const auto& [purse, name] : {std::pair{"TImage", "铜钱"}, std::pair{"YImage", "金币"}}) {
    plat::Transform* t = Find(purse)->transform();
    const plat::Rect count = t->Find("Text")->ScreenRect();
    const plat::Rect icon = t->Find("Icon")->ScreenRect();
    EXPECT_GE(count.x, icon.x + icon.w) << purse;
    plat::Transform* caption = t->Find("Name");
    ASSERT_NE(caption, nullptr) << purse;
    EXPECT_EQ(caption->gameObject()->GetComponent<plat::Text>()->text, name);
  }
  // Gold earned elsewhere shows at the next fixed step.
  DefineData::GetGold = 400;
  Wait(0.1);
  EXPECT_EQ(Find("YImage")->child(0)->GetComponent<plat::Text>()->text, "400");
}

// No screen shows a text-table key in place of its words: the menu opened straight away (as the
// scripts open it, mode 0) and on the way back from a game, each mode panel, the shop and the
// settings page, and the table in every mode.
TEST_F(MainMenuTest, NoScreenShowsATextKey) {
  ASSERT_FALSE(shown_keys::TableKeys().empty());
  auto check = [](const std::string& where) {
    for (const std::string& k : shown_keys::KeysOnScreen()) ADD_FAILURE() << where << ": " << k;
  };
  for (int mode : {0, kHome, 3, 4, 5}) {
    Open(mode);
    Wait(0.1);
    check("menu, mode " + std::to_string(mode));
  }
  Open(0);
  EXPECT_EQ(Find("duan")->GetComponent<plat::Text>()->text, "业余三级");
  TapPath("HomePanel/PageView/Viewport/Content/ShopPage/ShopBtn");
  Wait(0.1);
  check("shop");
  Open(0);
  TapPath("TopMenuObj/headObj/BtnHeadImage");
  Wait(0.1);
  check("settings");
  for (int mode = 1; mode <= 6; ++mode) {
    DefineData::FIGHTINGSCENENUM = mode;
    plat::SceneManager::LoadScene(kGameSceneName);
    Wait(0.1);
    check("table, mode " + std::to_string(mode));
    StopTheSearch();
    Open(0);
  }
}

// The 奖 seal answers a tap: with no reward waiting a tip says the next level brings one; with
// one waiting it opens the personal page where it is taken.
TEST_F(MainMenuTest, SealTellsOfTheNextRewardOrOpensIt) {
  Open(kHome);
  Wait(0.1);
  TapPath("TopMenuObj/GameScealObj");
  ASSERT_EQ(AtPath("GameTipObj")->childCount(), 1);
  EXPECT_EQ(PublicManagerFun::TipText(AtPath("GameTipObj")->child(0))->text,
            "升到下一级即可领取等级奖励");
  EXPECT_EQ(AtPath("HomePanel/Setting"), nullptr);
  Wait(1.2);
  JsonManager::Ins()->SaveLevelValue(2, 1);
  menu->AwaksTop();
  TapPath("TopMenuObj/GameScealObj");
  EXPECT_NE(AtPath("HomePanel/Setting"), nullptr);
  EXPECT_EQ(AtPath("GameTipObj")->childCount(), 0);
}

// One pulse while a level reward waits, however often the header is refreshed; none and scale 1
// without one.
TEST_F(MainMenuTest, RewardPulseStartsOnce) {
  Open(kHome);
  GameObject* seal = Find("GameScealObj");
  Wait(0.5);
  EXPECT_FLOAT_EQ(seal->transform()->localScale().x, 1);
  EXPECT_FALSE(menu->tween.IsActive());

  JsonManager::Ins()->SaveLevelValue(4, 1);
  for (int i = 0; i < 3; ++i) menu->AwaksTop();
  Wait(0.5);
  EXPECT_GT(seal->transform()->localScale().x, 1.05f);
  menu->setActiveHomel(true);
  EXPECT_EQ(plat::DOKill(seal->transform()->gameObject()), 1) << "exactly one pulse runs";

  menu->AwaksTop();
  EXPECT_TRUE(menu->tween.IsActive());
  JsonManager::Ins()->SaveLevelValue(4, 2);  // taken
  menu->AwaksTop();
  EXPECT_FALSE(menu->tween.IsActive());
  EXPECT_FLOAT_EQ(seal->transform()->localScale().x, 1);
}

// Ten taps on the title spread over `seconds`: nine gaps, the last one twice as long.
void TenTaps(MainMenuTest& t, double seconds) {
  const double gap = seconds / 10;
  GameObject* logo = t.Find("Logo");
  for (int i = 0; i < 10; ++i) {
    if (i > 0) t.app.RunFor((i == 9 ? 2 * gap : gap) - 0.02, 0.01);
    const plat::Vec2 at = logo->transform()->ScreenRect().Center();
    plat::InputEvent e;
    e.position = at;
    e.type = plat::InputEvent::Type::PointerDown;
    t.app.PushEvent(e);
    t.app.Frame(0.01);
    e.type = plat::InputEvent::Type::PointerUp;
    t.app.PushEvent(e);
    t.app.Frame(0.01);
  }
}

TEST_F(MainMenuTest, TenTapsWithinThreeSecondsOpenTheDeveloperSwitch) {
  Open(kHome);
  TenTaps(*this, 3.5);
  EXPECT_FALSE(DefineData::DEBUGAI);
  EXPECT_FALSE(Find("ButtonExpObj")->child(0)->activeSelf());
  EXPECT_EQ(menu->clickCount, 0) << "the count starts again";

  Wait(1);
  TenTaps(*this, 3.0);
  EXPECT_TRUE(DefineData::DEBUGAI);
  EXPECT_TRUE(Logged("条件成立！"));
  GameObject* exp = Find("ButtonExpObj")->child(0);
  ASSERT_TRUE(exp->activeInHierarchy());

  // The experience button: 200 a press, the level follows, the rewards below it wait.
  const int level = JsonManager::Ins()->Getlevel(400);
  Tap(exp);
  Tap(exp);
  EXPECT_EQ(DefineData::GetPlayerExp.Get(), 400);
  EXPECT_EQ(DefineData::GetPlayerLevel.Get(), level);
  for (int row = 1; row < level; ++row) EXPECT_EQ(JsonManager::Ins()->GetLevelValue(row), 1);
  EXPECT_EQ(menu->indexer, 3);
}

TEST_F(MainMenuTest, TipToastShowsItsTextAndGoesAfterAMoment) {
  Open(kHome);
  GameObject* parent = AtPath("GameTipObj");
  GameObject* tip = PublicManagerFun::SetTipsText(parent, "金币不足");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(PublicManagerFun::TipText(tip)->text, "金币不足");
  plat::Ref<GameObject> ref(tip);
  Wait(1.0);
  EXPECT_TRUE(ref) << "still there at 1.0 s";
  Wait(0.2);
  EXPECT_FALSE(ref) << "gone after 1.1 s";
}

TEST_F(MainMenuTest, AnnouncementOpensAndCloses) {
  Open(kHome);
  TapPath("HomePanel/ggBtn");
  EXPECT_TRUE(Shown("GGPanel"));
  TapPath("GGPanel/Frame/closeGGBtn");
  EXPECT_FALSE(Shown("GGPanel"));
}

// The back key: on the home panel it asks before quitting; in a mode panel it goes home.
TEST_F(MainMenuTest, EscapeAsksOnHomeAndGoesBackFromAModePanel) {
  Open(kHome);
  auto dialog = [this] { return Find("Canvas")->GetComponentInChildren<MenuQuitTips>(); };
  Key(plat::Key::Escape);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_FALSE(plat::IsQuitRequested());
  Tap(dialog()->BtnCancel.get());
  Wait(0.1);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_FALSE(plat::IsQuitRequested());

  Key(plat::Key::Escape);
  ASSERT_NE(dialog(), nullptr);
  Tap(dialog()->BtnSure.get());
  EXPECT_TRUE(plat::IsQuitRequested());
  plat::ClearQuitRequest();

  // The announcement, the shop and the settings close before anything else.
  Open(kHome);
  menu->ShowGG();
  Key(plat::Key::Escape);
  EXPECT_FALSE(Shown("GGPanel"));
  menu->MenuBtnFun(Find("ShopBtn"));
  Key(plat::Key::Escape);
  Wait(0.1);
  EXPECT_EQ(AtPath("ShopPanel")->childCount(), 0);
  EXPECT_TRUE(Shown("TopMenuObj"));
  menu->SettingBtnFun();
  ASSERT_NE(AtPath("HomePanel/Setting"), nullptr);
  Key(plat::Key::Escape);
  Wait(0.1);
  EXPECT_EQ(AtPath("HomePanel/Setting"), nullptr);
  EXPECT_EQ(dialog(), nullptr);

  // In a record list the key does what the list's 返回 does: back to the categories.
  Open(kHome);
  TapPath("HomePanel/PageView/Viewport/Content/BattlePage/QIpuBtn");
  const std::string frame = "SecondPanel/QiPu_PanelObj/Frame/";
  TapPath(frame + "QiPuMainPanel/MainParent/5/Button");
  ASSERT_TRUE(Shown(frame + "QipuListPanel"));
  Key(plat::Key::Escape);
  EXPECT_FALSE(Shown(frame + "QipuListPanel"));
  EXPECT_TRUE(Shown(frame + "QiPuMainPanel"));
  EXPECT_FALSE(Shown("HomePanel"));
  Key(plat::Key::Escape);
  EXPECT_TRUE(Shown("HomePanel"));
  EXPECT_TRUE(Shown("TopMenuObj"));
  EXPECT_FALSE(Shown("SecondPanel/QiPu_PanelObj"));
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(DefineData::FIGHTINGSCENENUM, kHome);
}

// The back buttons of the mode panels, the shop and the settings all give the home back.
TEST_F(MainMenuTest, PanelsLeadBackHome) {
  Open(kHome);
  TapPath("HomePanel/PageView/Viewport/Content/BattlePage/CanjuBtn");
  Wait(0.1);  // the puzzle panel binds its buttons when it first starts
  TapPath("SecondPanel/CanJuPanel/CanJuTop/BackMenuPanelBtn");
  EXPECT_TRUE(Shown("HomePanel"));
  EXPECT_TRUE(Shown("TopMenuObj"));
  EXPECT_FALSE(Shown("SecondPanel/CanJuPanel"));

  menu->MenuBtnFun(Find("ShopBtn"));
  EXPECT_FALSE(Shown("TopMenuObj"));
  GameObject* shop = AtPath("ShopPanel")->child(0);
  ASSERT_TRUE(shop->activeInHierarchy());
  Wait(0.1);
  Tap(shop->transform()->FindRecursive("BtnColse")->gameObject());
  EXPECT_TRUE(Shown("TopMenuObj"));

  TapPath("TopMenuObj/headObj/BtnHeadImage");
  EXPECT_NE(AtPath("HomePanel/Setting"), nullptr) << "the settings open over the home panel";
}

// The layout on a phone, a tall phone and a tablet: every mode button, toggle and header part
// lies on the screen. With XQ_MENU_SHOTS set the pictures are written there.
TEST_F(MainMenuTest, LayoutFitsThreeScreens) {
  struct Size {
    int w, h;
  };
  for (Size s : {Size{540, 960}, Size{540, 1170}, Size{768, 1024}}) {
    const std::string tag = std::to_string(s.w) + "x" + std::to_string(s.h);
    SCOPED_TRACE(tag);
    app.SetScreenSize({static_cast<float>(s.w), static_cast<float>(s.h)});
    Open(kHome);
    Wait(0.6);
    for (const char* name :
         {"AIBtn", "DoubleBtn", "CanjuBtn", "QIpuBtn", "RankingBtn", "MatchtBtn", "shop", "battle",
          "rewared", "BtnHeadImage", "YImage", "Logo", "ggBtn"}) {
      const plat::Rect r = Find(name)->transform()->ScreenRect();
      EXPECT_GE(r.x, 0) << name;
      EXPECT_GE(r.y, 0) << name;
      EXPECT_LE(r.x + r.w, static_cast<float>(s.w) + 0.5f) << name;
      EXPECT_LE(r.y + r.h, static_cast<float>(s.h) + 0.5f) << name;
    }
    Shot("menu_home_" + tag);
    menu->MenuBtnFun(Find("RankingBtn"));
    Wait(0.1);
    Shot("menu_ranked_" + tag);
    Open(kHome);
    menu->ShowGG();
    Wait(0.1);
    Shot("menu_gg_" + tag);
  }
}

}  // namespace
}  // namespace menu_test
