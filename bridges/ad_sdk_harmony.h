// ADSDKHarmony: the HarmonyOS advertising bridge, and the screen-size watch of the whole game.
//
// Index
//   HarmonyLoginResult, HarmonyVerifyPlayerResult   what the platform's login answers carry
//   ADSDKHarmony
//     screen-size watch   every frame: on a new screen size (so on the first frame) one log line,
//                         then OnScreenRatioChangeEvet with the device class
//     rewarded video      VideoFinishCallBack marks the video finished; VideoCloseCallBack resumes
//                         the music, raises complete (only for a finished video), then close
//     purchases           OnPurchaseHMCallBack, MakeUpHMCallBack raise OnBuyCallBack, OnMakeUpHM
//     rating by absence   while isgoRate is set, an absence from the app of more than 5 s marks
//                         the game as rated ("Irate" = 1)
//   AbsenceClock          the real-time reading both absence rules measure with
//
// The watch's event and device classifier are class-wide, so adapters subscribe before (or
// without) a bridge. The ui layer hands in the classifier (CommandMethod::GetIphoneDevice, which
// logs the ratio and keeps the class) when it first reaches the event; the bridge cannot see
// that layer. The music resume is handed in the same way by the menus, which own the sounds.
//
// On the desktop the application pauses when the window loses the focus or is minimised and
// resumes when it gets it back (the layer sends both to OnApplicationPause).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "bridges/ad_sdk_manager.h"
#include "platform/scene/ui_event.h"

namespace SDKManager {

struct HarmonyLoginResult {
  int code = 0;
  bool needBinding = false;
  std::string playerId;
  std::string message;
  std::string deviceSymbol;
  std::string deviceModel;
  int loginIdType = 0;
};

struct HarmonyVerifyPlayerResult {
  int code = 0;
  std::string message;
};

// Real time since start in whole microseconds, on the layer's clock (a virtual one in tests and
// scripts), so that an absence of exactly 5 s reads as exactly 5 s and does not count.
struct AbsenceClock {
  static std::int64_t NowMicros();
  static double SecondsSince(std::int64_t startMicros);
};

// An absence this long or shorter is a glance away, not a visit to the store's rating page.
inline constexpr double kRatedAbsenceSeconds = 5.0;
inline constexpr const char* kIrateKey = "Irate";

class ADSDKHarmony : public plat::Singleton_<ADSDKHarmony>, public IAdChannel {
 public:
  // Screen-size watch
  static plat::UiEvent<int>& OnScreenRatioChangeEvet() {
    static plat::UiEvent<int> event;
    return event;
  }
  // The device class the event carries; 0 until the ui layer hands in its classifier.
  static inline std::function<int()> DeviceClass;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  // One comparison, as a frame makes it.
  void CheckScreenSize();

  // The background music's resume, handed in by the scene that owns the sounds.
  static inline std::function<void()> ResumeMusic;

  // Events
  plat::UiEvent<> OnVideoCompleteCallBack;
  plat::UiEvent<> OnVideoCloseCallBack;
  plat::UiEvent<int> LoginSucessCallBack;
  plat::UiEvent<const std::string&> OnBuyCallBack;
  plat::UiEvent<const std::string&> OnMakeUpHM;
  int AddOnVideoCompleteCallBack(plat::LifeRef owner, std::function<void()> fn) override;
  void RemoveOnVideoCompleteCallBack(int id) override;
  int AddOnVideoCloseCallBack(plat::LifeRef owner, std::function<void()> fn) override;
  void RemoveOnVideoCloseCallBack(int id) override;
  int AddLoginSucessCallBack(plat::LifeRef owner, std::function<void(int)> fn) override;
  void RemoveLoginSucessCallBack(int id) override;
  int AddOnBuyCallBack(plat::LifeRef owner, std::function<void(const std::string&)> fn) override;
  void RemoveOnBuyCallBack(int id) override;
  int AddOnMakeUpHM(plat::LifeRef owner, std::function<void(const std::string&)> fn) override;
  void RemoveOnMakeUpHM(int id) override;

  // Answers of the platform
  void VideoFinishCallBack() override;
  void VideoCloseCallBack() override;
  void OnPurchaseHMCallBack(const std::string& result) override;
  void MakeUpHMCallBack(const std::string& result);
  void OnInitCallBack();

  // Requests with nothing behind them in this build
  void ShowVideo() override {}
  void Login() override {}
  void OnLoginCallBack(const std::string&) override {}
  void OnVerifyPlayerHMCallBack(const std::string&) override {}
  void Comment() override {}
  void Vibration() override {}
  void MakeUpHM() override {}
  void BuyForHaromony(const std::string&) override {}
  void QueryEnvHM() {}
  void OnQueryEnvHMCallback(const std::string&) override {}
  void PlayerChanged() {}

  // State
  bool isVideoComplete = false;
  bool isgoRate = false;  // a platform build sets it when it sends the player to rate the game
  bool isBegintime = false;
  double pauseStartTime = 0;  // seconds since start when the absence began
  bool _isQueryEnvHM = false;
  HarmonyLoginResult m_LoginResult;

  // Lifecycle
  void Start() override;
  void Update() override { CheckScreenSize(); }
  void OnApplicationPause(bool paused) override;

 private:
  std::int64_t pauseStartMicros_ = 0;
};

}  // namespace SDKManager
