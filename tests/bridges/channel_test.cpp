// The channel layer end to end: the manager on its scene object, the Android-style channel, and
// an activity played by the test (or the desktop activity answering from settings).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "bridges/activity.h"
#include "bridges/android_sdk.h"
#include "bridges/channel_sdk_manager.h"
#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"

namespace {

namespace fs = std::filesystem;
using SDK::ChannelSDKManager;
using SDK::ScriptedActivity;

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("xq-bridges-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    plat::PlayerPrefs::Open((dir_ / "prefs.db").string());
    auto activity = std::make_unique<ScriptedActivity>();
    activity_ = activity.get();
    SDK::Activity::SetCurrent(std::move(activity));
    manager_ = SDK::CreateChannelSDKManager();
    app_.Frame();
  }
  void TearDown() override {
    SDK::Activity::SetCurrent(nullptr);
    plat::PlayerPrefs::Close();
    fs::remove_all(dir_);
  }
  ChannelSDKManager& mgr() { return *ChannelSDKManager::Instance; }

  plat::Application app_;
  fs::path dir_;
  ScriptedActivity* activity_ = nullptr;
  ChannelSDKManager* manager_ = nullptr;
};

TEST_F(ChannelTest, InitialisationNamesTheChannelFromTheAnswer) {
  ASSERT_EQ(ChannelSDKManager::Instance, manager_);
  std::optional<bool> result;
  mgr().InitSDK([&](bool ok) { result = ok; });
  ASSERT_EQ(activity_->calls().size(), 1u);
  EXPECT_EQ(activity_->calls()[0].method, "initSDK");
  EXPECT_EQ(mgr().GetChannelName(), "guanbao");  // until the answer arrives
  EXPECT_FALSE(result.has_value());

  ScriptedActivity::Answer("OnInitSuccess", "false");
  EXPECT_EQ(mgr().GetChannelName(), "false");
  EXPECT_EQ(result, false);

  ScriptedActivity::Answer("OnInitSuccess", "taptap");  // the same callback answers again
  EXPECT_EQ(mgr().GetChannelName(), "taptap");
  EXPECT_EQ(result, true);
}

// The three answer tests differ, and each is kept exactly.
TEST_F(ChannelTest, AnswerTextsDecideSuccessPerKind) {
  struct Case {
    const char* answer;
    const char* text;
    bool expected;
  };
  const Case pay[] = {
      {"OnPayCallBack", "", true}, {"OnPayCallBack", "0", true}, {"OnPayCallBack", "false", false}};
  const Case video[] = {{"OnVideoPlayFinish", "1", true},
                        {"OnVideoPlayFinish", "true", false},
                        {"OnVideoPlayFinish", "0", false}};
  const Case rate[] = {{"OnCanRateCallBack", "true", true},
                       {"OnCanRateCallBack", "1", false},
                       {"OnCanRateCallBack", "True", false}};
  std::optional<bool> got;
  auto cb = [&](bool ok) { got = ok; };
  mgr().Payment("com.qkxq.yb6", cb);
  for (const Case& c : pay) {
    got.reset();
    ScriptedActivity::Answer(c.answer, c.text);
    EXPECT_EQ(got, c.expected) << c.answer << " '" << c.text << "'";
  }
  mgr().ShowRewardedVideoAd(cb);
  for (const Case& c : video) {
    got.reset();
    ScriptedActivity::Answer(c.answer, c.text);
    EXPECT_EQ(got, c.expected) << c.answer << " '" << c.text << "'";
  }
  mgr().GetCanRate(3, cb);
  for (const Case& c : rate) {
    got.reset();
    ScriptedActivity::Answer(c.answer, c.text);
    EXPECT_EQ(got, c.expected) << c.answer << " '" << c.text << "'";
  }
}

