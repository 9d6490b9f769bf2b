#include "bridges/ad_sdk_harmony.h"

#include <string>

#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/time/clock.h"

namespace SDKManager {

// ---- the real-time reading of an absence ----

std::int64_t AbsenceClock::NowMicros() {
  const plat::Clock* clock = plat::Time::Current();
  return clock ? clock->realtimeMicros() : 0;
}

double AbsenceClock::SecondsSince(std::int64_t startMicros) {
  return plat::MicrosToSeconds(NowMicros() - startMicros);
}

// ---- lifecycle and the screen-size watch ----

void ADSDKHarmony::Start() {
  plat::DontDestroyOnLoad(gameObject());
}

void ADSDKHarmony::CheckScreenSize() {
  const int w = plat::Screen::width();
  const int h = plat::Screen::height();
  if (w == m_screenWidth && h == m_screenHeight) return;
  plat::Log("Screen.width = >" + std::to_string(w) + "Screen.height = >" + std::to_string(h));
  m_screenWidth = w;
  m_screenHeight = h;
  OnScreenRatioChangeEvet().Invoke(DeviceClass ? DeviceClass() : 0);
}

// ---- events ----

int ADSDKHarmony::AddOnVideoCompleteCallBack(plat::LifeRef owner, std::function<void()> fn) {
  return OnVideoCompleteCallBack.AddListener(std::move(owner), std::move(fn));
}
void ADSDKHarmony::RemoveOnVideoCompleteCallBack(int id) {
  OnVideoCompleteCallBack.RemoveListener(id);
}
int ADSDKHarmony::AddOnVideoCloseCallBack(plat::LifeRef owner, std::function<void()> fn) {
  return OnVideoCloseCallBack.AddListener(std::move(owner), std::move(fn));
}
void ADSDKHarmony::RemoveOnVideoCloseCallBack(int id) {
  OnVideoCloseCallBack.RemoveListener(id);
}
int ADSDKHarmony::AddLoginSucessCallBack(plat::LifeRef owner, std::function<void(int)> fn) {
  return LoginSucessCallBack.AddListener(std::move(owner), std::move(fn));
}
void ADSDKHarmony::RemoveLoginSucessCallBack(int id) {
  LoginSucessCallBack.RemoveListener(id);
}
int ADSDKHarmony::AddOnBuyCallBack(plat::LifeRef owner,
                                   std::function<void(const std::string&)> fn) {
  return OnBuyCallBack.AddListener(std::move(owner), std::move(fn));
}
void ADSDKHarmony::RemoveOnBuyCallBack(int id) {
  OnBuyCallBack.RemoveListener(id);
}
int ADSDKHarmony::AddOnMakeUpHM(plat::LifeRef owner, std::function<void(const std::string&)> fn) {
  return OnMakeUpHM.AddListener(std::move(owner), std::move(fn));
}
void ADSDKHarmony::RemoveOnMakeUpHM(int id) {
  OnMakeUpHM.RemoveListener(id);
}

// ---- answers of the platform ----

void ADSDKHarmony::VideoFinishCallBack() {
  isVideoComplete = true;
}

void ADSDKHarmony::VideoCloseCallBack() {
  // The video took the sound; the game's music comes back first.
  if (ResumeMusic) ResumeMusic();
  // Only a video watched to its end pays; a close of an unfinished one is just a close.
  if (isVideoComplete) {
    isVideoComplete = false;
    OnVideoCompleteCallBack.Invoke();
  }
  OnVideoCloseCallBack.Invoke();
}

void ADSDKHarmony::OnPurchaseHMCallBack(const std::string& result) {
  OnBuyCallBack.Invoke(result);
  plat::Log("[鸿蒙调用]OnPurchaseHMCallBack:" + result);
}

void ADSDKHarmony::MakeUpHMCallBack(const std::string& result) {
  OnMakeUpHM.Invoke(result);
  plat::Log("[鸿蒙调用]MakeUpHMCallBack:" + result);
}

void ADSDKHarmony::OnInitCallBack() {
  plat::Log("[鸿蒙调用]OnInitCallBack");
}

// ---- rating by absence ----

void ADSDKHarmony::OnApplicationPause(bool paused) {
  plat::Log(std::string("[鸿蒙调用]OnApplicationPause:") + (paused ? "True" : "False"));
  if (!isgoRate) return;
  if (paused) {
    plat::Log("[鸿蒙调用]去评价，开始计时");
    isBegintime = true;
    pauseStartMicros_ = AbsenceClock::NowMicros();
    pauseStartTime = plat::MicrosToSeconds(pauseStartMicros_);
    return;
  }
  // A resume with no absence measured (the flag came up while away) proves nothing.
  if (!isBegintime) return;
  plat::Log("[鸿蒙调用]从评价返回");
  isBegintime = false;
  const double pauseDuration = AbsenceClock::SecondsSince(pauseStartMicros_);
  plat::Log("pauseDuration = " + std::to_string(pauseDuration));
  if (pauseDuration > kRatedAbsenceSeconds) {
    plat::Log("好评成功回调");
    plat::PlayerPrefs::SetInt(kIrateKey, 1);
    plat::PlayerPrefs::Save();
  }
}

}  // namespace SDKManager
