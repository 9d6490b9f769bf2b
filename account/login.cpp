#include "account/login.h"

#include <string_view>

#include "bridges/android_sdk_manager.h"
#include "menus/menu_scene_builder.h"
#include "menus/public_manager_fun.h"
#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/sound_manager.h"
#include "ui/command_method.h"

namespace account {

using plat::GameObject;
using plat::PlayerPrefs;
using ChannelName = SDK::ChannelSDKManager::ChannelName;

std::string ChannelNameExtensions::ToDisplayString(ChannelName channelName) {
  switch (channelName) {
    case ChannelName::Taptap:
      return "taptap";
    case ChannelName::Hykb:
      return "hykb";
    case ChannelName::Xiaomi:
      return "xiaomi";
    case ChannelName::Guanbao:
      return "guanbao";
  }
  return "Unknown";
}

const char* const kShiling16Text =
    "1、本游戏是一款棋类游戏，适用于年满16周岁及以上的用户，建议未成年人在家长监护下使用游戏产品。"
    "\n"
    "2、本游戏基于中国象棋玩法设计。主要操作方法即操作下棋进行象棋比赛，根据规则完成对局目标。"
    "游戏设有竞技对抗比赛，鼓励玩家提升和挑战自我。"
    "\n"
    "3、游戏中有用户实名认证系统，认证为未成年人无法进行游戏。"
    "\n"
    "4、本游戏以中国象棋为主题，需要玩家进行适量思考，有助于提升玩家的逻辑思维能力；能够带给玩家积"
    "极"
    "愉悦的情绪体验，增强玩家的自信心。";

namespace {

// The loading bar runs this many frames, whatever the real progress of the load.
constexpr int kLoadingFrames = 100;

void Show(const plat::Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

SDK::ChannelSDKManager* Channel() {
  if (!SDK::ChannelSDKManager::Instance) {
    plat::LogWarning("Login: no channel manager in the scene; making one");
    SDK::CreateChannelSDKManager();
  }
  return SDK::ChannelSDKManager::Instance;
}

}  // namespace

Login* Login::Ins() {
  return instance;
}

// ---- scene start ----

void Login::OnDestroy() {
  plat::ClearQuitGuard(this);
}

void Login::Update() {
  if (!plat::Input::GetKeyDown(plat::Key::Escape)) return;
  if (ShiLingPanel && ShiLingPanel->activeSelf()) {
    Show(ShiLingPanel, false);
    return;
  }
  if (quitTips_) {
    plat::Destroy(quitTips_.get());
    quitTips_ = nullptr;
    return;
  }
  // On the stage the scene's panels are laid out on (the notice's parent), over everything.
  GameObject* stage = ShiLingPanel ? ShiLingPanel->parentObject() : GameObject::Find("Canvas");
  if (stage) quitTips_ = plat::Templates::Instantiate(menus::kTemplateQuitTips, stage->transform());
}

void Login::Start() {
  // The back key asks first (Update); the channel's quit for the same key waits for the answer.
  // The window's close button still ends the program: nothing is lost here.
  plat::SetQuitGuard(this,
                     [](plat::QuitReason reason) { return reason == plat::QuitReason::BackKey; });
  // 1. The notice's button waits for the channel; the second caption is the one shown.
  Show(ShiLingBtn, false);
  Show(harmonyText, false);
  Show(otherText, true);

  // 2. Bindings.
  for (const plat::Ref<GameObject>* button :
       {&AgreeBtn, &RefusedBtn, &UserBtn, &PrivacyBtn, &Login_QQ_Btn, &Login_WX_Btn, &ShiLingBtn,
        &shilingPanelBtnSure, &AcountBtn}) {
    BindClick(*button);
  }
  plat::Ref<Login> self = this;
  if (YYB_UserBtn) {
    plat::EventTriggerListener::Get(YYB_UserBtn)->onClick = [self](GameObject*) {
      if (self) self->GotouserURL();
    };
  }
  if (YYB_PrivacyBtn) {
    plat::EventTriggerListener::Get(YYB_PrivacyBtn)->onClick = [self](GameObject*) {
      if (self) self->GotrivacyrURL();
    };
  }
  if (AgreeToggle) {
    AgreeToggle->onValueChanged.AddListener(lifeRef(),
                                            [this](bool on) { ToggleOnValueChanged(on); });
  }
  SettingLanuage();

  // 3. A new player's profile.
  WriteDefaultProfile();

  // 4. The build's channel label.
  plat::Log("当前渠道是" + ChannelLabel());

  // 5. The tall-screen background on tall phones.
  const bool tall = CommandMethod::GetIphoneDevice() == 1;
  Show(BackGround_X, tall);
  Show(BackGround, !tall);

  // 6. The canvas counts the screen's own pixels.
  if (CanvasScaler) {
    CanvasScaler->referenceResolution = {static_cast<float>(plat::Screen::width()),
                                         static_cast<float>(plat::Screen::height())};
  }

  // 7, 8. The first-start gate. The start is marked handled before the button shows (and saved
  // at once), so a restart before the press goes straight to the channel.
  plat::Log(std::string(kFirstInstallationKey) + "  = " +
            (PlayerPrefs::HasKey(kFirstInstallationKey) ? "True" : "False"));
  if (PlayerPrefs::GetInt(kFirstInstallationKey) == 1) {
    HarLogin();
    return;
  }
  Show(UserAgreementPanel, false);
  Show(LoadingBackground, false);
  PlayerPrefs::SetInt(kFirstInstallationKey, 1);
  PlayerPrefs::Save();
  Show(AcountBtn, true);
}

void Login::BindClick(const plat::Ref<GameObject>& go) {
  if (!go) return;
  plat::Ref<Login> self = this;
  plat::EventTriggerListener::Get(go)->onClick = [self](GameObject* clicked) {
    if (self) self->OnClickBtnFun(clicked);
  };
}

void Login::WriteDefaultProfile() {
  if (PlayerPrefs::GetInt(kNewPlayerKey) != 0) return;
  plat::Log("新用户 默认棋盘");
  PlayerPrefs::SetString(ToString(PlayerPad::PadOne), "1");
  DefineData::GetPlayerUserPadID = "pad1";
  PlayerPrefs::SetInt(kNewPlayerKey, 1);
  DefineData::GetPlayerUserID = std::to_string(plat::Random::Range(1, 10000));
  DefineData::GetPlayerUserHead =
      std::to_string(plat::Random::Range(1, DefineData::HeadImageMaxIndex + 1));
  DefineData::GetPlayerName = "玩家[" + std::to_string(plat::Random::Range(1, 10000)) + "]";
  PlayerPrefs::Save();
}

std::string Login::ChannelLabel() {
  using Flags = Android_SDkManager;
  if (Flags::DEFINE_DEUBG) return "测试无限钻石DEBUG";
  if (Flags::DEFINE_XIAOMI) return "XIAOMI";
  if (Flags::DEFINE_OPPO) return "OPPO";
  if (Flags::DEFINE_YYB) return "应用宝";
  if (Flags::DEFINEGoogle) return "google";
  return "其它渠道";
}

// ---- buttons ----

void Login::OnClickBtnFun(GameObject* go) {
  if (!go) return;
  if (auto* sound = SoundManager::Ins()) sound->PlayBtnSound();
  const std::string& name = go->name;
  if (name == "AccountBtn") {
    Show(AcountBtn, false);
    Show(LoadingBackground, true);
    HarLogin();
  } else if (name == "shiling") {
    Show(ShiLingPanel, true);
  } else if (name == "shilingPanelBtnSure") {
    Show(ShiLingPanel, false);
  } else if (name == "Agree") {
    Show(UserAgreementPanel, false);
    PlayerPrefs::SetInt(kFirstInstallationKey, 1);
    PlayerPrefs::Save();
    Show(AcountBtn, true);
  } else if (name == "Refused") {
    plat::RequestQuit(plat::QuitReason::Program);
  } else if (name == "User") {
    GotouserURL();
  } else if (name == "Privacy") {
    GotrivacyrURL();
  }
  // "WX" and "QQ": the two channel logins of other builds; nothing here.
}

void Login::GotouserURL() {
  plat::OpenURL(userUrl);
}

void Login::GotrivacyrURL() {
  plat::OpenURL(privacyUrl);
}

// ---- the channel start-up chain ----

void Login::HarLogin() {
  SDK::ChannelSDKManager* channel = Channel();
  // Purchases paid earlier but not credited yet may arrive from now on, in any scene.
  channel->SetMakeUpCallBack(&Login::MakeUpCallBack);
  plat::Ref<Login> self = this;
  channel->InitSDK([self](bool ok) {
    if (self) self->OnInit(ok);
  });
}

void Login::OnInit(bool ok) {
  // A channel that failed to start leaves the scene on the backdrop.
  if (!ok) return;
  UpdateShiling();
  SDK::ChannelSDKManager* channel = Channel();
  if (channel->GetChannelName() == ChannelNameExtensions::ToDisplayString(ChannelName::Guanbao)) {
    // The official channel lets only verified players in; the dialog starts the loading itself
    // once a player is verified as an adult.
    if (DefineData::CompliancnOk == 1) {
      StartLoadingScene();
    } else {
      Show(ComplianceNode, true);
    }
    return;
  }
  plat::Ref<Login> self = this;
  channel->Login([self](bool loggedIn) {
    if (self) self->OnLogin(loggedIn);
  });
}

void Login::OnLogin(bool ok) {
  if (ok) {
    StartLoadingScene();
    return;
  }
  // The player may try again.
  Show(AcountBtn, true);
  Show(LoadingBackground, false);
}

void Login::MakeUpCallBack(const std::string& productId) {
  plat::Log("[补单]MakeUpCallBack = " + productId);
  bool credited = false;
  for (size_t i = 0; i < DefineData::productId.size(); ++i) {
    if (DefineData::productId[i] != productId) continue;
    DefineData::GetGold += DefineData::Golds[i];
    credited = true;
  }
  // Paid gold must survive whatever happens next.
  if (credited) PlayerPrefs::Save();
}

// ---- the notice ----

void Login::UpdateShiling() {
  Show(ShiLingBtn, true);
  const std::string name = Channel()->GetChannelName();
  const std::string xiaomi = ChannelNameExtensions::ToDisplayString(ChannelName::Xiaomi);
  const bool match = name == xiaomi;
  plat::Log("适龄提示 渠道：" + name + " Xiaomi：" + xiaomi + " 相同：" +
            (match ? "True" : "False"));
  if (!match) return;
  if (shilingImage) shilingImage->sprite = shiling16;
  if (shilingText) shilingText->text = kShiling16Text;
}

// ---- loading ----

void Login::StartLoadingScene() {
  if (loading_) return;  // the menu is loading already
  loading_ = true;
  Show(LoadingBar, true);
  StartCoroutine(LoadMenuBehindBar(this));
}

plat::Coroutine Login::LoadMenuBehindBar(Login* self) {
  std::shared_ptr<plat::AsyncOperation> load =
      plat::SceneManager::LoadSceneAsync(menus::kMenuSceneName);
  if (load) load->allowSceneActivation = false;
  self->counter_ = 0;
  auto reading = [self] { return self->ShiLingPanel && self->ShiLingPanel->activeSelf(); };
  while (self->counter_ < kLoadingFrames) {
    co_await plat::WaitForEndOfFrame();
    // The age notice opened during the bar is being read: the menu waits until it is closed.
    if (reading()) continue;
    ++self->counter_;
    self->SetLoading(static_cast<float>(self->counter_) / kLoadingFrames);
    if (self->Loandnum) self->Loandnum->text = std::to_string(self->counter_) + "/100";
  }
  if (!load) co_return;
  while (reading()) co_await plat::WaitForEndOfFrame();
  load->allowSceneActivation = true;
  co_await load;
}

// ---- the scene's controls ----

void Login::ToggleOnValueChanged(bool isOn) {
  plat::Log(isOn ? "开" : "关");
  PlayerPrefs::SetInt(kAgreeTickKey, isOn ? 1 : 0);
}

void Login::Tips() {
  GameObject* tip = PublicManagerFun::SetTipsText(GameTipObj, "请勾选我已同意");
  if (plat::Text* text = PublicManagerFun::TipText(tip)) text->color = plat::Color::White();
}

void Login::SettingLanuage() {
  if (plat::SystemLanguage() == "ChineseSimplified") return;
  static constexpr std::string_view kTraditional[5] = {
      "遊戲服務協議和隱私政策",
      "感謝您使用本遊戲，您使用本遊戲應當閱讀並同意遊戲平臺服務協議和隱私保護政策；如果您拒絕，"
      "將無法進入遊戲.",
      "點擊查看 服務協議 和 隱私政策",
      "拒絕",
      "同意",
  };
  for (size_t i = 0; i < TextLanuage.size(); ++i) {
    if (TextLanuage[i]) TextLanuage[i]->text = std::string(kTraditional[i]);
  }
}

void Login::SetLoading(float value) {
  if (m_LoadImg) m_LoadImg->fillAmount = value;
}

}  // namespace account