TEST_F(ChannelTest, RequestsReachTheActivityWithTheirArguments) {
  std::optional<bool> login;
  mgr().Login([&](bool ok) { login = ok; });
  ScriptedActivity::Answer("OnLoginSuccess", "");
  EXPECT_EQ(login, true);
  ScriptedActivity::Answer("OnLoginFail", "cancelled");
  EXPECT_EQ(login, false);

  mgr().Payment("com.qkxq.yb12", nullptr);
  mgr().GetCanRate(5, nullptr);
  mgr().ShowComment();
  const auto& calls = activity_->calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].method, "startLogin");
  EXPECT_EQ(calls[1].method, "initAdSDK");  // login success starts the advertising kits first
  EXPECT_EQ(calls[2].method, "initVideo");
  EXPECT_EQ(calls[3].method, "startPurchase");
  ASSERT_EQ(calls[3].args.size(), 5u);
  EXPECT_EQ(std::get<std::string>(calls[3].args[0]), "com.qkxq.yb12");
  EXPECT_EQ(std::get<std::string>(calls[3].args[1]), "1200");
  EXPECT_EQ(std::get<std::string>(calls[3].args[2]), "金币x1200");
  EXPECT_EQ(std::get<std::string>(calls[3].args[3]), "购买金币");
  EXPECT_EQ(std::get<std::string>(calls[3].args[4]), "");
  EXPECT_EQ(calls[4].method, "isCanRate");
  EXPECT_EQ(std::get<int32_t>(calls[4].args.at(0)), 5);
  EXPECT_EQ(calls[5].method, "rateToStore");
}

TEST_F(ChannelTest, MakeUpDeliversTheProductAndUnknownAnswersAreOnlyLogged) {
  std::string product;
  mgr().SetMakeUpCallBack([&](const std::string& id) { product = id; });
  ScriptedActivity::Answer("MakeUpCallBack", "com.qkxq.yb30");
  EXPECT_EQ(product, "com.qkxq.yb30");

  plat::ScopedLogCapture log;
  ScriptedActivity::Answer("OnVerifyPlayerCallBack", "1");  // no callback pending: only logged
  EXPECT_TRUE(log.Contains("[ChannelSDKManager][VerifyPlayer]触发玩家验证回调"));
  SDK::SendActivityMessage(SDK::kChannelManagerObjectName, "NoSuchAnswer", "x");
  EXPECT_TRUE(log.Contains("NoSuchAnswer"));
}

TEST_F(ChannelTest, BackKeyQuitsThroughTheActivity) {
  plat::InputEvent esc;
  esc.type = plat::InputEvent::Type::KeyDown;
  esc.key = plat::Key::Escape;
  app_.PushEvent(esc);
  app_.Frame();
  ASSERT_FALSE(activity_->calls().empty());
  EXPECT_EQ(activity_->calls().back().method, "quitGame");
}

TEST_F(ChannelTest, ASecondManagerDestroysItselfAndKeepsTheChannel) {
  SDK::ChannelSDK* channel = mgr().currentChannel();
  plat::GameObject* second = plat::GameObject::Create("SecondManager");
  second->AddComponent<ChannelSDKManager>();
  app_.Frame();
  EXPECT_EQ(ChannelSDKManager::Instance, manager_);
  EXPECT_EQ(mgr().currentChannel(), channel);
  EXPECT_EQ(plat::GameObject::Find("SecondManager"), nullptr);
}

TEST_F(ChannelTest, DebugModeSilencesOnlyTheManagerAndDefaultChannelLines) {
  plat::ScopedLogCapture log;
  mgr().isDebugMode = false;
  mgr().InitSDK(nullptr);
  mgr().ShowRewardedVideoAd(nullptr);
  EXPECT_FALSE(log.Contains("[ChannelSDKManager][InitSDK]"));
  EXPECT_TRUE(log.Contains("[ChannelSDK] AndroidSDK initSDK"));
  EXPECT_TRUE(log.Contains("SDKMANAGER ShowRewardedVideoAd"));
  // An expected path: written at info level, so the terminal stays quiet.
  for (const plat::LogLine& line : log.Lines()) {
    if (line.text.find("SDKMANAGER") != std::string::npos) {
      EXPECT_EQ(line.level, plat::LogLevel::Info) << line.text;
    }
  }
  EXPECT_TRUE(log.Contains("[ChannelSDK] AndroidSDK showVideo"));
  mgr().LocalStorageSetItem("k", "v");  // a default-channel step: silent now
  EXPECT_FALSE(log.Contains("LocalStorage"));
  mgr().isDebugMode = true;
  mgr().LocalStorageSetItem("k", "v");
  EXPECT_TRUE(log.Contains("\nKey:k\nValue:v"));
}

