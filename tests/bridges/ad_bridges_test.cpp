// The advertising bridges on the virtual clock: the family's events through the manager, the
// rewarded video's end, the absence that marks the game as rated (pause and resume sent as the
// window sends them), the iOS aggregator's lines and comment countdown, the legacy Android bridge
// and the desktop's answers to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "bridges/activity.h"
#include "bridges/ad_sdk_harmony.h"
#include "bridges/ad_sdk_manager.h"
#include "bridges/android_sdk_manager.h"
#include "bridges/channel_sdk_manager.h"
#include "bridges/ios_ad.h"
#include "bridges/mini_game_sdk.h"
#include "data/settings.h"
#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace {

namespace fs = std::filesystem;
using namespace SDKManager;

class AdBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("xq-adbridges-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    plat::PlayerPrefs::Open((dir_ / "prefs.db").string());
    plat::SetOpenUrlRecording(true);
    plat::ClearRecordedUrls();
    plat::ClearQuitRequest();
    ADSDKManager::CurrentChannel = 0;
    ADSDKHarmony::ResumeMusic = [this] { ++resumes_; };
    iOSad::ShowCommentPanel = false;
  }
  void TearDown() override {
    ADSDKHarmony::ResumeMusic = nullptr;
    iOSad::Today = nullptr;
    ADSDKManager::CurrentChannel = 0;
    SDK::Activity::SetCurrent(nullptr);
    plat::ClearQuitRequest();
    plat::SetOpenUrlRecording(false);
    plat::PlayerPrefs::Close();
    fs::remove_all(dir_);
  }

  // The window's focus or minimise events, as the window loop pushes them.
  void Window(plat::InputEvent::Type type, double dt = 1.0 / 60) {
    plat::InputEvent e;
    e.type = type;
    app_.PushEvent(e);
    app_.Frame(dt);
  }

  plat::ScopedLogCapture log_;
  plat::Application app_;
  fs::path dir_;
  int resumes_ = 0;
};

