// The rating prompt and the promotion panels in the real menu scene: the prompt opened by the
// profile's comment logic through the channel, its stars and late close button, the return from
// the store's page with the window's pause and resume, the iOS invitation, the endless game
// scroller stopped by a touch and restarted towards the other half, and the more-games buttons.
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bridges/activity.h"
#include "bridges/channel_sdk_manager.h"
#include "bridges/ios_ad.h"
#include "bridges/mini_game_sdk.h"
#include "data/settings.h"
#include "menu_fixture.h"
#include "menus/promo_panels.h"
#include "menus/public_manager_fun.h"
#include "platform/scene/ui_controls.h"
#include "profile/define_data.h"

namespace menu_test {
namespace {

constexpr int kHome = 999;
constexpr double kFrame = 1.0 / 60;

class PromoTest : public MainMenuTest {
 public:
  void SetUp() override {
    MainMenuTest::SetUp();
    plat::SetOpenUrlRecording(true);
    plat::ClearRecordedUrls();
    auto activity = std::make_unique<SDK::ScriptedActivity>();
    activity_ = activity.get();
    SDK::Activity::SetCurrent(std::move(activity));
    Open(kHome);
    SDK::CreateChannelSDKManager();
    app.Frame();
  }
  void TearDown() override {
    SDK::Activity::SetCurrent(nullptr);
    plat::SetOpenUrlRecording(false);
    MainMenuTest::TearDown();
  }

  // The rating prompt as a finished game opens it: the profile asks the channel, which agrees.
  panel_Comment* OpenComment() {
    EXPECT_NE(DefineData::Ins(), nullptr);
    if (!DefineData::Ins()) return nullptr;
    DefineData::Ins()->ShowComment();
    SDK::ScriptedActivity::Answer("OnCanRateCallBack", "true");
    app.Frame();
    GameObject* panel = Any("Comment");
    return panel ? panel->GetComponent<panel_Comment>() : nullptr;
  }
  void Window(plat::InputEvent::Type type, double dt = 1.0 / 60) {
    plat::InputEvent e;
    e.type = type;
    app.PushEvent(e);
    app.Frame(dt);
  }
  // The text of the newest thanks toast on the canvas, or "".
  std::string Toast() {
    GameObject* canvas = Find("Canvas");
    plat::Transform* tip = canvas ? canvas->transform()->FindRecursive("TIpLife") : nullptr;
    plat::Text* text = tip ? PublicManagerFun::TipText(tip->gameObject()) : nullptr;
    return text ? text->text : "";
  }
  GameObject* OpenTemplate(const char* path) {
    GameObject* go = plat::Templates::Instantiate(path, Find("Canvas")->transform());
    app.Frame();
    return go;
  }
  bool RateRequested() const {
    for (const auto& call : activity_->calls())
      if (call.method == "rateToStore") return true;
    return false;
  }

