// The login scene from our builder on a virtual clock, with the channel's activity played by the
// test (every call recorded, every answer sent by hand), stored preferences in a temporary
// folder and taps through the input system: the first-start gate, the channel chain for each
// kind of channel, the notice, the loading bar, the make-up deliveries, the buttons and
// controls, and the layout on three screens.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../menus/shown_keys.h"
#include "account/login.h"
#include "account/login_scene_builder.h"
#include "bridges/activity.h"
#include "bridges/channel_sdk_manager.h"
#include "menus/game_menu_manager.h"
#include "platform/base/log.h"
#include "platform/media/audio.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"

namespace {

using account::Login;
using plat::GameObject;
using plat::PlayerPrefs;
using SDK::ScriptedActivity;

constexpr const char* kFirst = "FirstInstallationQKVexaGame";

class LoginTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("login_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::Random::InitState(5);
    plat::ClearQuitRequest();
    plat::SetOpenUrlRecording(true);
    plat::ClearRecordedUrls();
    DefineData::ResetHandOver();
    auto activity = std::make_unique<ScriptedActivity>();
    activity_ = activity.get();
    SDK::Activity::SetCurrent(std::move(activity));
    account::RegisterLoginScene();
  }

  void TearDown() override {
    SDK::Activity::SetCurrent(nullptr);
    plat::SetOpenUrlRecording(false);
    plat::ClearQuitRequest();
    PlayerPrefs::Close();
    std::filesystem::remove_all(folder_);
  }

  // Opens the login scene (as a start of the program would) and runs its first frame.
  void Open() {
    plat::SceneManager::LoadScene(account::kLoginSceneName);
    app.Frame();
    login = Login::Ins();
    ASSERT_NE(login, nullptr);
  }
  // A later start: the scene again over the same stored preferences.
  void Reopen() {
    activity_->ClearCalls();
    Open();
  }

  std::vector<std::string> Calls() const {
    std::vector<std::string> names;
    for (const SDK::ActivityCall& c : activity_->calls()) names.push_back(c.method);
    return names;
  }

  std::string SceneName() { return plat::SceneManager::GetActiveScene().name(); }

  GameObject* Any(const std::string& name) {
    plat::World* world = plat::World::Current();
    auto all = world ? world->FindAllByName(name, true) : std::vector<GameObject*>{};
    return all.empty() ? nullptr : all.front();
  }
  bool LoggedLine(const std::string& text) const {
    for (const plat::LogLine& line : log.Lines())
      if (line.text == text) return true;
    return false;
  }
  bool Shown(const std::string& name) {
    GameObject* go = Any(name);
    return go && go->activeInHierarchy();
  }

  void Press(plat::Vec2 at, plat::InputEvent::Type type) {
    plat::InputEvent e;
    e.type = type;
    e.position = at;
    app.PushEvent(e);
    app.Frame();
  }
  void Tap(const std::string& name) {
    GameObject* go = Any(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_TRUE(go->activeInHierarchy()) << name;
    const plat::Vec2 at = go->transform()->ScreenRect().Center();
    Press(at, plat::InputEvent::Type::PointerDown);
    Press(at, plat::InputEvent::Type::PointerUp);
  }

  // The channel starts, naming itself `channel` (or "false": it failed).
  static void AnswerInit(const std::string& channel) {
    ScriptedActivity::Answer("OnInitSuccess", channel);
  }

  // Runs frames until the menu is on screen or `frames` have passed; whether it came.
  bool MenuWithin(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (SceneName() == "Scenes/MenuScene" && GameMenuManager::Ins()) return true;
      app.Frame();
    }
    return SceneName() == "Scenes/MenuScene";
  }

  plat::Application app;
  Login* login = nullptr;
  ScriptedActivity* activity_ = nullptr;
  plat::ScopedLogCapture log;

 private:
  std::filesystem::path folder_;
};

// ---- the scene and the first start ----

