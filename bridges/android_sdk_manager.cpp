#include "bridges/android_sdk_manager.h"

#include <string>

#include "bridges/activity.h"
#include "platform/base/log.h"
#include "platform/scene/event_system.h"

namespace {

void CallActivity(const std::string& method, std::vector<SDK::ActivityArg> args = {}) {
  SDK::Activity::Current().Call(method, args);
}

// Every call but ExitGame and GetAgreement is announced first.
void GoAndroid(const std::string& what) {
  plat::Log("goAdnroid----------" + what);
}

}  // namespace

// ---- calls to the activity ----

void Android_SDkManager::ExitGame() {
  CallActivity("ExitGame");
}

void Android_SDkManager::GetAgreement(bool agreement) {
  CallActivity("GetAgreement", {agreement ? 1 : 0});
}

void Android_SDkManager::LogintoAndroid() {
  GoAndroid("LogintoAndroid");
  CallActivity("LogintoAndroid");
}

void Android_SDkManager::ToOnshowVideo() {
  GoAndroid("OnshowVideo");
  CallActivity("ToOnshowVideo");
}

void Android_SDkManager::loginQQ() {
  GoAndroid("loginQQ");
  CallActivity("loginQQ");
}

void Android_SDkManager::loginWX() {
  GoAndroid("loginWX");
  CallActivity("loginWX");
}

void Android_SDkManager::ShowBanner() {
  GoAndroid("ShowBanner");
  CallActivity("ShowBanner");
}

void Android_SDkManager::HideBanner() {
  GoAndroid("HideBanner");
  CallActivity("HideBanner");
}

void Android_SDkManager::OppoMore() {
  // The more-games call has always been announced under the WeChat login's name.
  GoAndroid("loginWX");
  CallActivity("OppoMore");
}

void Android_SDkManager::showcomment() {
  GoAndroid("showcomment");
  CallActivity("showcomment");
}

// ---- answers of the activity ----

void Android_SDkManager::OnVideoComplete() {
  plat::Log("Android_SDkManager OnVideoComplete");
  OnVideoCompleteCallBack.Invoke();
}

void Android_SDkManager::OnLoginComplete() {
  plat::Log("Android_SDkManager OnLoginComplete");
  OnLoginCompleteCallBack.Invoke();
}

void Android_SDkManager::ShowReLogin() {
  OnReLoginCallBack.Invoke();
}

void Android_SDkManager::Update() {
  if (backKeyCallsExitGame && plat::Input::GetKeyDown(plat::Key::Escape)) ExitGame();
}