  SDK::ScriptedActivity* activity_ = nullptr;
};

// Every template path the game's code below the login names is registered once the menu is: a
// panel asked for never logs "missing template".
TEST_F(PromoTest, EveryTemplateTheGameAsksForIsRegistered) {
  const std::regex literal("\"(prefabs/[A-Za-z0-9_/]+)\"");
  std::set<std::string> paths;
  for (const char* folder : {"bridges", "profile", "ui", "table", "modes", "menus"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(XQ_SOURCE_DIR) / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string body = text.str();
      for (std::sregex_iterator m(body.begin(), body.end(), literal), end; m != end; ++m)
        paths.insert((*m)[1].str());
    }
  }
  EXPECT_TRUE(paths.count(menus::kTemplateComment));
  for (const std::string& path : paths) EXPECT_TRUE(plat::Templates::IsRegistered(path)) << path;
}

TEST_F(PromoTest, ProfileOpensThePromptWithItsCloseButtonLateAndTheLastChildUnwired) {
  panel_Comment* panel = OpenComment();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(Logged("missing template"));
  ASSERT_FALSE(activity_->calls().empty());
  EXPECT_EQ(activity_->calls()[0].method, "isCanRate");

  plat::Transform* stars = panel->BtnStarObj->transform();
  ASSERT_EQ(stars->childCount(), 6);
  for (int i = 0; i < 5; ++i)
    EXPECT_NE(stars->GetChild(i)->gameObject()->GetComponent<plat::EventTriggerListener>(), nullptr)
        << i;
  EXPECT_EQ(stars->GetChild(5)->gameObject()->GetComponent<plat::EventTriggerListener>(), nullptr);

  Wait(1.4);
  EXPECT_FALSE(panel->CloseBtn->activeSelf());
  Wait(0.15);
  ASSERT_TRUE(panel->CloseBtn->activeSelf());
  Shot("promo_comment");
  panel->BtnFun(stars->GetChild(5)->gameObject());  // no star: nothing
  app.Frame();
  ASSERT_NE(Any("Comment"), nullptr);
  Tap(panel->CloseBtn.get());
  EXPECT_EQ(Any("Comment"), nullptr);
  EXPECT_EQ(DefineData::IsTodayComment.Get(), 0);
}

TEST_F(PromoTest, OneToThreeStarsThankAndEndTodaysPrompt) {
  for (const char* star : {"star1", "star2", "star3"}) {
    SCOPED_TRACE(star);
    DefineData::IsTodayComment = 0;
    DefineData::isGoToGoogleComment = true;
    panel_Comment* panel = OpenComment();
    ASSERT_NE(panel, nullptr);
    Tap(Any(star));
    // The stars up to the one tapped light, and the prompt stays a moment to show them.
    const int n = star[4] - '0';
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(Any("star" + std::to_string(i))->GetComponent<plat::Image>()->sprite,
                i <= n ? panel_Comment::kStarOn : panel_Comment::kStarOff)
          << i;
    Tap(Any("star5"));  // the answer is given: a second star changes nothing
    EXPECT_FALSE(RateRequested());
    Wait(panel_Comment::kCloseAfterStars + 0.05);
    EXPECT_EQ(Any("Comment"), nullptr);
    EXPECT_FALSE(DefineData::isGoToGoogleComment);
    EXPECT_EQ(DefineData::IsTodayComment.Get(), 3);
    EXPECT_EQ(Toast(), "感谢评价！");
    EXPECT_FALSE(RateRequested());
    Wait(1.2);  // the toast is gone
  }
}

// The player leaves for the store's page; the window loses the focus, and how long it stays away
// says whether the game was rated.
TEST_F(PromoTest, BackFromTheStoreAfterThreeOrSixSeconds) {
  struct Case {
    const char* star;
    double away;
    int success;
    int today;
    bool thanks;
  };
  const Case cases[] = {
      {"star4", 3, 0, 3, false},
      {"star4", 6, 1, 0, true},
      {"star5", 5.0, 0, 3, false},
      {"star5", 5.1, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.star << " and back after " << c.away << " s");
    DefineData::IsTodayComment = 0;
    DefineData::isCommentSuccess = 7;
    activity_->ClearCalls();
    panel_Comment* panel = OpenComment();
    ASSERT_NE(panel, nullptr);
    Tap(Any(c.star));
    EXPECT_EQ(Any("star4")->GetComponent<plat::Image>()->sprite, panel_Comment::kStarOn);
    EXPECT_EQ(Any("star5")->GetComponent<plat::Image>()->sprite,
              std::string(c.star) == "star5" ? panel_Comment::kStarOn : panel_Comment::kStarOff);
    EXPECT_TRUE(DefineData::isGoToGoogleComment);
    EXPECT_TRUE(RateRequested());
    ASSERT_NE(Any("Comment"), nullptr);  // the prompt waits for the player's return

    Window(plat::InputEvent::Type::Pause);
    EXPECT_TRUE(panel->isBegintime);
    // Away in the store (a real clock caps the frame after it; the toast must not fade in it).
    app.Frame(c.away - kFrame);
    Window(plat::InputEvent::Type::Resume, kFrame);
    EXPECT_EQ(DefineData::isCommentSuccess.Get(), c.success);
    EXPECT_EQ(DefineData::IsTodayComment.Get(), c.today);
    EXPECT_EQ(Toast() == "感谢评价！", c.thanks);
    EXPECT_FALSE(DefineData::isGoToGoogleComment);  // the next prompt starts afresh
    app.Frame();
    EXPECT_EQ(Any("Comment"), nullptr);
    Wait(1.2);
  }
}

TEST_F(PromoTest, AFocusLossWithoutAStoreVisitLeavesThePromptAlone) {
  ASSERT_NE(OpenComment(), nullptr);
  Window(plat::InputEvent::Type::Pause);
  Window(plat::InputEvent::Type::Resume, 9);
  EXPECT_NE(Any("Comment"), nullptr);
  EXPECT_EQ(DefineData::IsTodayComment.Get(), 0);
  EXPECT_TRUE(Logged("panel_Comment OnApplicationPause:True"));
}

TEST_F(PromoTest, IosInvitationShowsItsCloseFromTwoSecondsAndOpensTheRatingPage) {
  plat::GameObject::Create("Ios")->AddComponent<SDKManager::AdZoneAggregate_IOS>();
  SDKManager::iOSad::ShowComment();  // as a result panel asks for it
  app.Frame();
  GameObject* panel = Any("QKIrate");
  ASSERT_NE(panel, nullptr);
  auto* invite = panel->GetComponent<QKIrateScipt>();
  Wait(1.9);
  EXPECT_FALSE(invite->Close->activeSelf());
  Wait(0.15);
  EXPECT_TRUE(invite->Close->activeSelf());
  Shot("promo_irate");
  Tap(invite->GotoIrate.get());
  EXPECT_EQ(Any("QKIrate"), nullptr);
  EXPECT_EQ(
      plat::RecordedUrls(),
      std::vector<std::string>{Settings::Instance().GetString(settings_key::kStoreRatingPage)});
}

class ScrollerTest : public PromoTest {
 public:
  void OpenScroller() {
    GameObject* panel = OpenTemplate(menus::kTemplateSharedGame);
    ASSERT_NE(panel, nullptr);
    scroller = panel->GetComponent<WXShaedGame>();
    ASSERT_NE(scroller, nullptr);
  }
  float Y() const { return scroller->ContentObj->transform()->anchoredPosition().y; }
  void Touch() {
    Press({20, 20}, plat::InputEvent::Type::PointerDown);  // on the shade, away from the list
    Press({20, 20}, plat::InputEvent::Type::PointerUp);
  }
  WXShaedGame* scroller = nullptr;
};

TEST_F(ScrollerTest, ATouchStopsTheLoopAndItRestartsTowardsTheOtherHalf) {
  struct Case {
    double runFirst;  // where the loop stands when touched
    bool upperHalf;
    const char* line;
  };
  const Case cases[] = {
      {3.5, true, "ScrollView is at the top!"},      // half way up
      {11.5, false, "ScrollView is at the bottom!"}  // on the way down, past the middle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OpenScroller();
    EXPECT_FLOAT_EQ(scroller->MovePos, 3.8f);  // 540 x 960 is not a tall screen
    Wait(c.runFirst);
    EXPECT_EQ(Y() >= 0, c.upperHalf) << Y();
    Shot(std::string("promo_scroller_") + (c.upperHalf ? "up" : "down"));
    Touch();
    scroller->speed = 0;  // the seconds count from the touch on
    const float stopped = Y();
    EXPECT_FALSE(scroller->my_sequen.IsActive());
    Wait(1.9);  // one whole-second tick: still held
    EXPECT_FLOAT_EQ(Y(), stopped);
    EXPECT_FALSE(Logged(c.line));
    Wait(0.2);  // the second tick sets it off again
    EXPECT_TRUE(Logged(c.line));
    EXPECT_TRUE(scroller->my_sequen.IsActive());
    Wait(0.5);
    if (c.upperHalf)
      EXPECT_LT(Y(), stopped);
    else
      EXPECT_GT(Y(), stopped);
    Wait(6.4);  // the first leg ends at the far end
    EXPECT_NEAR(Y(), c.upperHalf ? -380 : 380, 10);
    plat::Destroy(scroller->gameObject());
    app.Frame();
    log.Clear();
  }
}

TEST_F(ScrollerTest, EachRowOpensItsGameAndAnyOtherNameTheFirst) {
  plat::GameObject::Create("WXSDK")->AddComponent<SDKManager::WXSDK>();
  OpenScroller();
  const std::string ids = WXShaedGame::GetStringAppid();
  auto id = [&](int n) {  // the n-th identifier of the list, 1-based
    size_t start = 0;
    for (int i = 1; i < n; ++i) start = ids.find(',', start) + 1;
    return ids.substr(start, ids.find(',', start) - start);
  };
  struct Case {
    const char* name;
    int n;
  };
  for (const Case& c : {Case{"item3", 3}, Case{"item12", 12}, Case{"item1", 1}, Case{"x", 1}}) {
    log.Clear();
    GameObject* go = Any(c.name) ? Any(c.name) : GameObject::Create(c.name);
    scroller->GotoMoreGame(go);
    EXPECT_TRUE(Logged("[WXSDK]GotoMoreGameApp:" + id(c.n))) << c.name;
  }
  // A row's own button, tapped as the player would, once the list stands still.
  Touch();
  Tap(Any("item6")->transform()->Find("Button")->gameObject());  // in view at the start
  EXPECT_TRUE(Logged("[WXSDK]GotoMoreGameApp:" + id(6)));
}

TEST_F(PromoTest, MoreGamesButtonsOpenTheirPanelsAndTheirButtonsCloseThem) {
  GameObject* group = OpenTemplate(menus::kTemplateAddDesk);
  ASSERT_NE(group, nullptr);
  struct Case {
    const char* button;
    const char* panel;
    const char* closer;
  };
  const Case cases[] = {{"sharedGameBtn1", "SharedGame2", "Button"},
                        {"sharedGameBtn2", "SharedGame3", "Button"},
                        {"moregame", "SharedGame", "CloseSharedpanelBtn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Tap(Any(c.button));
    GameObject* panel = Any(c.panel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    Shot(std::string("promo_") + c.panel);
    EXPECT_EQ(panel->transform()->parent(), group->transform());
    Tap(panel->transform()->FindRecursive(c.closer)->gameObject());
    EXPECT_EQ(Any(c.panel), nullptr);
  }
  auto* desk = group->GetComponent<AddDesk>();
  desk->GotoAddGame(Any("AddDesk1"));  // not a button of the group
  app.Frame();
  EXPECT_EQ(group->transform()->childCount(), 3);
  const plat::Sequence pulse = desk->sequen;
  EXPECT_TRUE(pulse.IsActive());
  plat::Destroy(group);
  app.Frame();
  EXPECT_FALSE(pulse.IsActive());
}

}  // namespace
}  // namespace menu_test