TEST_F(LoginTest, FirstStartWaitsForTheAccountButtonWithNoChannelCall) {
  Open();
  for (const char* name : {"AccountBtn",
                           "Agree",
                           "Refused",
                           "User",
                           "Privacy",
                           "shiling",
                           "shilingPanelBtnSure",
                           "WX",
                           "QQ",
                           "YYB_UserBtn",
                           "YYB_PrivacyBtn",
                           "ShiLingPanel",
                           "shilingImage",
                           "shilingText",
                           "ComplianceNode",
                           "m_LoadImg",
                           "Loandnum",
                           "BackGround",
                           "BackGround_X",
                           "LoadingBackground",
                           "UserAgreementPanel",
                           "harmonyText",
                           "otherText",
                           "GameTipObj"}) {
    EXPECT_NE(Any(name), nullptr) << name;
  }
  // The managers the other scenes share are made here and outlive the scene.
  EXPECT_NE(DefineData::Ins(), nullptr);
  EXPECT_NE(PoolManager::Ins(), nullptr);
  EXPECT_NE(SoundManager::Ins(), nullptr);
  ASSERT_NE(SDK::ChannelSDKManager::Instance, nullptr);

  app.RunFor(2);
  EXPECT_EQ(Calls(), std::vector<std::string>{});
  EXPECT_TRUE(Shown("AccountBtn"));
  EXPECT_FALSE(Shown("LoadingBackground"));
  EXPECT_FALSE(Shown("UserAgreementPanel"));
  EXPECT_FALSE(Shown("shiling")) << "the notice waits for the channel";
  EXPECT_TRUE(Shown("otherText"));
  EXPECT_FALSE(Shown("harmonyText"));
  EXPECT_EQ(PlayerPrefs::GetInt(kFirst), 1) << "marked before the button shows";
  EXPECT_TRUE(LoggedLine("FirstInstallationQKVexaGame  = False"));
  EXPECT_TRUE(LoggedLine("当前渠道是google"));

  Tap("AccountBtn");
  EXPECT_EQ(Calls(), std::vector<std::string>{"initSDK"});
  EXPECT_FALSE(Shown("AccountBtn"));
  EXPECT_TRUE(Shown("LoadingBackground"));
}

TEST_F(LoginTest, RestartBeforeThePressGoesStraightToTheChannel) {
  Open();
  app.RunFor(0.5);
  ASSERT_TRUE(Shown("AccountBtn"));
  Reopen();
  EXPECT_EQ(Calls(), std::vector<std::string>{"initSDK"});
  EXPECT_FALSE(Shown("AccountBtn"));
  EXPECT_TRUE(Shown("LoadingBackground")) << "the backdrop while the channel starts";
  EXPECT_TRUE(LoggedLine("FirstInstallationQKVexaGame  = True"));
}

TEST_F(LoginTest, DefaultProfileIsWrittenOnceForANewPlayer) {
  Open();
  EXPECT_EQ(PlayerPrefs::GetString("PadOne"), "1");
  EXPECT_EQ(PlayerPrefs::GetString("UsedPad"), "pad1");
  EXPECT_EQ(PlayerPrefs::GetInt("newpalyer"), 1);
  const std::string id = PlayerPrefs::GetString("PlayerUserid");
  const std::string name = PlayerPrefs::GetString("PalyerName");
  const int head = std::stoi(PlayerPrefs::GetString("PlayerUserHead"));
  EXPECT_GE(std::stoi(id), 1);
  EXPECT_LE(std::stoi(id), 9999);
  EXPECT_GE(head, 1);
  EXPECT_LE(head, 10);
  ASSERT_TRUE(name.starts_with("玩家[") && name.ends_with("]")) << name;
  const int number = std::stoi(name.substr(std::string("玩家[").size()));
  EXPECT_GE(number, 1);
  EXPECT_LE(number, 9999);
  EXPECT_TRUE(log.Contains("新用户 默认棋盘"));

  // A later start keeps the player as they are.
  PlayerPrefs::SetString("PalyerName", "老棋手");
  log.Clear();
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetString("PalyerName"), "老棋手");
  EXPECT_EQ(PlayerPrefs::GetString("PlayerUserid"), id);
  EXPECT_FALSE(log.Contains("新用户 默认棋盘"));
}

// ---- the channel chain ----

