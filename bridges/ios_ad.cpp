#include "bridges/ios_ad.h"

#include <optional>
#include <string>

#include "bridges/ad_sdk_harmony.h"
#include "data/settings.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "platform/time/clock.h"

namespace SDKManager {

// ---- the aggregator ----

void AdZoneAggregate_IOS::Awake() {
  const Settings& s = Settings::Instance();
  QKKey = s.GetString(settings_key::kIosAdAppKey);
  Appid = s.GetString(settings_key::kIosAppStoreId);
}

std::string AdZoneAggregate_IOS::AdQKSdkgetParamOf(const std::string&) const {
  return "";  // no aggregator, so no remote parameters
}

void AdZoneAggregate_IOS::AdQKSdkrateWithUrl() {
  plat::OpenURL(Settings::Instance().GetString(settings_key::kStoreRatingPage));
}

void AdZoneAggregate_IOS::RateBlock() {
  plat::Log("好评成功回调");
  plat::PlayerPrefs::SetInt(kIrateKey, 1);
  plat::PlayerPrefs::Save();
}

void AdZoneAggregate_IOS::OnBannerLoaded(const std::string& zoneId) {
  plat::Log("加载Banner成功，Id是: " + zoneId);
}
void AdZoneAggregate_IOS::OnBannerLoadFailed(const std::string& error) {
  plat::LogError("加载Banner出错: " + error);
}
void AdZoneAggregate_IOS::OnBannerClick(const std::string& zoneId) {
  plat::Log("点击了OnBannerClick: " + zoneId);
}
void AdZoneAggregate_IOS::OnBannerClose(const std::string& zoneId) {
  plat::Log("关闭了OnBannerClose: " + zoneId);
}
void AdZoneAggregate_IOS::OnBannerDisplay(const std::string& zoneId) {
  plat::Log("横幅展示OnBannerDisplay: " + zoneId);
}
void AdZoneAggregate_IOS::OnInterstitialLoaded(const std::string& zoneId) {
  plat::Log("加载插屏广告成功，Id是: " + zoneId);
}
void AdZoneAggregate_IOS::OnInterstitialLoadFailed(const std::string& error) {
  plat::LogError("加载插屏广告出错: " + error);
}
void AdZoneAggregate_IOS::OnInterstitialClick(const std::string& zoneId) {
  plat::Log("点击了插屏OnInterstitialClick: " + zoneId);
}
void AdZoneAggregate_IOS::OnInterstitialClose(const std::string& zoneId) {
  plat::Log("关闭了插屏OnInterstitialClose: " + zoneId);
}
void AdZoneAggregate_IOS::OnInterstitialDisplay(const std::string& zoneId) {
  plat::Log("展示插屏OnInterstitialDisplay: " + zoneId);
}
void AdZoneAggregate_IOS::OnInterstitialDisplayFailed(const std::string& error) {
  plat::LogError("展示插屏外部显示错误: " + error);
}
void AdZoneAggregate_IOS::OnVideoLoaded(const std::string& zoneId) {
  plat::Log("加载视频广告成功：" + zoneId);
}
void AdZoneAggregate_IOS::OnVideoLoadFailed(const std::string& error) {
  plat::LogError("加载视频广告出错：" + error);
}
void AdZoneAggregate_IOS::OnVideoClick(const std::string& zoneId) {
  plat::Log("点击视频广告：" + zoneId);
}
void AdZoneAggregate_IOS::OnVideoClose(const std::string& zoneId) {
  plat::Log("关闭视频广告：" + zoneId);
  OnVideoCloseCallBack.Invoke();
}
void AdZoneAggregate_IOS::OnVideoDisplay(const std::string& zoneId) {
  plat::Log("展示视频广告：" + zoneId);
}
void AdZoneAggregate_IOS::OnVideoDisplayFailed(const std::string& error) {
  plat::LogError("展示视频广告出错：" + error);
}
void AdZoneAggregate_IOS::OnVideoComplete(const std::string& zoneId) {
  plat::Log("视频广告完成~：" + zoneId);
  IsPlayVideo = true;
}
void AdZoneAggregate_IOS::OnVideoSkip(const std::string& zoneId) {
  plat::Log("跳过视频广告：" + zoneId);
}
void AdZoneAggregate_IOS::OnRemoteConfigLoaded() {
  plat::Log("加载远程配置成功...广告初始化...");
}
void AdZoneAggregate_IOS::OnRemoteConfigFailed() {
  plat::LogError("加载远程配置失败...广告初始化...");
}

// ---- the comment countdown ----

namespace {

// The calendar day of a stored text, or none when the text is not a date.
std::optional<DateTime> StoredDay(const std::string& text) {
  try {
    const DateTime d = TimerTools::ParseGeneral(text);
    return DateTime::Make(d.Year(), d.Month(), d.Day());
  } catch (const DateTimeFormatError&) {
    return std::nullopt;
  }
}

}  // namespace

void iOSad::DailyReset(const DateTime& today) {
  const DateTime day = DateTime::Make(today.Year(), today.Month(), today.Day());
  const std::string stored = plat::PlayerPrefs::GetString(kCommentDateKey, "");
  // A damaged date is treated as no date: the day starts afresh rather than never again.
  const std::optional<DateTime> last = stored.empty() ? std::nullopt : StoredDay(stored);
  if (last && day <= *last) return;
  plat::PlayerPrefs::SetInt(kCommentTimesKey, 0);
  plat::PlayerPrefs::SetInt(commentStr, watchTime);
  plat::PlayerPrefs::SetString(kCommentDateKey, day.ToString());
  plat::PlayerPrefs::Save();
}

void iOSad::ShowComment() {
  plat::Canvas* canvas = nullptr;
  for (plat::GameObject* root : plat::SceneManager::GetActiveScene().GetRootGameObjects())
    if ((canvas = root->GetComponentInChildren<plat::Canvas>())) break;
  if (!canvas) {
    plat::LogWarning(std::string("iOSad.ShowComment: no canvas to open ") + kIrateTemplate);
    return;
  }
  // Named as the template, as every panel the game opens is.
  if (plat::GameObject* panel = plat::Templates::Instantiate(kIrateTemplate, canvas->transform()))
    panel->name = "QKIrate";
}

void iOSad::Start() {
  DailyReset(Today ? Today() : DateTime::Now());
  watchAdsCD = plat::PlayerPrefs::GetInt(commentStr, 0);
}

void iOSad::Update() {
  speed += plat::Time::deltaTime();
  if (speed < 1) return;
  watchAdsCD -= 1;
  if (watchAdsCD <= 0) {
    watchAdsCD = 0;
    ShowCommentPanel = true;
  }
  // Stored after the clamp, so a finished countdown is kept as 0 and never runs below it.
  plat::PlayerPrefs::SetInt(commentStr, watchAdsCD);
  speed = 0;
}

}  // namespace SDKManager