TEST_F(ChannelTest, TypedStoreWrappers) {
  mgr().SetBool("b", true);
  mgr().SetString("t", "true");
  mgr().SetInt("i", -42);
  mgr().SetFloat("f", 0.25f);
  mgr().SetString("junk", "12abc");
  EXPECT_TRUE(mgr().GetBool("b", false));
  EXPECT_FALSE(mgr().GetBool("t", true));  // only "1" is true
  EXPECT_TRUE(mgr().GetBool("absent", true));
  EXPECT_EQ(mgr().GetInt("i", 0), -42);
  EXPECT_EQ(mgr().GetInt("absent", 7), 7);
  EXPECT_EQ(mgr().GetFloat("f", 0), 0.25f);
  EXPECT_EQ(mgr().GetInt("junk", 0), std::nullopt);  // not a number: the call fails
  EXPECT_EQ(mgr().GetFloat("junk", 0), std::nullopt);
  EXPECT_TRUE(mgr().HasKey("i"));
  mgr().DeleteKey("i");
  EXPECT_FALSE(mgr().HasKey("i"));
  mgr().Save();
  mgr().DeleteAll();
  EXPECT_FALSE(mgr().HasKey("b"));
}

TEST_F(ChannelTest, FilesReportFailuresToTheCaller) {
  const std::string folder = (dir_ / "a" / "b").string();
  const std::string file = folder + "/x.bin";
  EXPECT_FALSE(mgr().ReadAllText(file).has_value());
  EXPECT_FALSE(mgr().WriteAllText(file, "x"));  // folder missing
  EXPECT_TRUE(mgr().CreateDirectory(folder));
  EXPECT_TRUE(mgr().ExistsDirectory(folder));
  EXPECT_TRUE(mgr().WriteAllBytes(file, {1, 2, 255}));
  EXPECT_EQ(mgr().ReadAllBytes(file), (SDK::Bytes{1, 2, 255}));
  EXPECT_TRUE(mgr().WriteAllText(file, "象棋"));
  EXPECT_EQ(mgr().ReadAllText(file), "象棋");
  EXPECT_FALSE(mgr().DeleteDirectory(folder));  // not empty: refused
  EXPECT_TRUE(mgr().DeleteFile(file));
  EXPECT_FALSE(mgr().ExistsFile(file));
  EXPECT_TRUE(mgr().DeleteDirectory(folder));
  EXPECT_EQ(mgr().GetNickName(), "Mossby");
  EXPECT_EQ(mgr().GetPlayerId(), "玩家id:88463895");
}