// From a later start: what each kind of channel answer leads to.
TEST_F(LoginTest, ChannelChainByChannelAndAnswer) {
  struct Case {
    const char* what;
    const char* channel;  // the initialisation answer
    int complianceOk;     // "CompliancnOk" before the start
    const char* login;    // the login answer sent when a login was asked for, or null
    bool asksLogin, dialog, menu, accountBack;
  };
  const Case cases[] = {
      {"official, verified", "guanbao", 1, nullptr, false, false, true, false},
      {"official, not verified", "guanbao", 0, nullptr, false, true, false, false},
      {"another channel, logged in", "taptap", 0, "OnLoginSuccess", true, false, true, false},
      {"another channel, verified flag irrelevant", "hykb", 1, "OnLoginSuccess", true, false, true,
       false},
      {"login refused", "xiaomi", 0, "OnLoginFail", true, false, false, true},
      {"channel failed to start", "false", 0, nullptr, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(kFirst, 1);
    PlayerPrefs::SetInt("CompliancnOk", c.complianceOk);
    Reopen();
    AnswerInit(c.channel);
    app.Frame();
    const std::vector<std::string> calls = Calls();
    const bool asked = calls.size() > 1 && calls[1] == "startLogin";
    EXPECT_EQ(asked, c.asksLogin);
    if (asked && c.login) ScriptedActivity::Answer(c.login, "");
    EXPECT_EQ(Shown("ComplianceNode"), c.dialog);
    EXPECT_EQ(Shown("AccountBtn"), c.accountBack);
    EXPECT_EQ(Shown("LoadingBackground"), !c.accountBack) << "the backdrop stays unless retried";
    EXPECT_EQ(Shown("shiling"), std::string(c.channel) != "false");
    EXPECT_EQ(MenuWithin(240), c.menu);
  }
}

TEST_F(LoginTest, FailedLoginLetsThePlayerTryAgain) {
  Open();  // a first start
  Tap("AccountBtn");
  AnswerInit("taptap");
  ScriptedActivity::Answer("OnLoginFail", "cancelled");
  app.Frame();
  ASSERT_TRUE(Shown("AccountBtn"));
  EXPECT_FALSE(Shown("LoadingBackground"));

  activity_->ClearCalls();
  Tap("AccountBtn");
  EXPECT_EQ(Calls(), std::vector<std::string>{"initSDK"});
  AnswerInit("taptap");
  ScriptedActivity::Answer("OnLoginSuccess", "");
  EXPECT_TRUE(MenuWithin(240));
}

TEST_F(LoginTest, VerifiedAdultFromTheDialogLoadsTheMenu) {
  PlayerPrefs::SetInt(kFirst, 1);
  Open();
  AnswerInit("guanbao");
  ASSERT_TRUE(Shown("ComplianceNode"));
  EXPECT_FALSE(MenuWithin(200)) << "nothing loads until the verification succeeds";
  // What the dialog does for an adult.
  DefineData::CompliancnOk = 1;
  Login::Ins()->StartLoadingScene();
  EXPECT_TRUE(MenuWithin(240));
}

// ---- the loading bar ----

TEST_F(LoginTest, LoadingBarRunsAHundredFramesThenTheMenuReplacesTheScene) {
  Open();
  ASSERT_FALSE(Shown("LoadingBar"));
  login->StartLoadingScene();
  login->StartLoadingScene();  // a second start changes nothing
  ASSERT_TRUE(Shown("LoadingBar"));
  auto* bar = Any("m_LoadImg")->GetComponent<plat::Image>();
  auto* counter = Any("Loandnum")->GetComponent<plat::Text>();
  for (int frame = 1; frame <= 100; ++frame) {
    app.Frame();
    ASSERT_EQ(SceneName(), account::kLoginSceneName) << "frame " << frame;
    ASSERT_EQ(counter->text, std::to_string(frame) + "/100");
    ASSERT_FLOAT_EQ(bar->fillAmount, static_cast<float>(frame) / 100);
  }
  app.Frame();
  EXPECT_EQ(SceneName(), "Scenes/MenuScene");
  app.Frame();
  EXPECT_NE(GameMenuManager::Ins(), nullptr);
  EXPECT_EQ(Login::Ins(), nullptr);
  // The kept managers came along; the menu made no second set.
  EXPECT_EQ(plat::World::Current()->FindAllByName("KeptManagers", true).size(), 1u);
  EXPECT_EQ(plat::World::Current()->FindAllByName("ChannelSDKManager", true).size(), 1u);
}

// The login scene and the menu it loads show words, never a text-table key.
TEST_F(LoginTest, NoTextKeyOnTheLoginOrTheMenuItLoads) {
  ASSERT_FALSE(shown_keys::TableKeys().empty());
  Open();
  app.Frame();
  for (const std::string& k : shown_keys::KeysOnScreen()) ADD_FAILURE() << "login: " << k;
  login->StartLoadingScene();
  ASSERT_TRUE(MenuWithin(200));
  for (int i = 0; i < 5; ++i) app.Frame();
  for (const std::string& k : shown_keys::KeysOnScreen()) ADD_FAILURE() << "menu: " << k;
}

// The age notice opened while the bar runs is read in peace: the bar and the menu wait until it
// is closed, then the bar runs on from where it stood.
TEST_F(LoginTest, TheLoadingWaitsWhileTheAgeNoticeIsOpen) {
  PlayerPrefs::SetInt(kFirst, 1);
  Open();
  AnswerInit("taptap");
  ScriptedActivity::Answer("OnLoginSuccess", "");
  ASSERT_TRUE(Shown("LoadingBar"));
  for (int i = 0; i < 30; ++i) app.Frame();
  Tap("shiling");
  ASSERT_TRUE(Shown("ShiLingPanel"));
  const std::string stood = Any("Loandnum")->GetComponent<plat::Text>()->text;
  app.RunFor(5);
  EXPECT_EQ(SceneName(), account::kLoginSceneName) << "the notice is still being read";
  EXPECT_TRUE(Shown("ShiLingPanel"));
  EXPECT_EQ(Any("Loandnum")->GetComponent<plat::Text>()->text, stood);
  Tap("shilingPanelBtnSure");
  EXPECT_TRUE(MenuWithin(120));
}

// The back key never quits at once: it closes the notice as its 确定 does, and otherwise asks;
// a second press closes the question, and its 确定 quits.
TEST_F(LoginTest, EscapeClosesTheNoticeOrAsksBeforeQuitting) {
  PlayerPrefs::SetInt(kFirst, 1);
  Open();
  AnswerInit("taptap");
  app.Frame();
  auto escape = [this] {
    plat::InputEvent e;
    e.type = plat::InputEvent::Type::KeyDown;
    e.key = plat::Key::Escape;
    app.PushEvent(e);
    app.Frame();
  };
  Tap("shiling");
  ASSERT_TRUE(Shown("ShiLingPanel"));
  escape();
  EXPECT_FALSE(Shown("ShiLingPanel"));
  EXPECT_FALSE(plat::IsQuitRequested());
  EXPECT_FALSE(Shown("QuitTips"));

  escape();
  EXPECT_FALSE(plat::IsQuitRequested()) << "the back key asks first";
  ASSERT_TRUE(Shown("BtnSure"));
  escape();
  app.Frame();
  EXPECT_FALSE(Shown("BtnSure")) << "a second press closes the question";
  EXPECT_FALSE(plat::IsQuitRequested());
  escape();
  Tap("BtnSure");
  EXPECT_TRUE(plat::IsQuitRequested());
}

// ---- the notice ----

TEST_F(LoginTest, XiaomiShowsTheSixteenPlusNotice) {
  const std::string sixteen =
      "1、本游戏是一款棋类游戏，适用于年满16周岁及以上的用户，建议未成年人在家长监护下使用游戏产品"
      "。\n"
      "2、本游戏基于中国象棋玩法设计。主要操作方法即操作下棋进行象棋比赛，根据规则完成对局目标。游"
      "戏"
      "设有竞技对抗比赛，鼓励玩家提升和挑战自我。\n"
      "3、游戏中有用户实名认证系统，认证为未成年人无法进行游戏。\n"
      "4、本游戏以中国象棋为主题，需要玩家进行适量思考，有助于提升玩家的逻辑思维能力；能够带给玩家"
      "积极"
      "愉悦的情绪体验，增强玩家的自信心。";
  struct Case {
    const char* channel;
    bool sixteen;
  };
  for (const Case& c : {Case{"xiaomi", true}, Case{"taptap", false}, Case{"guanbao", false},
                        Case{"Xiaomi", false}}) {
    SCOPED_TRACE(c.channel);
    PlayerPrefs::SetInt(kFirst, 1);
    PlayerPrefs::SetInt("CompliancnOk", 1);  // no dialog over the notice's button
    Reopen();
    auto* picture = Any("shilingImage")->GetComponent<plat::Image>();
    auto* text = Any("shilingText")->GetComponent<plat::Text>();
    const std::string defaultSprite = picture->sprite, defaultText = text->text;
    AnswerInit(c.channel);
    app.Frame();
    Tap("shiling");
    EXPECT_TRUE(Shown("ShiLingPanel"));
    if (c.sixteen) {
      EXPECT_EQ(picture->sprite, account::kShiling16Sprite);
      EXPECT_EQ(text->text, sixteen);
    } else {
      EXPECT_EQ(picture->sprite, defaultSprite);
      EXPECT_EQ(text->text, defaultText);
      EXPECT_NE(text->text, sixteen);
    }
    Tap("shilingPanelBtnSure");
    EXPECT_FALSE(Shown("ShiLingPanel"));
  }
}

// ---- make-up deliveries ----

TEST_F(LoginTest, MakeUpDeliveryCreditsItsProductsGoldOnce) {
  struct Case {
    const char* product;
    int gold;
  };
  const Case cases[] = {
      {"com.qkxq.yb1", 100},   {"com.qkxq.yb6", 600}, {"com.qkxq.yb12", 1200},
      {"com.qkxq.yb30", 3000}, {"com.qkxq.yb7", 0},   {"", 0},
  };
  Open();
  // The chain ran twice (a refused login, then a retry): the handler is still there once.
  Tap("AccountBtn");
  AnswerInit("taptap");
  ScriptedActivity::Answer("OnLoginFail", "");
  Tap("AccountBtn");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    const int before = DefineData::GetGold;
    ScriptedActivity::Answer("MakeUpCallBack", c.product);
    EXPECT_EQ(DefineData::GetGold - before, c.gold);
  }
  EXPECT_TRUE(LoggedLine("[补单]MakeUpCallBack = com.qkxq.yb6"));
  // Credited gold is on disk at once.
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
}

