// The shop in the real menu scene and at the real table: its opening, the tabs, purchases with
// and without the dialog (the gold tested again at the confirmation), gold packs and rewarded
// videos through the channel and its failures, the cool-downs across closing and reopening on
// the virtual clock, the boards and their choice, the preview, and the table's gold shortcut.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridges/activity.h"
#include "bridges/channel_sdk_manager.h"
#include "data/timer_tools.h"
#include "menu_fixture.h"
#include "menus/public_manager_fun.h"
#include "menus/shop_scipts.h"
#include "menus/show_big_panl.h"
#include "platform/media/resources.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/services/prefs.h"
#include "profile/board_skins.h"
#include "profile/define_data.h"
#include "table/game_pad_ui.h"
#include "table/gold_scripts.h"
#include "table/tips.h"

namespace menu_test {
namespace {

constexpr int kHome = 999;

class ShopTest : public MainMenuTest {
 public:
  void SetUp() override {
    MainMenuTest::SetUp();
    SDK::Activity::SetCurrent(nullptr);  // the desktop's: every payment and video succeeds
  }
  void TearDown() override {
    SDK::Activity::SetCurrent(nullptr);
    MainMenuTest::TearDown();
  }

  // The menu with `gold`, the channel kept as the program keeps it, and the shop opened from
  // the shop page's button as a player does.
  ShopScipts* OpenShop(int gold) {
    DefineData::GetGold = gold;
    Open(kHome);
    if (!SDK::ChannelSDKManager::Instance) SDK::CreateChannelSDKManager();
    return ReopenShop();
  }
  ShopScipts* ReopenShop() {
    TapPath("HomePanel/PageToggles/shop");
    Wait(0.5);
    TapPath("HomePanel/PageView/Viewport/Content/ShopPage/ShopBtn");
    Wait(0.05);
    ShopScipts* shop = ShopScipts::Ins();
    EXPECT_NE(shop, nullptr) << "no shop";
    return shop;
  }
  void CloseShop(ShopScipts* shop) {
    Tap(shop->CloseBtn.get());
    Wait(0.05);
  }
  // A shop object by name, active or not.
  static GameObject* In(ShopScipts* shop, const std::string& name) {
    plat::Transform* t = shop->transform()->FindRecursive(name);
    return t ? t->gameObject() : nullptr;
  }
  // Shows the page of `name`'s tab and presses the button, as a finger would.
  void Press(ShopScipts* shop, const std::string& name) {
    const char* tab = name.rfind("P1", 0) == 0   ? "Toggle1 (0)"
                      : name.rfind("P2", 0) == 0 ? "Toggle1 (1)"
                                                 : "Toggle1 (2)";
    Tap(In(shop, tab));
    Wait(0.6);
    Tap(In(shop, name));
  }
  static plat::Button* Button(ShopScipts* shop, const std::string& name) {
    return In(shop, name)->GetComponent<plat::Button>();
  }
  static std::string Label(GameObject* go) {
    plat::Text* t = go ? go->GetComponentInChildren<plat::Text>(true) : nullptr;
    return t ? t->text : "<none>";
  }
  // A video button's face: its countdown text while waiting, "" when it offers a video.
  static std::string Countdown(ShopScipts* shop, const std::string& name) {
    GameObject* b = In(shop, name);
    if (!b->child(0)->activeSelf()) return "";
    return b->child(0)->GetComponent<plat::Text>()->text;
  }
  static bool DialogOpen(ShopScipts* shop) { return shop->TipsPrefab->activeSelf(); }
  void Confirm(ShopScipts* shop) {
    Tap(In(shop, "BtnSure"));
    Wait(0.05);
  }
  // The texts of every tip toast shown under the shop so far.
  static std::vector<std::string> Toasts(ShopScipts* shop) {
    std::vector<std::string> out;
    for (int i = 0; i < shop->gameObject()->childCount(); ++i)
      if (plat::Text* t = PublicManagerFun::TipText(shop->gameObject()->child(i)))
        out.push_back(t->text);
    return out;
  }
  static std::string LastTip(ShopScipts* shop) {
    std::vector<std::string> tips = Toasts(shop);
    return tips.empty() ? "" : tips.back();
  }
  void TheChannelAnswers() { Wait(0.4); }  // the desktop's answer takes 0.3 s
};

// ---- opening and tabs ----

TEST_F(ShopTest, OpensOnTheGoldTabWithEveryNamedButton) {
  ShopScipts* shop = OpenShop(100);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->transform()->parent(), AtPath("ShopPanel")->transform());
  EXPECT_EQ(shop->name(), "ShopPanel");
  EXPECT_FALSE(Shown("TopMenuObj"));
  for (const char* name : {"P1AddGold1", "P1AddGold2", "P1BuyGold1", "P1BuyGold2", "P1BuyGold3",
                           "P1BuyGold4", "P2Btn1", "P2Btn2", "P2Btn3", "P2Btn4", "P3Btn1", "P3Btn2",
                           "P3Btn3", "P3Btn4", "Toggle1 (0)", "Toggle1 (1)", "Toggle1 (2)"})
    EXPECT_NE(In(shop, name), nullptr) << name;
  ASSERT_EQ(shop->BuyBtns.size(), 14u);
  EXPECT_EQ(shop->BuyBtns[0]->name(), "P1AddGold1");
  EXPECT_EQ(shop->BuyBtns[1]->name(), "P1AddGold2");
  EXPECT_EQ(shop->BuyBtns[8]->name(), "P3Btn3");
  EXPECT_EQ(shop->BuyBtns[9]->name(), "P3Btn4");
  // Tab labels with their colours; the gold tab alone on.
  const char* labels[] = {"<color='#FFFFFF'>金币</color>", "<color='#964628'>棋盘</color>",
                          "<color='#964628'>道具</color>"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Label(shop->SelectMapBtns[i]->child(1)), labels[i]);
    EXPECT_EQ(shop->SelectMapBtns[i]->GetComponent<plat::Toggle>()->isOn(), i == 0);
  }
  for (auto& title : shop->BuyTitle) EXPECT_EQ(title->text, "看视频获取");
  // No cool-down runs: every video offers itself. A new player owns and uses the first board.
  for (const char* video : {"P1AddGold1", "P1AddGold2", "P3Btn3", "P3Btn4"}) {
    EXPECT_TRUE(Button(shop, video)->interactable) << video;
    EXPECT_EQ(Countdown(shop, video), "") << video;
  }
  const char* boards[] = {"使用中", "200", "200", "200"};
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(Label(In(shop, "P2Btn" + std::to_string(n))), boards[n - 1]) << n;
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(shop->BuyPanl2Obj[n - 1]->child(1)->GetComponent<plat::Image>()->sprite,
              "pad" + std::to_string(n));
  EXPECT_NE(Label(shop->Purse->gameObject()).find("金币 100"), std::string::npos);
}