// Each forwarded operation writes its own line before the channel's (debug mode on).
TEST_F(ChannelTest, EveryForwardedOperationWritesItsLine) {
  const std::string file = (dir_ / "f.txt").string();
  struct Case {
    std::function<void(ChannelSDKManager&)> call;
    const char* managerLine;
    std::string channelLine;  // "" when the channel writes none of its own
  };
  const Case cases[] = {
      {[](auto& m) { m.InitSDK(nullptr); }, "[ChannelSDKManager][InitSDK]触发初始化SDK",
       "[ChannelSDK] AndroidSDK initSDK"},
      {[](auto& m) { m.Login(nullptr); }, "[ChannelSDKManager][Login]触发登录",
       "[ChannelSDK] AndroidSDK startLogin"},
      {[](auto& m) { m.MakeUp(); }, "[ChannelSDKManager][MakeUp]开始补单", "[ChannelSDK]默认补单"},
      {[](auto& m) { m.SetMakeUpCallBack(nullptr); }, "[ChannelSDKManager][MakeUp]设置补单",
       "[ChannelSDK]默认补单"},
      {[](auto& m) { m.Payment("com.qkxq.yb1", nullptr); }, "[ChannelSDKManager][Pay]触发支付",
       "[ChannelSDK] AndroidSDK startPurchase：com.qkxq.yb1 100"},
      {[](auto& m) { m.ExitApplication(); }, "[ChannelSDKManager][Exit]触发退出", ""},
      {[](auto& m) { m.ShowRewardedVideoAd(nullptr); }, "[ChannelSDKManager][Video]触发激励视频",
       "[ChannelSDK] AndroidSDK showVideo"},
      {[](auto& m) { m.ShowBannerVideoAd(); }, "[ChannelSDKManager][Video]触发横幅视频",
       "[ChannelSDK]默认SDK横幅视频"},
      {[](auto& m) { m.CloseBannerVideoAd(); }, "[ChannelSDKManager][Video]关闭横幅视频",
       "[ChannelSDK]默认SDK关闭横幅视频"},
      {[](auto& m) { m.ShowScreenVideoAd(); }, "[ChannelSDKManager][Video]触发开屏视频",
       "[ChannelSDK]默认SDK开屏视频"},
      {[](auto& m) { m.ShowRecommend(nullptr); }, "[ChannelSDKManager][Recommend]触发推荐指令",
       "[ChannelSDK]默认SDK 调用推荐指令"},
      {[](auto& m) { m.ShowComment(); }, "[ChannelSDKManager][Comment]触发好评指令",
       "[ChannelSDK] AndroidSDK rateToStore"},
      {[](auto& m) { m.GetCanRate(2, nullptr); },
       "[ChannelSDKManager][Comment]触发是否可以评价指令", "[ChannelSDK] AndroidSDK isCanRate：2"},
      {[](auto& m) {
         plat::Rect r;
         m.GetSafeArea(r);
       },
       "[ChannelSDKManager]获取安全区域", "[ChannelSDK]默认SDK 调用获取安全区域"},
      {[](auto& m) { m.GetLanguage(); }, "[ChannelSDKManager][InfoSystem]触发，获取系统语言",
       "[ChannelSDK]默认SDK 获取系统语言\nlanguge:"},
      {[](auto& m) { m.GetNickName(); }, "[ChannelSDKManager][InfoSystem]触发获取用户名称",
       "[ChannelSDK]默认SDK 获取默认昵称\nNickName:Mossby"},
      {[](auto& m) { m.GetPlayerId(); }, "[ChannelSDKManager][InfoSystem]触发获取用户ID",
       "[ChannelSDK]默认SDK 获取渠道ID\nChannelID:0"},
      {[&](auto& m) { m.WriteAllBytes(file, {1}); },
       "[ChannelSDKManager][FileSystem]触发本地写入byte数组", ""},
      {[&](auto& m) { m.ReadAllBytes(file); },
       "[ChannelSDKManager][FileSystem]触发本地读取byte数组",
       "[ChannelSDK]默认SDK  FileSystem本地读取文件(获取byte数组)\nPath:" + file},
      {[&](auto& m) { m.WriteAllText(file, "x"); },
       "[ChannelSDKManager][FileSystem]触发本地写入字符串",
       "[ChannelSDK]默认SDK  FileSystem写入文件(字符串)\nPath:" + file + "\nContent:x"},
      {[&](auto& m) { m.ReadAllText(file); }, "[ChannelSDKManager][FileSystem]触发本地读取字符串",
       "[ChannelSDK]默认SDK  FileSystem本地读取文件(获取字符串)\nPath:" + file},
      {[&](auto& m) { m.ExistsFile(file); },
       "[ChannelSDKManager][FileSystem]触发判断本地文件是否存在",
       "[ChannelSDK]默认SDK FileSystem判断文件是否存在\nPath:" + file},
      {[&](auto& m) { m.DeleteFile(file); }, "[ChannelSDKManager][FileSystem]触发本地删除文件",
       "[ChannelSDK]默认SDK FileSystem本地删除文件\nPath" + file},
      {[&](auto& m) { m.CreateDirectory(file); },
       "[ChannelSDKManager][FileSystem]触发创建本地文件夹",
       "[ChannelSDK]默认SDK FileSystem创建文件夹\nPath:" + file},
      {[&](auto& m) { m.ExistsDirectory(file); },
       "[ChannelSDKManager][FileSystem]触发判断本地文件夹是否存在",
       "[ChannelSDK]默认SDK FileSystem判断文件夹是否存在\nPath:" + file},
      {[&](auto& m) { m.DeleteDirectory(file); },
       "[ChannelSDKManager][FileSystem]触发本地删除文件夹",
       "[ChannelSDK]默认SDK FileSystem本地删除文件夹\nPath" + file},
      {[](auto& m) { m.GetStreamingAssetsPath(); },
       "[ChannelSDKManager][FileSystem]触发获取本地资源加载路径",
       "[ChannelSDK]默认SDK  FileSystem获取文件路径=》用于资源加载\nPath:"},
      {[](auto& m) { m.GetDataPath(); }, "[ChannelSDKManager][FileSystem]触发获取本地数据路径",
       "[ChannelSDK]默认SDK  FileSystem获取文件路径=》用于数据加载\nPath:"},
      {[](auto& m) { m.GetPersistentDataPath(); },
       "[ChannelSDKManager][FileSystem]触发获取本地存档路径",
       "[ChannelSDK]默认SDK  FileSystem:获取文件路径=>用于存档\nPath:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.managerLine);
    plat::ScopedLogCapture log;
    c.call(mgr());
    // The first line of the layer (the video request writes an error line before it).
    std::string first;
    for (const plat::LogLine& line : log.Lines()) {
      if (line.text.rfind("[Channel", 0) == 0) {
        first = line.text;
        break;
      }
    }
    EXPECT_EQ(first, c.managerLine);
    if (!c.channelLine.empty()) {
      EXPECT_TRUE(log.Contains(c.channelLine)) << c.channelLine;
    }
  }
}

// Each answer of the activity is logged by the manager, whether a callback waits or not.
TEST_F(ChannelTest, EveryAnswerWritesItsLine) {
  const std::pair<const char*, const char*> answers[] = {
      {"OnInitSuccess", "[ChannelSDKManager][InitSDK]触发初始化SDK回调"},
      {"OnLoginSuccess", "[ChannelSDKManager][Login]触发登录回调"},
      {"OnLoginFail", "[ChannelSDKManager][Login]触发登录回调"},
      {"OnVerifyPlayerCallBack", "[ChannelSDKManager][VerifyPlayer]触发玩家验证回调"},
      {"OnPayCallBack", "[ChannelSDKManager][Pay]触发支付回调"},
      {"OnVideoPlayFinish", "[ChannelSDKManager][Video] 广告播放完成回调"},
      {"VideoCloseCallBack", "[ChannelSDKManager][Video]触发激励视频关闭回调"},
      {"MakeUpCallBack", "[ChannelSDKManager][MakeUp]触发补单回调"},
      {"OnCanRateCallBack", "[ChannelSDKManager][Comment]触发是否可以评价回调"},
  };
  for (auto [answer, line] : answers) {
    plat::ScopedLogCapture log;
    ScriptedActivity::Answer(answer, "x");
    ASSERT_FALSE(log.Lines().empty()) << answer;
    EXPECT_EQ(log.Lines().front().text, line) << answer;
  }
}

// The default channel (the base class's own bodies) grants every request at once and logs
// each step through the manager.
class DefaultChannel : public SDK::ChannelSDK {
 public:
  void SetVideoCloseCallback(SDK::ObjectCallback cb) { OnShowRewardVideoCloseCallback = cb; }
};

TEST_F(ChannelTest, DefaultChannelGrantsEveryRequestAtOnce) {
  DefaultChannel channel;
  EXPECT_EQ(channel.channelName, "guanbao");
  plat::ScopedLogCapture log;
  std::vector<std::string> got;
  auto record = [&](const char* what) {
    return [&got, what](bool ok) { got.push_back(std::string(what) + (ok ? "+" : "-")); };
  };
  channel.InitSDK(record("init"));
  channel.Login(record("login"));
  channel.OnLoginFail("");
  channel.Payment("com.qkxq.yb1", record("pay"));
  channel.ShowRewardedVideoAd(record("video"));
  channel.ShowRecommend(record("recommend"));
  channel.GetCanRate(3, record("rate"));
  channel.VerifyPlayer(record("verify"));  // waits for its answer
  EXPECT_EQ(got, (std::vector<std::string>{"init+", "login+", "login-", "pay+", "video+",
                                           "recommend+", "rate+"}));
  channel.OnVerifyPlayerCallBack("0");
  EXPECT_EQ(got.back(), "verify+");
  EXPECT_TRUE(log.Contains("[ChannelSDK]默认SDK初始化"));
  EXPECT_TRUE(log.Contains("[ChannelSDK]默认SDK支付回调"));

  std::string product, closed;
  int entered = 0, left = 0;
  channel.SetMakeUpCallBack([&](const std::string& id) { product = id; });
  channel.OnMakeUpCallBack("com.qkxq.yb6");
  channel.SetVideoCloseCallback([&](const std::string& text) { closed = text; });
  channel.VideoCloseCallBack("whatever");
  channel.RegisterBackEndCallBack([&] { ++entered; }, [&] { ++left; });
  channel.OnEnterBackEnd();
  channel.OnExitBackEnd();
  channel.OnExitBackEnd();
  EXPECT_EQ(product, "com.qkxq.yb6");
  EXPECT_EQ(closed, "广告关闭");
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 2);

  plat::Rect rect{1, 2, 3, 4};
  channel.GetSafeArea(rect);
  EXPECT_EQ(rect, (plat::Rect{1, 2, 3, 4}));
  EXPECT_EQ(channel.GetLanguage(), plat::SystemLanguage());
  EXPECT_TRUE(log.Contains("[ChannelSDK]默认SDK 获取系统语言\nlanguge:" + plat::SystemLanguage()));
}

