#include "bridges/activity.h"

#include "bridges/channel_sdk_manager.h"
#include "data/settings.h"
#include "data/timer_tools.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "platform/time/time_system.h"

namespace SDK {
namespace {

std::unique_ptr<Activity>& CurrentSlot() {
  static std::unique_ptr<Activity> current;
  return current;
}

std::string ArgText(const ActivityArg& arg) {
  if (const auto* text = std::get_if<std::string>(&arg)) return *text;
  return std::to_string(std::get<int32_t>(arg));
}

// The desktop's store, like the phone stores, limits how often a game may ask for a rating: at
// most maxCount times a day, and no more once the player has rated the game or has answered
// today's prompt. Each allowed ask is counted.
bool DesktopStoreLetsAsk(int maxCount) {
  using plat::PlayerPrefs;
  if (PlayerPrefs::GetInt(kDesktopRatedKeys[0], 0) == 1 ||
      PlayerPrefs::GetInt(kDesktopRatedKeys[1], 0) == 1 ||
      PlayerPrefs::GetInt(kDesktopTodayAnsweredKey, 0) == 3)
    return false;
  const std::string today = DateTime::Now().DateText();
  int asks = PlayerPrefs::GetString(kDesktopRateAsksDateKey, "") == today
                 ? PlayerPrefs::GetInt(kDesktopRateAsksKey, 0)
                 : 0;
  if (asks >= maxCount) return false;
  PlayerPrefs::SetString(kDesktopRateAsksDateKey, today);
  PlayerPrefs::SetInt(kDesktopRateAsksKey, ++asks);
  return true;
}

bool IsLegacyBridgeMethod(std::string_view method) {
  for (std::string_view m : {"GetAgreement", "LogintoAndroid", "ToOnshowVideo", "loginQQ",
                             "loginWX", "ShowBanner", "HideBanner", "OppoMore"})
    if (method == m) return true;
  return false;
}

}  // namespace

Activity& Activity::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<DesktopActivity>();
  return *slot;
}

void Activity::SetCurrent(std::unique_ptr<Activity> activity) {
  CurrentSlot() = std::move(activity);
}

void SendActivityMessage(std::string_view objectName, std::string_view method,
                         const std::string& text) {
  plat::GameObject* target = plat::GameObject::Find(objectName);
  ChannelSDKManager* manager = target ? target->GetComponent<ChannelSDKManager>() : nullptr;
  if (!manager) {
    plat::LogWarning("activity answer " + std::string(method) + " has no receiver " +
                     std::string(objectName));
    return;
  }
  if (!manager->ReceiveMessage(method, text)) {
    plat::LogWarning("activity answer " + std::string(method) + " is not an answer of the channel");
  }
}

// ---- the desktop's activity ----

void DesktopActivity::Call(const std::string& method, const std::vector<ActivityArg>& args) {
  const Settings& s = Settings::Instance();
  auto yes_no = [&](std::string_view key, const char* yes, const char* no) {
    return std::string(s.GetBool(key) ? yes : no);
  };
  if (method == "initSDK") {
    AnswerLater("OnInitSuccess", s.GetString(settings_key::kChannelName));
  } else if (method == "startLogin") {
    bool ok = s.GetBool(settings_key::kChannelLoginSucceeds);
    AnswerLater(ok ? "OnLoginSuccess" : "OnLoginFail", ok ? "" : "desktop login refused");
  } else if (method == "startPurchase") {
    plat::Log("desktop store: purchase of " + (args.empty() ? std::string("?") : ArgText(args[0])));
    AnswerLater("OnPayCallBack", yes_no(settings_key::kChannelPaymentSucceeds, "true", "false"));
  } else if (method == "showVideo") {
    AnswerLater("OnVideoPlayFinish", yes_no(settings_key::kChannelVideoSucceeds, "1", "0"));
  } else if (method == "isCanRate") {
    const int32_t* maxCount = args.empty() ? nullptr : std::get_if<int32_t>(&args[0]);
    const bool can =
        s.GetBool(settings_key::kChannelCanRate) && DesktopStoreLetsAsk(maxCount ? *maxCount : 0);
    AnswerLater("OnCanRateCallBack", can ? "true" : "false");
  } else if (method == "rateToStore" || method == "showcomment") {
    // The desktop's store is the game's page in the browser.
    const std::string page = s.GetString(settings_key::kStoreRatingPage);
    plat::Log("desktop store: rating page " + page);
    plat::OpenURL(page);
  } else if (method == "quitGame" || method == "ExitGame") {
    // What the channel sends for the back key: the scene on screen may take it over.
    plat::RequestQuit(plat::QuitReason::BackKey);
  } else if (IsLegacyBridgeMethod(method)) {
    // The legacy bridge's logins, videos and banners have no desktop counterpart.
    plat::Log("desktop activity: nothing behind " + method);
  } else if (method != "initAdSDK" && method != "initVideo") {
    plat::LogWarning("desktop activity: unknown method " + method);
  }
}

void DesktopActivity::AnswerLater(std::string method, std::string text) {
  auto deliver = [method, text] { SendActivityMessage(kChannelManagerObjectName, method, text); };
  plat::TimeSystem* time = plat::TimeSystem::Current();
  if (!time) {
    deliver();  // no clock running (tools): answer at once
    return;
  }
  float delay =
      static_cast<float>(Settings::Instance().GetDouble(settings_key::kChannelAnswerDelay));
  time->scheduler().Invoke(life_.Ref(), method, delay, std::move(deliver));
}

// ---- the scripted activity of tests ----

void ScriptedActivity::Call(const std::string& method, const std::vector<ActivityArg>& args) {
  calls_.push_back({method, args});
}

void ScriptedActivity::Answer(std::string_view method, const std::string& text) {
  SendActivityMessage(kChannelManagerObjectName, method, text);
}

}  // namespace SDK
