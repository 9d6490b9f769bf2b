// The iOS bridges: the advertising aggregator (AdZoneAggregate_IOS) and the comment countdown
// (iOSad).
//
// AdZoneAggregate_IOS names the aggregator's zones and logs every callback after its fixed
// prefix (load and display errors to the error log, the rest to the normal log). Its platform
// calls have nothing behind them in this build: the remote parameters read "", the three video
// presentations say yes, no video is ever available. Opening the rating page opens the store page
// of the settings in the browser. RateBlock, the aggregator's answer after a rating, marks the
// game as rated ("Irate" = 1).
//
// iOSad counts down, second by second, the time before the result panels may invite a comment:
// watchTime (180 s) once a day, kept across starts under the preference key in commentStr. The
// first start on a later calendar date resets it, and the profile's comment counter with it.
// The desktop game runs no countdown (CreateAdBridges leaves it out), so its flag stays down and
// the iOS invitation never doubles the rating prompt there.
#pragma once

#include <functional>
#include <string>

#include "data/timer_tools.h"
#include "platform/scene/singleton.h"
#include "platform/scene/ui_event.h"

namespace SDKManager {

class AdZoneAggregate_IOS : public plat::Singleton_<AdZoneAggregate_IOS> {
 public:
  // Zones
  static constexpr const char* ZoneID_Banner = "banner";
  static constexpr const char* ZoneID_Interstitial_Image = "插屏-图片";
  static constexpr const char* ZoneID_Interstitial_Video = "插屏-视频";
  static constexpr const char* ZoneID_Interstitial_HunHe = "插屏-混合";
  static constexpr const char* ZoneID_Video = "视频";
  static constexpr const char* ZoneID_Video2 = "视频2";
  static constexpr const char* ZoneID_Video3 = "视频3";
  static constexpr const char* ZoneID_Video_SubstituteId = "视频";

  std::string QKKey;  // the aggregator's application key (settings; secret)
  std::string Appid;  // the app-store identifier rated (settings)
  plat::UiEvent<> OnVideoCompleteCallBack;
  plat::UiEvent<> OnVideoCloseCallBack;
  bool IsPlayVideo = false;

  // Requests
  std::string AdQKSdkgetParamOf(const std::string& key) const;
  void AdQKSdkrateWithUrl();
  bool QK_AZPresentVideo() { return true; }
  bool QK_AZPresentVideo_2() { return true; }
  bool QK_AZPresentVideo_3() { return true; }
  bool QK_AZIsVideoAvaliable() { return false; }
  bool PlayVideo() const { return IsPlayVideo; }
  void AdQKSdkInit() {}
  void SdkrateWithTip() {}
  void LoadBanner() {}
  void ShowBanner() {}
  void HideBanner() {}
  void LoadInterstitial() {}
  void ShowInterstitial() {}
  void LoadSplash() {}
  void ShowSplash() {}

  // Answers of the aggregator
  void RateBlock();
  void OnBannerLoaded(const std::string& zoneId);
  void OnBannerLoadFailed(const std::string& error);
  void OnBannerClick(const std::string& zoneId);
  void OnBannerClose(const std::string& zoneId);
  void OnBannerDisplay(const std::string& zoneId);
  void OnInterstitialLoaded(const std::string& zoneId);
  void OnInterstitialLoadFailed(const std::string& error);
  void OnInterstitialClick(const std::string& zoneId);
  void OnInterstitialClose(const std::string& zoneId);
  void OnInterstitialDisplay(const std::string& zoneId);
  void OnInterstitialDisplayFailed(const std::string& error);
  void OnVideoLoaded(const std::string& zoneId);
  void OnVideoLoadFailed(const std::string& error);
  void OnVideoClick(const std::string& zoneId);
  void OnVideoClose(const std::string& zoneId);
  void OnVideoDisplay(const std::string& zoneId);
  void OnVideoDisplayFailed(const std::string& error);
  void OnVideoComplete(const std::string& zoneId);
  void OnVideoSkip(const std::string& zoneId);
  void OnRemoteConfigLoaded();
  void OnRemoteConfigFailed();

  void Awake() override;
};

class iOSad : public plat::Singleton_<iOSad> {
 public:
  // Set once the countdown has run out; the result panels read it.
  static inline bool ShowCommentPanel = false;

  int watchAdsCD = 0;  // seconds left
  int watchTime = 180;
  float speed = 0;  // frame time gathered towards the next whole second
  std::string commentStr = "watchAds_comment";

  // The local date Start resets by: the device's, unless a test hands in its own.
  static inline std::function<DateTime()> Today;

  // The daily reset for the given local date: the first time, or on a later calendar date than
  // the stored one, the profile's comment counter goes to 0, the countdown to watchTime, and the
  // date is stored.
  void DailyReset(const DateTime& today);

  // The iOS rating invitation (kIrateTemplate) under the first canvas of the scene on screen;
  // the result panels ask for it on every second win once the countdown has run out.
  static void ShowComment();

  void Start() override;
  void Update() override;
};

// The template of the iOS rating invitation (built by the menus).
inline constexpr const char* kIrateTemplate = "prefabs/haoping/QKIrate";

// The stored keys of the countdown's day and of the profile's comment counter it resets.
inline constexpr const char* kCommentDateKey = "DateTimecommtime";
inline constexpr const char* kCommentTimesKey = "Commtimes";

}  // namespace SDKManager