TEST_F(ShopTest, TabsSlideThePagesAndRecolourTheLabels) {
  ShopScipts* shop = OpenShop(100);
  plat::Transform* pages = shop->MapParentTrans->transform();
  for (int page : {2, 1, 0, 2}) {
    Tap(In(shop, "Toggle1 (" + std::to_string(page) + ")"));
    Wait(0.25);
    // The back ease overshoots: halfway the pages are under way, not there.
    EXPECT_NE(pages->localPosition().x, -750.0f * static_cast<float>(page));
    Wait(0.3);
    EXPECT_FLOAT_EQ(pages->localPosition().x, -750.0f * static_cast<float>(page)) << page;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shop->SelectMapBtns[i]->GetComponent<plat::Toggle>()->isOn(), i == page);
      EXPECT_EQ(Label(shop->SelectMapBtns[i]->child(1))
                    .rfind(i == page ? "<color='#FFFFFF'>" : "<color='#964628'>", 0),
                0u);
    }
  }
  // Any other toggle name: every tab goes off and the pages stay.
  shop->ToggleChange(In(shop, "Purse"));
  Wait(0.6);
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(shop->SelectMapBtns[i]->GetComponent<plat::Toggle>()->isOn());
  EXPECT_FLOAT_EQ(pages->localPosition().x, -1500);
}

