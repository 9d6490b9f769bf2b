// Android_SDkManager: the legacy Android activity bridge, and the channel build flags.
//
// The flags say what kind of channel build this is. They are fixed for the whole run and read by
// the table, the menus and the login scene. The desktop build is the "google" kind:
// advertisements shown, no channel-specific labels.
//
// The component calls methods of the current activity (activity.h) by name: ExitGame,
// GetAgreement, LogintoAndroid, ToOnshowVideo, loginQQ, loginWX, ShowBanner, HideBanner, OppoMore
// and showcomment; every call but ExitGame and GetAgreement is logged first as
// "goAdnroid----------" and the operation. The activity's answers are OnVideoComplete,
// OnLoginComplete and ShowReLogin. On Android the back key calls ExitGame; on the desktop the
// channel layer answers the back key already (one quit request per press, so the menu's
// question is not opened and closed again in the same frame), and backKeyCallsExitGame stays off.
#pragma once

#include "platform/scene/singleton.h"
#include "platform/scene/ui_event.h"

class Android_SDkManager : public plat::Singleton_<Android_SDkManager> {
 public:
  static constexpr bool NoAdcommon = false;     // no advertisements: ad controls hidden
  static constexpr bool DEFINEGoogle = true;    // "google" label, customer-service element
  static constexpr bool DEFINE_VIVO = false;    // read nowhere
  static constexpr bool DEFINE_YYB = false;     // "应用宝" label, customer-service element
  static constexpr bool DEFINE_OPPO = false;    // "OPPO" label, extra menu controls
  static constexpr bool DEFINE_XIAOMI = false;  // "XIAOMI" label, customer-service element
  static constexpr bool DEFINE_DEUBG = false;   // "测试无限钻石DEBUG" label

  // Whether this program runs on Android, where the back key is this bridge's to answer.
  static constexpr bool kOnAndroid = false;

  // Events
  plat::UiEvent<> OnVideoCompleteCallBack;
  plat::UiEvent<> OnVideoCompleteCallBack1;
  plat::UiEvent<> OnVideoCloseCallBack;
  plat::UiEvent<> OnLoginCompleteCallBack;
  plat::UiEvent<> OnReLoginCallBack;
  bool IshaveOnvideo = false;
  bool backKeyCallsExitGame = kOnAndroid;

  // Calls to the activity
  void ExitGame();
  void GetAgreement(bool agreement);
  void LogintoAndroid();
  void ToOnshowVideo();
  void loginQQ();
  void loginWX();
  void ShowBanner();
  void HideBanner();
  void OppoMore();
  void showcomment();

  // Answers of the activity
  void OnVideoComplete();
  void OnLoginComplete();
  void ShowReLogin();

  void Update() override;
};