TEST_F(LoginTest, MakeUpDeliveryStillArrivesInTheMenu) {
  PlayerPrefs::SetInt(kFirst, 1);
  Open();
  AnswerInit("taptap");
  ScriptedActivity::Answer("OnLoginSuccess", "");
  ASSERT_TRUE(MenuWithin(240));
  const int before = DefineData::GetGold;
  ScriptedActivity::Answer("MakeUpCallBack", "com.qkxq.yb6");
  EXPECT_EQ(DefineData::GetGold - before, 600);
}

// ---- buttons and controls ----

TEST_F(LoginTest, AgreementButtonsLinksAndQuit) {
  Open();
  // The second pair of links, on the scene itself.
  Tap("YYB_UserBtn");
  Tap("YYB_PrivacyBtn");
  // The agreement panel (nothing in the game shows it; its shade keeps taps off the scene).
  Any("UserAgreementPanel")->SetActive(true);
  PlayerPrefs::DeleteKey(kFirst);
  Any("AccountBtn")->SetActive(false);
  Tap("User");
  Tap("Privacy");
  Tap("YYB_UserBtn");  // under the shade: nothing
  // The game's own pages, shipped in its assets.
  const std::vector<std::string> pages = {"file://" + plat::AssetFolder() + "/games/services.html",
                                          "file://" + plat::AssetFolder() + "/games/privacy.html"};
  EXPECT_EQ(plat::RecordedUrls(),
            (std::vector<std::string>{pages[0], pages[1], pages[0], pages[1]}));

  // The tick box stores its state.
  Tap("Toggle");
  EXPECT_EQ(PlayerPrefs::GetInt("isOnClickAgree", -1), 1);
  EXPECT_TRUE(LoggedLine("开"));
  Tap("Toggle");
  EXPECT_EQ(PlayerPrefs::GetInt("isOnClickAgree", -1), 0);
  EXPECT_TRUE(LoggedLine("关"));

  Any("WX")->SetActive(true);
  Any("QQ")->SetActive(true);
  Tap("WX");
  Tap("QQ");
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(plat::IsQuitRequested());

  Tap("Agree");
  EXPECT_FALSE(Shown("UserAgreementPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt(kFirst), 1);
  EXPECT_TRUE(Shown("AccountBtn"));
  EXPECT_TRUE(Calls().empty()) << "agreeing starts nothing";

  Any("UserAgreementPanel")->SetActive(true);
  Tap("Refused");
  EXPECT_TRUE(plat::IsQuitRequested());
}

TEST_F(LoginTest, TipAsksForTheTick) {
  Open();
  login->Tips();
  GameObject* tips = Any("GameTipObj");
  ASSERT_EQ(tips->childCount(), 1);
  auto* text = tips->child(0)->GetComponentInChildren<plat::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "请勾选我已同意");
  EXPECT_EQ(text->color.r, 1);
  EXPECT_EQ(text->color.g, 1);
  EXPECT_EQ(text->color.b, 1);
}

TEST_F(LoginTest, AgreementTextsFollowTheDeviceLanguage) {
  struct Case {
    const char* locale;
    std::vector<std::string> texts;  // title, body, link line, refuse, agree
  };
  const std::vector<std::string> traditional = {"遊戲服務協議和隱私政策",
                                                "感謝您使用本遊戲，您使用本遊戲應當閱讀並同意遊戲平"
                                                "臺服務協議和隱私保護政策；如果您拒絕，將無法"
                                                "進入遊戲.",
                                                "點擊查看 服務協議 和 隱私政策", "拒絕", "同意"};
  const char* old = getenv("LC_ALL");
  const std::string saved = old ? old : "";
  std::vector<std::string> simplified;
  for (const char* locale : {"zh_CN.UTF-8", "zh_TW.UTF-8", "en_US.UTF-8"}) {
    SCOPED_TRACE(locale);
    setenv("LC_ALL", locale, 1);
    Reopen();
    std::vector<std::string> texts;
    for (const auto& t : login->TextLanuage) texts.push_back(t->text);
    if (std::string(locale) == "zh_CN.UTF-8") {
      simplified = texts;
      EXPECT_EQ(texts[0], "游戏服务协议和隐私政策");
    } else {
      EXPECT_EQ(texts, traditional);
    }
  }
  if (old) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  EXPECT_NE(simplified, traditional);
}

// ---- screens ----

TEST_F(LoginTest, BackgroundAndCanvasFollowTheScreen) {
  struct Case {
    float w, h;
    bool tall;
  };
  for (const Case& c : {Case{540, 960, false}, Case{540, 1170, true}, Case{768, 1024, false},
                        Case{1080, 1920, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    app.SetScreenSize({c.w, c.h});
    Reopen();
    app.Frame();
    EXPECT_EQ(Shown("BackGround_X"), c.tall);
    EXPECT_EQ(Shown("BackGround"), !c.tall);
    EXPECT_EQ(login->CanvasScaler->referenceResolution.x, c.w);
    EXPECT_EQ(login->CanvasScaler->referenceResolution.y, c.h);
    // Everything the player may tap lies on the screen, and the account button keeps its size
    // on the screen's scale.
    Any("UserAgreementPanel")->SetActive(true);
    Any("ShiLingPanel")->SetActive(true);
    Any("shiling")->SetActive(true);
    app.Frame();
    const float scale = std::min(c.w / 720, c.h / 1280);
    for (const char* name : {"AccountBtn", "shiling", "YYB_UserBtn", "YYB_PrivacyBtn", "Agree",
                             "Refused", "shilingPanelBtnSure", "Toggle"}) {
      const plat::Rect r = Any(name)->transform()->ScreenRect();
      EXPECT_GE(r.x, 0) << name;
      EXPECT_GE(r.y, 0) << name;
      EXPECT_LE(r.x + r.w, c.w + 0.5f) << name;
      EXPECT_LE(r.y + r.h, c.h + 0.5f) << name;
    }
    const plat::Rect account = Any("AccountBtn")->transform()->ScreenRect();
    EXPECT_NEAR(account.w, 246 * 4.0f / 3 * scale, 1);
  }
}

}  // namespace