// On a phone, a tall phone and a tablet every tab and button of every page lies on the screen.
// With XQ_MENU_SHOTS set the pages are written there.
TEST_F(ShopTest, LayoutFitsThreeScreens) {
  struct Size {
    int w, h;
  };
  const char* pages[][4] = {
      {"P1AddGold1", "P1AddGold2", "P1BuyGold1", "P1BuyGold4"},
      {"P2Btn1", "P2Btn2", "P2Btn3", "P2Btn4"},
      {"P3Btn1", "P3Btn2", "P3Btn3", "P3Btn4"},
  };
  for (Size s : {Size{540, 960}, Size{540, 1170}, Size{768, 1024}}) {
    const std::string tag = std::to_string(s.w) + "x" + std::to_string(s.h);
    SCOPED_TRACE(tag);
    app.SetScreenSize({static_cast<float>(s.w), static_cast<float>(s.h)});
    ShopScipts* shop = OpenShop(100);
    auto onScreen = [&](GameObject* go) {
      const plat::Rect r = go->transform()->ScreenRect();
      EXPECT_GE(r.x, 0) << go->name;
      EXPECT_GE(r.y, 0) << go->name;
      EXPECT_LE(r.x + r.w, static_cast<float>(s.w) + 0.5f) << go->name;
      EXPECT_LE(r.y + r.h, static_cast<float>(s.h) + 0.5f) << go->name;
    };
    onScreen(shop->CloseBtn.get());
    for (int page = 0; page < 3; ++page) {
      Tap(In(shop, "Toggle1 (" + std::to_string(page) + ")"));
      Wait(0.6);
      onScreen(In(shop, "Toggle1 (" + std::to_string(page) + ")"));
      for (const char* name : pages[page]) onScreen(In(shop, name));
      Shot("shop_page" + std::to_string(page) + "_" + tag);
    }
    Press(shop, "P3Btn1");
    Wait(0.1);
    Shot("shop_dialog_" + tag);
    CloseShop(shop);
  }
}

// ---- purchases with the dialog ----

