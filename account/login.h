// Login: the controller of the login scene, the first scene of the game. It gives a new player a
// default profile, starts the channel (initialise, then log in), shows the age-appropriateness
// notice, holds the official channel's players back until they have passed real-name
// verification, and loads the menu behind a loading bar.
//
//   Start              bindings, the default profile, the channel label line, the tall-screen
//                      background, the canvas at the screen's own pixels, the first-start gate
//   OnClickBtnFun(go)  the scene's buttons, chosen by the object's name (table in login.cpp)
//   HarLogin           make-up handler, InitSDK → notice → "guanbao": verified? load : dialog;
//                      any other channel: Login → load, or the account button again
//   UpdateShiling      the notice: "xiaomi" shows the 16+ picture and text
//   StartLoadingScene  the menu loads behind the bar, held until the bar has run 100 frames;
//                      the bar waits while the age notice is open, so it is read, not replaced
//
// First start: the account button waits and no channel call is made until it is pressed; the
// start is marked handled ("FirstInstallationQKVexaGame" 1) before the button shows, so a
// restart before the press goes straight on. Every later start runs by itself.
//
// The scene (account/login_scene_builder.h) fills the fields below. Main thread only; the
// channel's answers arrive on it through the channel layer.
#pragma once

#include <array>
#include <string>

#include "bridges/channel_sdk_manager.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/time/coroutine.h"

namespace account {

// The texts that stand for the channel names when the game compares them with the channel's
// own name (GetChannelName()).
namespace ChannelNameExtensions {
// Taptap "taptap", Hykb "hykb", Xiaomi "xiaomi", Guanbao "guanbao", any other value "Unknown".
std::string ToDisplayString(SDK::ChannelSDKManager::ChannelName channelName);
}  // namespace ChannelNameExtensions

// The stored preferences of the login scene (integers).
inline constexpr const char* kFirstInstallationKey = "FirstInstallationQKVexaGame";
inline constexpr const char* kNewPlayerKey = "newpalyer";
inline constexpr const char* kAgreeTickKey = "isOnClickAgree";

// The four lines of the 16+ notice, joined by line breaks.
extern const char* const kShiling16Text;

class Login : public plat::Singleton_<Login> {
 public:
  static Login* Ins();

  void Start() override;
  // The back key: the notice closes as its 确定 does; otherwise the game asks before it quits
  // (a second press closes the question).
  void Update() override;
  void OnDestroy() override;

  // The scene's buttons by name: "AccountBtn", "shiling", "shilingPanelBtnSure", "Agree",
  // "Refused", "User", "Privacy"; "WX" and "QQ" do nothing.
  void OnClickBtnFun(plat::GameObject* go);
  void GotouserURL();
  void GotrivacyrURL();

  // The channel start-up chain.
  void HarLogin();
  // Replaces the login scene by the menu behind the loading bar.
  void StartLoadingScene();

  // Handlers of the scene's controls
  void ToggleOnValueChanged(bool isOn);
  void Tips();            // "请勾选我已同意" as a tip toast under GameTipObj
  void SettingLanuage();  // Traditional agreement texts unless the device speaks Simplified
  void SetLoading(float value);

  // The steps, callable on their own
  void WriteDefaultProfile();  // the default profile of a first run, once
  void UpdateShiling();        // the age-appropriateness notice
  // The build's channel label, from the channel build flags (only logged).
  static std::string ChannelLabel();

  // Scene fields
  plat::Ref<plat::CanvasScaler> CanvasScaler;
  plat::Ref<plat::GameObject> BackGround, BackGround_X;
  plat::Ref<plat::GameObject> UserAgreementPanel;
  plat::Ref<plat::GameObject> AgreeBtn, RefusedBtn, UserBtn, PrivacyBtn;
  plat::Ref<plat::GameObject> YYB_UserBtn, YYB_PrivacyBtn;
  plat::Ref<plat::GameObject> Login_QQ_Btn, Login_WX_Btn;
  plat::Ref<plat::GameObject> AcountBtn;  // the object "AccountBtn"
  plat::Ref<plat::GameObject> LoadingBackground;
  plat::Ref<plat::GameObject> LoadingBar;  // holds the bar; shown when the loading begins
  plat::Ref<plat::Image> m_LoadImg;
  plat::Ref<plat::Text> Loandnum;
  plat::Ref<plat::GameObject> ShiLingBtn, ShiLingPanel, shilingPanelBtnSure;
  plat::Ref<plat::Image> shilingImage;
  plat::Ref<plat::Text> shilingText;
  std::string shiling16;  // the 16+ picture
  plat::Ref<plat::GameObject> ComplianceNode;
  plat::Ref<plat::GameObject> harmonyText, otherText;
  plat::Ref<plat::GameObject> GameTipObj;
  plat::Ref<plat::Toggle> AgreeToggle;               // the agreement's tick box
  std::array<plat::Ref<plat::Text>, 5> TextLanuage;  // title, body, link line, refuse, agree
  std::string userUrl, privacyUrl;

 private:
  void BindClick(const plat::Ref<plat::GameObject>& go);
  void OnInit(bool ok);
  void OnLogin(bool ok);
  static void MakeUpCallBack(const std::string& productId);
  static plat::Coroutine LoadMenuBehindBar(Login* self);

  bool loading_ = false;
  int counter_ = 0;
  plat::Ref<plat::GameObject> quitTips_;
};

}  // namespace account