TEST_F(AdBridgeTest, ManagerRaisesTheHarmonyEventsAgainOnlyForThatFamily) {
  CreateAdBridges();
  ADSDKHarmony* harmony = ADSDKHarmony::Ins();
  ADSDKManager* manager = ADSDKManager::Ins();
  ASSERT_NE(harmony, nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(ADSDKManager::GetInstance(), harmony);

  std::vector<std::string> seen;
  manager->OnVideoCompleteCallBack.AddListener([&] { seen.push_back("complete"); });
  manager->OnVideoCloseCallBack.AddListener([&] { seen.push_back("close"); });
  manager->LoginSucessCallBack.AddListener([&](int r) { seen.push_back(std::to_string(r)); });
  manager->OnBuyCallBack.AddListener([&](const std::string& r) { seen.push_back("buy " + r); });
  manager->OnMakeUpHM.AddListener([&](const std::string& r) { seen.push_back("makeup " + r); });
  harmony->VideoFinishCallBack();
  harmony->VideoCloseCallBack();
  harmony->LoginSucessCallBack.Invoke(7);
  harmony->OnPurchaseHMCallBack("com.qkxq.yb6");
  harmony->MakeUpHMCallBack("com.qkxq.yb1");
  EXPECT_EQ(seen, (std::vector<std::string>{"complete", "close", "7", "buy com.qkxq.yb6",
                                            "makeup com.qkxq.yb1"}));
  EXPECT_TRUE(log_.Contains("[鸿蒙调用]OnPurchaseHMCallBack:com.qkxq.yb6"));
  EXPECT_TRUE(log_.Contains("[鸿蒙调用]MakeUpHMCallBack:com.qkxq.yb1"));

  // A second manager woken while another family is active listens to nothing.
  plat::Destroy(manager->gameObject());
  app_.Frame();
  ADSDKManager::CurrentChannel = static_cast<int>(ADSDKManager::AdChannel::IOS);
  EXPECT_EQ(ADSDKManager::GetInstance(), nullptr);
  auto* other = plat::GameObject::Create("Other")->AddComponent<ADSDKManager>();
  int raised = 0;
  other->OnVideoCloseCallBack.AddListener([&] { ++raised; });
  harmony->VideoCloseCallBack();
  EXPECT_EQ(raised, 0);
}

TEST_F(AdBridgeTest, RewardedVideoEndsWithCompleteThenCloseOnlyWhenFinished) {
  struct Case {
    const char* name;
    std::vector<const char*> answers;
    std::vector<std::string> raised;
  };
  const Case cases[] = {
      {"closed early", {"close"}, {"close"}},
      {"finished", {"finish", "close"}, {"complete", "close"}},
      {"finished, then a close of the next video",
       {"finish", "close", "close"},
       {"complete", "close", "close"}},
      {"finish reported twice", {"finish", "finish", "close"}, {"complete", "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* harmony = plat::GameObject::Create("Harmony")->AddComponent<ADSDKHarmony>();
    std::vector<std::string> raised;
    harmony->OnVideoCompleteCallBack.AddListener([&] { raised.push_back("complete"); });
    harmony->OnVideoCloseCallBack.AddListener([&] { raised.push_back("close"); });
    resumes_ = 0;
    int closes = 0;
    for (std::string_view a : c.answers) {
      if (a == "finish") {
        harmony->VideoFinishCallBack();
      } else {
        harmony->VideoCloseCallBack();
        ++closes;
      }
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(resumes_, closes);  // the music comes back at every close
    plat::Destroy(harmony->gameObject());
    app_.Frame();
  }
}

TEST_F(AdBridgeTest, AnAbsenceOfMoreThanFiveSecondsWhileRatingMarksTheGameRated) {
  struct Case {
    double away;
    bool goRate;
    int irate;
  };
  const Case cases[] = {{5.0, true, 0}, {5.1, true, 1}, {30, false, 0}, {0.5, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.away << " s, isgoRate " << c.goRate);
    plat::PlayerPrefs::DeleteKey(kIrateKey);
    auto* harmony = plat::GameObject::Create("Harmony")->AddComponent<ADSDKHarmony>();
    harmony->isgoRate = c.goRate;
    app_.Frame();
    log_.Clear();
    Window(plat::InputEvent::Type::Pause);  // focus lost
    Window(plat::InputEvent::Type::Pause);  // then minimised: still the same absence
    EXPECT_EQ(harmony->isBegintime, c.goRate);
    Window(plat::InputEvent::Type::Resume, c.away - 1.0 / 60);
    EXPECT_FALSE(harmony->isBegintime);
    EXPECT_EQ(plat::PlayerPrefs::GetInt(kIrateKey, 0), c.irate);
    EXPECT_EQ(log_.Contains("好评成功回调"), c.irate == 1);
    EXPECT_TRUE(log_.Contains("[鸿蒙调用]OnApplicationPause:True"));
    EXPECT_EQ(log_.Contains("pauseDuration = "), c.goRate);
    plat::Destroy(harmony->gameObject());
    app_.Frame();
  }
}

TEST_F(AdBridgeTest, ResumeWithoutAMeasuredAbsenceMarksNothing) {
  auto* harmony = plat::GameObject::Create("Harmony")->AddComponent<ADSDKHarmony>();
  app_.RunFor(10);
  Window(plat::InputEvent::Type::Pause);
  harmony->isgoRate = true;  // the request came while the app was away
  Window(plat::InputEvent::Type::Resume, 8);
  EXPECT_EQ(plat::PlayerPrefs::GetInt(kIrateKey, 0), 0);
}

TEST_F(AdBridgeTest, ScreenWatchRaisesOnTheFirstFrameAndOnEveryChangeWithTheClass) {
  auto saved = ADSDKHarmony::DeviceClass;
  ADSDKHarmony::DeviceClass = [] { return plat::Screen::height() * 10 / plat::Screen::width(); };
  std::vector<int> seen;
  int id = ADSDKHarmony::OnScreenRatioChangeEvet().AddListener([&](int d) { seen.push_back(d); });
  CreateAdBridges();
  app_.RunFrames(3);
  app_.SetScreenSize({600, 800});
  app_.RunFrames(2);
  EXPECT_EQ(seen, (std::vector<int>{17, 13}));
  EXPECT_TRUE(log_.Contains("Screen.width = >600Screen.height = >800"));
  ADSDKHarmony::OnScreenRatioChangeEvet().RemoveListener(id);
  ADSDKHarmony::DeviceClass = saved;

  // The bridges survive a scene change.
  plat::SceneManager::Register("Scenes/Next", [](plat::Scene&) {});
  plat::SceneManager::LoadScene("Scenes/Next");
  app_.RunFrames(2);
  EXPECT_NE(ADSDKHarmony::Ins(), nullptr);
  EXPECT_NE(ADSDKManager::Ins(), nullptr);
}

TEST_F(AdBridgeTest, AggregatorLogsEveryCallbackAfterItsPrefix) {
  auto* ios = plat::GameObject::Create("Ios")->AddComponent<AdZoneAggregate_IOS>();
  using Fn = void (AdZoneAggregate_IOS::*)(const std::string&);
  struct Case {
    Fn fn;
    const char* prefix;
    bool error;
  };
  const Case cases[] = {
      {&AdZoneAggregate_IOS::OnBannerLoaded, "加载Banner成功，Id是: ", false},
      {&AdZoneAggregate_IOS::OnBannerLoadFailed, "加载Banner出错: ", true},
      {&AdZoneAggregate_IOS::OnBannerClick, "点击了OnBannerClick: ", false},
      {&AdZoneAggregate_IOS::OnBannerClose, "关闭了OnBannerClose: ", false},
      {&AdZoneAggregate_IOS::OnBannerDisplay, "横幅展示OnBannerDisplay: ", false},
      {&AdZoneAggregate_IOS::OnInterstitialLoaded, "加载插屏广告成功，Id是: ", false},
      {&AdZoneAggregate_IOS::OnInterstitialLoadFailed, "加载插屏广告出错: ", true},
      {&AdZoneAggregate_IOS::OnInterstitialClick, "点击了插屏OnInterstitialClick: ", false},
      {&AdZoneAggregate_IOS::OnInterstitialClose, "关闭了插屏OnInterstitialClose: ", false},
      {&AdZoneAggregate_IOS::OnInterstitialDisplay, "展示插屏OnInterstitialDisplay: ", false},
      {&AdZoneAggregate_IOS::OnInterstitialDisplayFailed, "展示插屏外部显示错误: ", true},
      {&AdZoneAggregate_IOS::OnVideoLoaded, "加载视频广告成功：", false},
      {&AdZoneAggregate_IOS::OnVideoLoadFailed, "加载视频广告出错：", true},
      {&AdZoneAggregate_IOS::OnVideoClick, "点击视频广告：", false},
      {&AdZoneAggregate_IOS::OnVideoClose, "关闭视频广告：", false},
      {&AdZoneAggregate_IOS::OnVideoDisplay, "展示视频广告：", false},
      {&AdZoneAggregate_IOS::OnVideoDisplayFailed, "展示视频广告出错：", true},
      {&AdZoneAggregate_IOS::OnVideoComplete, "视频广告完成~：", false},
      {&AdZoneAggregate_IOS::OnVideoSkip, "跳过视频广告：", false},
  };
  for (const Case& c : cases) {
    log_.Clear();
    (ios->*c.fn)(AdZoneAggregate_IOS::ZoneID_Video2);
    const auto lines = log_.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.prefix;
    EXPECT_EQ(lines[0].text, std::string(c.prefix) + "视频2");
    EXPECT_EQ(lines[0].level == plat::LogLevel::Error, c.error) << c.prefix;
  }
}

TEST_F(AdBridgeTest, AggregatorVideoRateBlockAndRatingPage) {
  auto* ios = plat::GameObject::Create("Ios")->AddComponent<AdZoneAggregate_IOS>();
  EXPECT_EQ(ios->Appid, Settings::Instance().GetString(settings_key::kIosAppStoreId));
  EXPECT_EQ(ios->AdQKSdkgetParamOf("QKIrate"), "");
  EXPECT_TRUE(ios->QK_AZPresentVideo() && ios->QK_AZPresentVideo_2() && ios->QK_AZPresentVideo_3());
  EXPECT_FALSE(ios->QK_AZIsVideoAvaliable());
  int closes = 0;
  ios->OnVideoCloseCallBack.AddListener([&] { ++closes; });
  EXPECT_FALSE(ios->PlayVideo());
  ios->OnVideoComplete(AdZoneAggregate_IOS::ZoneID_Video);
  EXPECT_TRUE(ios->PlayVideo());
  ios->OnVideoClose(AdZoneAggregate_IOS::ZoneID_Video);
  EXPECT_EQ(closes, 1);

  ios->RateBlock();
  EXPECT_EQ(plat::PlayerPrefs::GetInt(kIrateKey, 0), 1);
  EXPECT_TRUE(log_.Contains("好评成功回调"));
  ios->AdQKSdkrateWithUrl();
  EXPECT_EQ(
      plat::RecordedUrls(),
      std::vector<std::string>{Settings::Instance().GetString(settings_key::kStoreRatingPage)});
}

class CommentCountdownTest : public AdBridgeTest {
 protected:
  // Starts a countdown on `today` (year, month, day) and runs its first frame.
  iOSad* StartOn(int y, int m, int d) {
    iOSad::Today = [=] { return DateTime::Make(y, m, d, 9, 30); };
    auto* ad = plat::GameObject::Create("iOSad")->AddComponent<iOSad>();
    app_.Frame(kStep);
    return ad;
  }
  void Stop(iOSad* ad) {
    plat::Destroy(ad->gameObject());
    app_.Frame(kStep);
  }
  // Frames of a quarter second add up to whole seconds exactly.
  static constexpr double kStep = 0.25;
};

TEST_F(CommentCountdownTest, ResetsOnTheFirstStartOfALaterDateOnly) {
  struct Case {
    const char* stored;  // "" : never started
    int y, m, d;
    bool resets;
  };
  const Case cases[] = {
      {"", 2027, 1, 2, true},
      {"2027-01-02 00:00:00", 2027, 1, 2, false},  // the same date again
      {"2027-01-31 00:00:00", 2027, 2, 1, true},   // across a month
      {"2026-12-31 00:00:00", 2027, 1, 1, true},   // across a year
      {"2027-03-05 00:00:00", 2027, 3, 4, false},  // the clock went back: not a later date
      {"not a date", 2027, 1, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "'" << c.stored << "' then " << c.y << "-" << c.m << "-" << c.d);
    plat::PlayerPrefs::DeleteAll();
    if (*c.stored) plat::PlayerPrefs::SetString(kCommentDateKey, c.stored);
    plat::PlayerPrefs::SetInt("watchAds_comment", 42);
    plat::PlayerPrefs::SetInt(kCommentTimesKey, 2);
    iOSad* ad = StartOn(c.y, c.m, c.d);
    EXPECT_EQ(ad->watchAdsCD, c.resets ? 180 : 42);
    EXPECT_EQ(plat::PlayerPrefs::GetInt(kCommentTimesKey, -1), c.resets ? 0 : 2);
    if (c.resets) {
      EXPECT_EQ(plat::PlayerPrefs::GetString(kCommentDateKey),
                DateTime::Make(c.y, c.m, c.d).ToString());
    }
    Stop(ad);
  }
}

TEST_F(CommentCountdownTest, CountsDownByWholeSecondsAcrossStartsAndThenOpensThePanel) {
  iOSad* ad = StartOn(2027, 1, 2);
  app_.RunFor(29.75, kStep);  // with the first frame, 30 s
  EXPECT_EQ(ad->watchAdsCD, 150);
  Stop(ad);
  ad = StartOn(2027, 1, 2);  // a second start on the same date goes on from there
  EXPECT_EQ(ad->watchAdsCD, 150);
  EXPECT_FALSE(iOSad::ShowCommentPanel);
  app_.RunFor(149, kStep);
  EXPECT_EQ(ad->watchAdsCD, 1);
  EXPECT_FALSE(iOSad::ShowCommentPanel);
  app_.RunFor(1, kStep);
  EXPECT_EQ(ad->watchAdsCD, 0);
  EXPECT_TRUE(iOSad::ShowCommentPanel);
  app_.RunFor(3, kStep);
  EXPECT_EQ(ad->watchAdsCD, 0);  // held at 0
  EXPECT_EQ(plat::PlayerPrefs::GetInt("watchAds_comment", -1), 0);
}

TEST_F(AdBridgeTest, LegacyAndroidBridgeCallsTheActivityWithItsLines) {
  auto activity = std::make_unique<SDK::ScriptedActivity>();
  SDK::ScriptedActivity* calls = activity.get();
  SDK::Activity::SetCurrent(std::move(activity));
  auto* android = plat::GameObject::Create("Android")->AddComponent<Android_SDkManager>();
  struct Case {
    std::function<void()> call;
    const char* method;
    const char* line;  // "" : none
  };
  const Case cases[] = {
      {[&] { android->ExitGame(); }, "ExitGame", ""},
      {[&] { android->GetAgreement(true); }, "GetAgreement", ""},
      {[&] { android->LogintoAndroid(); }, "LogintoAndroid", "goAdnroid----------LogintoAndroid"},
      {[&] { android->ToOnshowVideo(); }, "ToOnshowVideo", "goAdnroid----------OnshowVideo"},
      {[&] { android->loginQQ(); }, "loginQQ", "goAdnroid----------loginQQ"},
      {[&] { android->loginWX(); }, "loginWX", "goAdnroid----------loginWX"},
      {[&] { android->ShowBanner(); }, "ShowBanner", "goAdnroid----------ShowBanner"},
      {[&] { android->HideBanner(); }, "HideBanner", "goAdnroid----------HideBanner"},
      {[&] { android->OppoMore(); }, "OppoMore", "goAdnroid----------loginWX"},
      {[&] { android->showcomment(); }, "showcomment", "goAdnroid----------showcomment"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    calls->ClearCalls();
    c.call();
    ASSERT_EQ(calls->calls().size(), 1u) << c.method;
    EXPECT_EQ(calls->calls()[0].method, c.method);
    const auto lines = log_.Lines();
    if (*c.line) {
      ASSERT_EQ(lines.size(), 1u) << c.method;
      EXPECT_EQ(lines[0].text, c.line);
    } else {
      EXPECT_TRUE(lines.empty()) << c.method;
    }
  }

  int videos = 0, logins = 0, relogins = 0;
  android->OnVideoCompleteCallBack.AddListener([&] { ++videos; });
  android->OnLoginCompleteCallBack.AddListener([&] { ++logins; });
  android->OnReLoginCallBack.AddListener([&] { ++relogins; });
  android->OnVideoComplete();
  android->OnLoginComplete();
  android->ShowReLogin();
  EXPECT_EQ(videos + logins + relogins, 3);
  EXPECT_TRUE(log_.Contains("OnVideoComplete"));
  EXPECT_TRUE(log_.Contains("OnLoginComplete"));
}

// On the desktop the channel layer answers the back key; this bridge does only on Android, so a
// press is one quit request and the menu's question is not opened and shut in one frame.
TEST_F(AdBridgeTest, BackKeyCallsExitGameOnlyWhereTheBridgeOwnsIt) {
  auto activity = std::make_unique<SDK::ScriptedActivity>();
  SDK::ScriptedActivity* calls = activity.get();
  SDK::Activity::SetCurrent(std::move(activity));
  auto* android = plat::GameObject::Create("Android")->AddComponent<Android_SDkManager>();
  auto escape = [&] {
    plat::InputEvent e;
    e.type = plat::InputEvent::Type::KeyDown;
    e.key = plat::Key::Escape;
    app_.PushEvent(e);
    app_.Frame();
  };
  escape();
  EXPECT_TRUE(calls->calls().empty());
  android->backKeyCallsExitGame = true;
  escape();
  app_.RunFrames(3);  // once per press, not per frame
  ASSERT_EQ(calls->calls().size(), 1u);
  EXPECT_EQ(calls->calls()[0].method, "ExitGame");
}

TEST_F(AdBridgeTest, DesktopActivityOpensTheStorePageAndTakesExitGameAsTheBackKey) {
  SDK::DesktopActivity desktop;
  const std::string page = Settings::Instance().GetString(settings_key::kStoreRatingPage);
  desktop.Call("rateToStore", {});
  desktop.Call("showcomment", {});
  EXPECT_EQ(plat::RecordedUrls(), (std::vector<std::string>{page, page}));

  plat::QuitReason reason = plat::QuitReason::Program;
  int asked = 0;
  plat::SetQuitGuard(this, [&](plat::QuitReason r) {
    reason = r;
    ++asked;
    return true;  // the scene asks the player instead
  });
  desktop.Call("ExitGame", {});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(reason, plat::QuitReason::BackKey);
  EXPECT_FALSE(plat::IsQuitRequested());
  plat::ClearQuitGuard(this);

  log_.Clear();
  desktop.Call("LogintoAndroid", {});
  for (const auto& line : log_.Lines()) EXPECT_NE(line.level, plat::LogLevel::Warning);
}

// The desktop stands in for a store that limits the game's asks for a rating.
TEST_F(AdBridgeTest, DesktopStoreAllowsAFewAsksADayAndNoneOnceAnswered) {
  SDK::Activity::SetCurrent(std::make_unique<SDK::DesktopActivity>());
  SDK::ChannelSDKManager* channel = SDK::CreateChannelSDKManager();
  auto ask = [&] {
    std::optional<bool> can;
    channel->GetCanRate(2, [&](bool ok) { can = ok; });
    app_.RunFor(1.0);
    return can;
  };
  EXPECT_EQ(ask(), true);
  EXPECT_EQ(ask(), true);
  EXPECT_EQ(ask(), false);  // two a day
  EXPECT_EQ(ask(), false);
  // The count is the day's: the asks of an earlier day do not hold today's back.
  plat::PlayerPrefs::SetString(SDK::kDesktopRateAsksDateKey, "2000-01-01");
  EXPECT_EQ(ask(), true);
  EXPECT_EQ(plat::PlayerPrefs::GetInt(SDK::kDesktopRateAsksKey, 0), 1);

  struct Case {
    const char* key;
    int value;
  };
  for (const Case& c : {Case{"Irate", 1}, Case{"isCommentSuccess", 1}, Case{"IsTodayComment", 3}}) {
    plat::PlayerPrefs::DeleteAll();
    plat::PlayerPrefs::SetInt(c.key, c.value);
    EXPECT_EQ(ask(), false) << c.key;
  }
  plat::PlayerPrefs::DeleteAll();
  plat::PlayerPrefs::SetInt("IsTodayComment", 1);
  EXPECT_EQ(ask(), true);
}

TEST_F(AdBridgeTest, MiniGameBridgesTakeTheirUnitsFromTheSettings) {
  auto* wx = plat::GameObject::Create("WX")->AddComponent<WXSDK>();
  auto* stark = plat::GameObject::Create("Stark")->AddComponent<StarkManager>();
  const Settings& s = Settings::Instance();
  EXPECT_EQ(wx->AdVideoId_1, s.GetString(settings_key::kWxVideoAdId));
  EXPECT_EQ(wx->Adbanner, s.GetString(settings_key::kWxBannerAdId));
  EXPECT_EQ(stark->videoAdid, s.GetString(settings_key::kStarkVideoAdId));
  EXPECT_EQ(stark->list_shareImgUrl, s.GetString(settings_key::kStarkShareImageUrl));
  EXPECT_EQ(StarkManager::static_shareText, "Tolvane");
  EXPECT_EQ(static_cast<int>(WXSDK::WitchVideo::Video_fuhuo), 9);
  stark->ErrorCallback(404, "no ad");
  wx->GotoMoreGameApp("wx6513270e269e0d37");
  EXPECT_TRUE(log_.Contains("404no ad"));
  EXPECT_TRUE(log_.Contains("wx6513270e269e0d37"));
}

}  // namespace