TEST_F(ShopTest, ConfirmedPurchaseNeedsTheGoldWhenPressed) {
  struct Case {
    int gold;
    const char* button;
    bool dialog;
    int goldAfter, undo, hints;
    const char* tip;
  };
  const Case cases[] = {
      {199, "P3Btn1", false, 199, 0, 0, "金币不足"},
      {200, "P3Btn1", true, 0, 1, 0, "购买成功 悔棋x1"},
      {250, "P3Btn2", true, 50, 0, 1, "购买成功 提示x1"},
      {199, "P2Btn3", false, 199, 0, 0, "金币不足"},
      {200, "P2Btn3", true, 0, 0, 0, "购买成功 棋盘x1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.gold));
    plat::PlayerPrefs::DeleteAll();
    ShopScipts* shop = OpenShop(c.gold);
    Press(shop, c.button);
    EXPECT_EQ(DialogOpen(shop), c.dialog);
    if (c.dialog) {
      EXPECT_EQ(Label(In(shop, "Textstr")), std::string("你确定要购买") +
                                                (c.button[1] == '2'   ? "棋盘x1"
                                                 : c.button[5] == '1' ? "悔棋x1"
                                                                      : "提示x1") +
                                                "吗？");
      EXPECT_EQ(DefineData::GetGold, c.gold) << "nothing is spent before the confirmation";
      Confirm(shop);
      EXPECT_FALSE(DialogOpen(shop));
    }
    EXPECT_EQ(DefineData::GetGold, c.goldAfter);
    EXPECT_EQ(DefineData::GetPropHuiqi, c.undo);
    EXPECT_EQ(DefineData::GetPropTips, c.hints);
    EXPECT_EQ(LastTip(shop), c.tip);
    const bool boughtBoard = c.button == std::string("P2Btn3") && c.dialog;
    EXPECT_EQ(plat::PlayerPrefs::HasKey("PadThree"), boughtBoard);
    if (boughtBoard) {
      EXPECT_EQ(Label(In(shop, "P2Btn3")), "未使用") << "bought, not chosen";
      EXPECT_FALSE(In(shop, "P2Btn3")->child(1)->activeSelf()) << "no price coin once owned";
    }
    CloseShop(shop);
  }
}

TEST_F(ShopTest, CancellingBuysNothing) {
  ShopScipts* shop = OpenShop(300);
  Press(shop, "P3Btn1");
  ASSERT_TRUE(DialogOpen(shop));
  Tap(In(shop, "BtnCancel"));
  Wait(0.05);
  EXPECT_FALSE(DialogOpen(shop));
  EXPECT_EQ(DefineData::GetGold, 300);
  EXPECT_EQ(DefineData::GetPropHuiqi, 0);
}

// What happens to the pending purchase when another button is pressed while the dialog is open:
// a later dialog replaces it; the fourth board, bought at once, may spend the gold first, and the
// confirmation then finds too little and buys nothing (the balance never goes below zero).
TEST_F(ShopTest, PressesWhileTheDialogIsOpen) {
  struct Case {
    const char* name;
    int gold;
    std::vector<const char*> presses;
    int goldAfter, undo, hints;
    const char* board;  // the board owned afterwards, or null
    const char* tip;
  };
  // The buttons pressed second lie outside the dialog (those under it cannot be reached).
  const Case cases[] = {
      {"second purchase replaces the first",
       400,
       {"P3Btn1", "P2Btn3"},
       200,
       0,
       0,
       "PadThree",
       "购买成功 棋盘x1"},
      {"fourth board spends the gold first",
       200,
       {"P3Btn1", "P2Btn4"},
       0,
       0,
       0,
       "PadFour",
       "金币不足"},
      {"enough for both", 400, {"P3Btn1", "P2Btn4"}, 0, 1, 0, "PadFour", "购买成功 悔棋x1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::PlayerPrefs::DeleteAll();
    ShopScipts* shop = OpenShop(c.gold);
    for (const char* button : c.presses) Press(shop, button);
    ASSERT_TRUE(DialogOpen(shop));
    Confirm(shop);
    EXPECT_FALSE(DialogOpen(shop));
    EXPECT_EQ(DefineData::GetGold, c.goldAfter);
    EXPECT_GE(DefineData::GetGold, 0);
    EXPECT_EQ(DefineData::GetPropHuiqi, c.undo);
    EXPECT_EQ(DefineData::GetPropTips, c.hints);
    for (const char* key : {"PadTwo", "PadThree", "PadFour"})
      EXPECT_EQ(plat::PlayerPrefs::HasKey(key), c.board && std::string(c.board) == key) << key;
    EXPECT_EQ(LastTip(shop), c.tip);
    // The dialog's action was used up: confirming again (were it reopened) buys nothing more.
    EXPECT_FALSE(shop->TipsPrefab->GetComponent<::Tips>()->OnClickCompleteCallBack);
    CloseShop(shop);
  }
}

// ---- boards ----

TEST_F(ShopTest, FourthBoardIsBoughtAtOnceAndChosenLikeTheOthers) {
  // Too little gold, as the first press after opening: nothing bought.
  ShopScipts* shop = OpenShop(150);
  Tap(In(shop, "Toggle1 (1)"));
  Wait(0.6);
  Tap(In(shop, "P2Btn4"));
  EXPECT_EQ(LastTip(shop), "金币不足");
  EXPECT_FALSE(plat::PlayerPrefs::HasKey("PadFour"));
  EXPECT_EQ(DefineData::GetGold, 150);
  EXPECT_FALSE(DialogOpen(shop));
  CloseShop(shop);

  shop = OpenShop(230);
  Press(shop, "P2Btn4");
  EXPECT_FALSE(DialogOpen(shop)) << "no dialog for the fourth board";
  EXPECT_EQ(DefineData::GetGold, 30);
  EXPECT_EQ(plat::PlayerPrefs::GetString("PadFour"), "1");
  EXPECT_EQ(LastTip(shop), "购买成功 棋盘x1");
  EXPECT_EQ(Label(In(shop, "P2Btn4")), "未使用");
  Tap(In(shop, "P2Btn4"));
  EXPECT_EQ(DefineData::GetPlayerUserPadID.Get(), "pad4");
  EXPECT_EQ(Label(In(shop, "P2Btn4")), "使用中");
  EXPECT_EQ(Label(In(shop, "P2Btn1")), "未使用");
  EXPECT_EQ(DefineData::GetGold, 30) << "choosing an owned board costs nothing";
}

TEST_F(ShopTest, BoardTwoBoughtThenChosen) {
  ShopScipts* shop = OpenShop(200);
  Press(shop, "P2Btn2");
  Confirm(shop);
  EXPECT_EQ(Label(In(shop, "P2Btn2")), "未使用");
  EXPECT_EQ(Label(In(shop, "P2Btn1")), "使用中");
  Tap(In(shop, "P2Btn2"));
  EXPECT_FALSE(DialogOpen(shop)) << "an owned board is chosen, not bought";
  EXPECT_EQ(DefineData::GetPlayerUserPadID.Get(), "pad2");
  EXPECT_EQ(Label(In(shop, "P2Btn2")), "使用中");
  EXPECT_EQ(Label(In(shop, "P2Btn1")), "未使用");
  EXPECT_EQ(DefineData::GetGold, 0);
  // Reopened, the shop shows the same.
  CloseShop(shop);
  shop = ReopenShop();
  EXPECT_EQ(Label(In(shop, "P2Btn2")), "使用中");
  EXPECT_EQ(Label(In(shop, "P2Btn3")), "200");
}

TEST_F(ShopTest, PreviewShowsTheTappedBoardAndATapCloses) {
  ShopScipts* shop = OpenShop(100);
  Tap(In(shop, "Toggle1 (1)"));
  Wait(0.6);
  Tap(shop->BuyPanl2Obj[2]->child(1));
  Wait(0.05);
  GameObject* node = Find("ShopNode");
  ASSERT_EQ(node->childCount(), 1);
  GameObject* preview = node->child(0);
  ASSERT_NE(preview->GetComponent<ShowBigPanl>(), nullptr);
  EXPECT_EQ(preview->child(1)->GetComponent<plat::Image>()->sprite, "pad3");
  Tap(preview->transform()->Find("BigPanlBtn")->gameObject());
  Wait(0.05);
  EXPECT_EQ(node->childCount(), 0);
  EXPECT_NE(ShopScipts::Ins(), nullptr) << "the shop stays";
  // The back key closes the preview first, then the shop; a shop closed under an open preview
  // takes it along.
  Tap(shop->BuyPanl2Obj[0]->child(1));
  Wait(0.05);
  Key(plat::Key::Escape);
  Wait(0.05);
  EXPECT_EQ(node->childCount(), 0);
  ASSERT_NE(ShopScipts::Ins(), nullptr);
  Tap(shop->BuyPanl2Obj[0]->child(1));
  Wait(0.05);
  shop->CloseBtnFun();
  Wait(0.05);
  EXPECT_EQ(node->childCount(), 0);
  EXPECT_EQ(ShopScipts::Ins(), nullptr);
}

// ---- gold packs and the channel ----

TEST_F(ShopTest, PackCreditsItsGoldAndReachesTheDiskAtOnce) {
  const int golds[] = {100, 600, 1200, 3000};
  for (int i = 0; i < 4; ++i) {
    const std::string button = "P1BuyGold" + std::to_string(i + 1);
    SCOPED_TRACE(button);
    ShopScipts* shop = OpenShop(50);
    Press(shop, button);
    // The desktop takes no money: the dialog says the pack is a trial credit, and nothing is
    // credited before it is confirmed.
    ASSERT_TRUE(DialogOpen(shop));
    EXPECT_EQ(shop->TipsPrefab->GetComponent<::Tips>()->Textstr->text,
              "桌面版没有真实支付，这是试用：确认后直接获得" + std::to_string(golds[i]) +
                  "金币，不收取任何费用。");
    TheChannelAnswers();
    EXPECT_EQ(DefineData::GetGold, 50);
    Confirm(shop);
    EXPECT_FALSE(DialogOpen(shop));
    TheChannelAnswers();
    EXPECT_EQ(DefineData::GetGold, 50 + golds[i]);
    EXPECT_EQ(LastTip(shop), "金币+" + std::to_string(golds[i]));
    // A second store on the same file, as the next run after a kill would open it.
    plat::PrefsStore disk(plat::PlayerPrefs::Store().Path());
    EXPECT_EQ(disk.GetInt("Mygold", -1), 50 + golds[i]);
    CloseShop(shop);
  }
}

TEST_F(ShopTest, ProductOfAButtonName) {
  const std::pair<const char*, const char*> cases[] = {
      {"P1BuyGold1", "com.qkxq.yb1"},
      {"P1BuyGold2", "com.qkxq.yb6"},
      {"P1BuyGold3", "com.qkxq.yb12"},
      {"P1BuyGold4", "com.qkxq.yb30"},
      {"P1BuyGold0", ""},
      {"P1BuyGold5", ""},
      {"P1BuyGold12", ""},
      {"P1BuyGoldx", ""},
      {"P2BuyGold1", ""},
      {"", ""},
  };
  for (auto [name, product] : cases) EXPECT_EQ(ShopScipts::GetProductIdByBuyInput(name), product);
  const std::vector<std::string> ids = {"a", "b", "a"};
  const std::vector<int> golds = {1, 2, 3};
  EXPECT_EQ(ShopScipts::GetProductIdbyDiamond(ids, golds, "a"), 1) << "the first match";
  EXPECT_EQ(ShopScipts::GetProductIdbyDiamond(ids, golds, "b"), 2);
  EXPECT_EQ(ShopScipts::GetProductIdbyDiamond(ids, golds, "c"), -1);
}

// The channel says no (or says yes twice): nothing changes, nothing is shown, one reward only.
TEST_F(ShopTest, ChannelAnswersDecideTheReward) {
  auto* activity = new SDK::ScriptedActivity;
  SDK::Activity::SetCurrent(std::unique_ptr<SDK::Activity>(activity));
  ShopScipts* shop = OpenShop(50);
  struct Case {
    const char* button;
    const char* answer;
    const char* text;
  };
  const Case refused[] = {
      {"P1BuyGold3", "OnPayCallBack", "false"},
      {"P1AddGold1", "OnVideoPlayFinish", "0"},
      {"P1AddGold2", "OnVideoPlayFinish", "true"},
      {"P3Btn3", "OnVideoPlayFinish", "0"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.button);
    const size_t tips = Toasts(shop).size();
    Press(shop, c.button);
    SDK::ScriptedActivity::Answer(c.answer, c.text);
    Wait(0.05);
    EXPECT_EQ(DefineData::GetGold, 50);
    EXPECT_EQ(DefineData::GetPropHuiqi, 0);
    EXPECT_EQ(Toasts(shop).size(), tips) << "no message";
    EXPECT_TRUE(Button(shop, c.button)->interactable);
  }
  for (const char* key : {"WatchAdsGetGoldTime", "WatchAdsGetGoldTime2", "WatchAdsGetHuiqiTime"})
    EXPECT_FALSE(plat::PlayerPrefs::HasKey(key)) << key;
  // A paid purchase answered twice credits once.
  Press(shop, "P1BuyGold2");
  SDK::ScriptedActivity::Answer("OnPayCallBack", "true");
  SDK::ScriptedActivity::Answer("OnPayCallBack", "true");
  Wait(0.05);
  EXPECT_EQ(DefineData::GetGold, 650);
  // The product asked for is the button's.
  ASSERT_FALSE(activity->calls().empty());
  EXPECT_EQ(activity->calls().back().method, "startPurchase");
  EXPECT_EQ(std::get<std::string>(activity->calls().back().args.at(0)), "com.qkxq.yb6");
}

// ---- rewarded videos and their cool-downs ----

TEST_F(ShopTest, VideoRewardsAndTheirCountdowns) {
  struct Case {
    const char* button;
    const char* key;
    int gold, undo, hints;
    const char* tip;
    const char* first;  // the countdown right after the reward
    int length;
  };
  const Case cases[] = {
      {"P1AddGold1", "WatchAdsGetGoldTime", 100, 0, 0, "金币+100", "01:00", 60},
      {"P1AddGold2", "WatchAdsGetGoldTime2", 300, 0, 0, "金币+300", "05:00", 300},
      {"P3Btn3", "WatchAdsGetHuiqiTime", 0, 1, 0, "悔棋X1", "01:00", 60},
      {"P3Btn4", "WatchAdsGetTipsTime", 0, 0, 1, "提示X1", "01:00", 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    plat::PlayerPrefs::DeleteAll();
    ShopScipts* shop = OpenShop(0);
    Press(shop, c.button);
    EXPECT_EQ(DefineData::GetGold, 0) << "not before the video is watched";
    TheChannelAnswers();
    EXPECT_EQ(DefineData::GetGold, c.gold);
    EXPECT_EQ(DefineData::GetPropHuiqi, c.undo);
    EXPECT_EQ(DefineData::GetPropTips, c.hints);
    EXPECT_EQ(LastTip(shop), c.tip);
    EXPECT_TRUE(plat::PlayerPrefs::HasKey(c.key));
    EXPECT_EQ(Countdown(shop, c.button), c.first);
    EXPECT_FALSE(Button(shop, c.button)->interactable);
    // A press on the waiting button asks for nothing and says when the next video comes.
    Tap(In(shop, c.button));
    EXPECT_EQ(LastTip(shop), Countdown(shop, c.button) + " 后可领取");
    TheChannelAnswers();
    EXPECT_EQ(DefineData::GetGold, c.gold);
    // 00:59 a second on, 00:01 on the last second, offered again on the next.
    Wait(1.0);
    EXPECT_EQ(Countdown(shop, c.button), TimerTools::TimerIntToString(c.length - 1, false));
    app.RunFor(c.length - 2, 0.1);  // long waits in tenths: the countdown steps by seconds
    EXPECT_EQ(Countdown(shop, c.button), "00:01");
    Wait(1.0);
    EXPECT_EQ(Countdown(shop, c.button), "");
    EXPECT_TRUE(Button(shop, c.button)->interactable);
    EXPECT_FALSE(plat::PlayerPrefs::HasKey(c.key));
    CloseShop(shop);
  }
}

// Watched, closed, reopened four minutes later: a minute left; five minutes later: offered, and
// the stored start time gone.
TEST_F(ShopTest, CooldownRunsOnAcrossClosingAndReopening) {
  ShopScipts* shop = OpenShop(0);
  Press(shop, "P1AddGold2");
  TheChannelAnswers();
  ASSERT_EQ(Countdown(shop, "P1AddGold2"), "05:00");
  CloseShop(shop);
  app.RunFor(240 - 0.55, 0.1);  // less what the closing and the reopening take
  shop = ReopenShop();
  EXPECT_EQ(Countdown(shop, "P1AddGold2"), "01:00");
  EXPECT_FALSE(Button(shop, "P1AddGold2")->interactable);
  CloseShop(shop);
  app.RunFor(60 - 0.55, 0.1);
  shop = ReopenShop();
  EXPECT_EQ(Countdown(shop, "P1AddGold2"), "");
  EXPECT_TRUE(Button(shop, "P1AddGold2")->interactable);
  EXPECT_FALSE(plat::PlayerPrefs::HasKey("WatchAdsGetGoldTime2"));
}

// Start times as stored: one later than now (the clock was set back) waits that much longer;
// one that is not a number counts as long past.
TEST_F(ShopTest, StoredStartTimesOnOpening) {
  DefineData::GetGold = 0;
  Open(kHome);
  const int64_t now = ShopScipts::NowTime();
  plat::PlayerPrefs::SetString("WatchAdsGetHuiqiTime", std::to_string(now + 30));
  plat::PlayerPrefs::SetString("WatchAdsGetTipsTime", "soon");
  plat::PlayerPrefs::SetString("WatchAdsGetGoldTime", std::to_string(now - 20));
  ShopScipts* shop = ReopenShop();
  EXPECT_EQ(Countdown(shop, "P3Btn3"), "01:30");
  EXPECT_EQ(Countdown(shop, "P3Btn4"), "");
  EXPECT_FALSE(plat::PlayerPrefs::HasKey("WatchAdsGetTipsTime"));
  EXPECT_EQ(Countdown(shop, "P1AddGold1"), "00:40");
  EXPECT_EQ(ShopScipts::WatchAdsTimeHuiqi(), std::to_string(now + 30));
  EXPECT_EQ(ShopScipts::WatchAdsTimeGold2(), std::to_string(ShopScipts::NowTime()))
      << "an absent start time reads as now";
}

// ---- closing and the table ----

TEST_F(ShopTest, CloseButtonAndBackKeyGiveTheHomeBack) {
  ShopScipts* shop = OpenShop(100);
  CloseShop(shop);
  EXPECT_EQ(ShopScipts::Ins(), nullptr);
  EXPECT_TRUE(Shown("TopMenuObj"));
  EXPECT_TRUE(Shown("HomePanel"));
  ReopenShop();
  Key(plat::Key::Escape);
  Wait(0.05);
  EXPECT_EQ(ShopScipts::Ins(), nullptr);
  EXPECT_TRUE(Shown("TopMenuObj"));
}

// The gold count at the table opens the shop (once); a board chosen there is drawn at once, a
// bought prop counted at once, and the back key closes the shop before it asks about the game.
TEST_F(ShopTest, TableGoldShortcut) {
  DefineData::GetGold = 400;
  plat::PlayerPrefs::SetString("PadFour", "1");
  Open(kHome);
  if (!SDK::ChannelSDKManager::Instance) SDK::CreateChannelSDKManager();
  menu->MenuBtnFun(Find("DoubleBtn"));
  Wait(1.0);
  ASSERT_EQ(SceneName(), kGameSceneName);
  GamePadUI* ui = GamePadUI::Ins();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->PadImageObj->sprite, "pad1");
  ASSERT_NE(Find("Gold")->GetComponent<GoldScripts>(), nullptr);
  Tap(Find("Gold"));
  Wait(0.05);
  ShopScipts* shop = ShopScipts::Ins();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->transform()->parent(), Find("ShopNode")->transform());
  GoldScripts::Ins()->GoshopFun();
  Wait(0.05);
  EXPECT_EQ(Find("ShopNode")->childCount(), 1) << "one shop at a time";

  for (auto [button, sprite] : {std::pair{"P2Btn4", "pad4"}, std::pair{"P2Btn1", "pad1"}}) {
    Press(shop, button);
    EXPECT_EQ(ui->PadImageObj->sprite, sprite);
  }
  Press(shop, "P3Btn1");
  Confirm(shop);
  EXPECT_EQ(ui->HuiQi_num->text, "1");
  EXPECT_EQ(ui->GoldNum->text, "200");

  // The preview opens over the shop, under the same node.
  Tap(In(shop, "Toggle1 (1)"));
  Wait(0.6);
  Tap(shop->BuyPanl2Obj[1]->child(1));
  Wait(0.05);
  EXPECT_EQ(Find("ShopNode")->childCount(), 2);
  Tap(Find("BigPanlBtn"));
  Wait(0.05);

  Key(plat::Key::Escape);
  Wait(0.05);
  EXPECT_EQ(ShopScipts::Ins(), nullptr);
  EXPECT_EQ(SceneName(), kGameSceneName);
  EXPECT_EQ(Find("Tips(Clone)"), nullptr) << "no quit question yet";
}

// A board is one row of the boards table: with a fifth row the shop shows a fifth card below
// the four (the page scrolls to it), sells it at its price, and the table draws it once chosen.
TEST_F(ShopTest, FifthRowOfTheBoardsTableIsAFifthBoard) {
  std::vector<BoardSkin> boards = BoardSkins::All();
  ASSERT_EQ(boards.size(), 4u);
  boards.push_back({"pad5", "pad5_tw", "PadFive", "星空", 300, true});
  BoardSkins::Replace(boards);
  std::optional<plat::Picture> picture = plat::LoadPicture("pad2");
  ASSERT_TRUE(picture);
  plat::RegisterSprite("pad5", *picture);
  plat::RegisterSprite("pad5_tw", *picture);
  struct Restore {
    ~Restore() {
      BoardSkins::Reload();
      plat::UnregisterSprite("pad5");
      plat::UnregisterSprite("pad5_tw");
    }
  } restore;

  ShopScipts* shop = OpenShop(350);
  ASSERT_EQ(shop->BuyPanl2Obj.size(), 5u);
  ASSERT_EQ(shop->BuyBtns.size(), 15u);
  GameObject* card = shop->BuyPanl2Obj[4].get();
  EXPECT_EQ(card->name, "Pad5");
  EXPECT_EQ(card->child(0)->GetComponent<plat::Text>()->text, "星空");
  EXPECT_EQ(card->child(1)->GetComponent<plat::Image>()->sprite, "pad5");
  EXPECT_EQ(Label(In(shop, "P2Btn5")), "300");
  EXPECT_EQ(Label(In(shop, "P2Btn4")), "200") << "the shipped four as before";
  EXPECT_EQ(Label(In(shop, "P2Btn1")), "使用中");

  // The boards page shows the first two rows; a swipe up brings the third.
  Tap(In(shop, "Toggle1 (1)"));
  Wait(0.6);
  GameObject* viewport = In(shop, "Boards")->child(0);
  const plat::Rect view = viewport->transform()->ScreenRect();
  auto inView = [&](const char* name) {
    const plat::Vec2 at = In(shop, name)->transform()->ScreenRect().Center();
    return at.y > view.y && at.y < view.y + view.h;
  };
  EXPECT_TRUE(inView("P2Btn1"));
  EXPECT_FALSE(inView("P2Btn5"));
  Swipe(view.Center(), {0, -view.h / 2});
  Wait(0.1);
  ASSERT_TRUE(inView("P2Btn5"));
  Shot("shop_fifth_board");

  Tap(In(shop, "P2Btn5"));
  ASSERT_TRUE(DialogOpen(shop)) << "its row asks first";
  Confirm(shop);
  EXPECT_EQ(DefineData::GetGold, 50);
  EXPECT_EQ(plat::PlayerPrefs::GetString("PadFive"), "1");
  EXPECT_EQ(LastTip(shop), "购买成功 棋盘x1");
  EXPECT_EQ(Label(In(shop, "P2Btn5")), "未使用");
  Tap(In(shop, "P2Btn5"));
  EXPECT_EQ(DefineData::GetPlayerUserPadID.Get(), "pad5");
  EXPECT_EQ(Label(In(shop, "P2Btn5")), "使用中");
  EXPECT_EQ(Label(In(shop, "P2Btn1")), "未使用");
  CloseShop(shop);

  menu->MenuBtnFun(Find("DoubleBtn"));
  Wait(1.0);
  ASSERT_EQ(SceneName(), kGameSceneName);
  GamePadUI* ui = GamePadUI::Ins();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->PadImageObj->sprite, "pad5");
  EXPECT_EQ(ui->PadSprites,
            (std::vector<std::string>{"pad1", "pad2", "pad3", "pad4", "pad5", "pad1_tw", "pad2_tw",
                                      "pad3_tw", "pad4", "pad5_tw"}));
}

}  // namespace
}  // namespace menu_test