// The desktop activity answers from the settings after a delay on the game's clock.
TEST_F(ChannelTest, DesktopActivityAnswersFromSettingsOnTheClock) {
  SDK::Activity::SetCurrent(std::make_unique<SDK::DesktopActivity>());
  ::setenv("XIANGQI_CHANNEL_VIDEO_SUCCEEDS", "false", 1);
  std::optional<bool> init, video;
  mgr().InitSDK([&](bool ok) { init = ok; });
  mgr().ShowRewardedVideoAd([&](bool ok) { video = ok; });
  app_.Frame();
  EXPECT_FALSE(init.has_value());  // the answers take a moment
  app_.RunFor(1.0);
  ::unsetenv("XIANGQI_CHANNEL_VIDEO_SUCCEEDS");
  EXPECT_EQ(init, true);
  EXPECT_EQ(mgr().GetChannelName(), "desktop");
  EXPECT_EQ(video, false);
}

// Every answer the desktop activity gives follows its own setting; a refusal reaches the caller
// as false. "quitGame" ends the program.
TEST_F(ChannelTest, DesktopActivityRefusesWhatTheSettingsRefuse) {
  SDK::Activity::SetCurrent(std::make_unique<SDK::DesktopActivity>());
  const char* const refusals[] = {"XIANGQI_CHANNEL_LOGIN_SUCCEEDS",
                                  "XIANGQI_CHANNEL_PAYMENT_SUCCEEDS",
                                  "XIANGQI_CHANNEL_VIDEO_SUCCEEDS", "XIANGQI_CHANNEL_CAN_RATE"};
  std::optional<bool> login, pay, video, rate;
  for (bool refuse : {false, true}) {
    for (const char* name : refusals) {
      if (refuse)
        ::setenv(name, "false", 1);
      else
        ::unsetenv(name);
    }
    ::setenv("XIANGQI_CHANNEL_NAME", "taptap", 1);
    mgr().InitSDK(nullptr);
    mgr().Login([&](bool ok) { login = ok; });
    mgr().Payment("com.qkxq.yb30", [&](bool ok) { pay = ok; });
    mgr().ShowRewardedVideoAd([&](bool ok) { video = ok; });
    mgr().GetCanRate(3, [&](bool ok) { rate = ok; });
    app_.RunFor(1.0);
    EXPECT_EQ(mgr().GetChannelName(), "taptap");
    EXPECT_EQ(login, !refuse);
    EXPECT_EQ(pay, !refuse);
    EXPECT_EQ(video, !refuse);
    EXPECT_EQ(rate, !refuse);
  }
  for (const char* name : refusals) ::unsetenv(name);
  ::unsetenv("XIANGQI_CHANNEL_NAME");

  plat::ClearQuitRequest();
  mgr().ExitApplication();
  EXPECT_TRUE(plat::IsQuitRequested());
  plat::ClearQuitRequest();
}

}  // namespace
