// The advertising bridges: one small component per outside platform family, beside the channel
// layer (channel_sdk_manager.h). On the desktop the platform services behind them are absent, so
// most of their platform calls do nothing; what they carry is real: the screen-size watch, the
// rule that a long absence after a rating request marks the game as rated, the fixed zone names
// and the iOS comment countdown.
//
// Index
//   IAdChannel          the interface of an advertising family, operations in their fixed order
//   ADSDKManager        picks the family (AdChannel, CurrentChannel) and re-raises its events
//   CreateAdBridges     makes every bridge on its own object, kept across scenes
//
// The families' components live in ad_sdk_harmony.h (HarmonyOS, and the screen-size watch),
// android_sdk_manager.h (the legacy activity bridge and the channel build flags), ios_ad.h (the
// iOS aggregator and the comment countdown) and mini_game_sdk.h (the two mini-game platforms).
//
//   auto* ads = SDKManager::ADSDKManager::Ins();
//   ads->OnVideoCompleteCallBack.AddListener(lifeRef(), [this] { GrantReward(); });
#pragma once

#include <functional>
#include <string>

#include "platform/base/lifetime.h"
#include "platform/scene/singleton.h"
#include "platform/scene/ui_event.h"

namespace SDKManager {

// An advertising family. Each event pair adds a listener (dropped once `owner` dies) and removes
// one by the id the add returned.
class IAdChannel {
 public:
  virtual ~IAdChannel() = default;

  // Events
  virtual int AddOnVideoCompleteCallBack(plat::LifeRef owner, std::function<void()> fn) = 0;
  virtual void RemoveOnVideoCompleteCallBack(int id) = 0;
  virtual int AddOnVideoCloseCallBack(plat::LifeRef owner, std::function<void()> fn) = 0;
  virtual void RemoveOnVideoCloseCallBack(int id) = 0;
  virtual int AddLoginSucessCallBack(plat::LifeRef owner, std::function<void(int)> fn) = 0;
  virtual void RemoveLoginSucessCallBack(int id) = 0;
  virtual int AddOnBuyCallBack(plat::LifeRef owner, std::function<void(const std::string&)> fn) = 0;
  virtual void RemoveOnBuyCallBack(int id) = 0;
  virtual int AddOnMakeUpHM(plat::LifeRef owner, std::function<void(const std::string&)> fn) = 0;
  virtual void RemoveOnMakeUpHM(int id) = 0;

  // Videos, login, rating, purchases
  virtual void ShowVideo() = 0;
  virtual void VideoFinishCallBack() = 0;
  virtual void VideoCloseCallBack() = 0;
  virtual void Login() = 0;
  virtual void OnLoginCallBack(const std::string& result) = 0;
  virtual void OnVerifyPlayerHMCallBack(const std::string& result) = 0;
  virtual void Comment() = 0;
  virtual void Vibration() = 0;
  virtual void OnPurchaseHMCallBack(const std::string& result) = 0;
  virtual void OnQueryEnvHMCallback(const std::string& result) = 0;
  virtual void BuyForHaromony(const std::string& productID) = 0;
  virtual void MakeUpHM() = 0;
};

class ADSDKManager : public plat::Singleton_<ADSDKManager> {
 public:
  enum class AdChannel { Harmony = 0, IOS = 1, ANDROID = 2 };
  // The active family; only the HarmonyOS family has a bridge behind GetInstance.
  static inline int CurrentChannel = static_cast<int>(AdChannel::Harmony);

  // The family's bridge: the HarmonyOS one (when it is awake) while CurrentChannel is 0, else
  // nothing.
  static IAdChannel* GetInstance();

  // The family's events, raised again here with the same argument.
  plat::UiEvent<> OnVideoCompleteCallBack;
  plat::UiEvent<> OnVideoCloseCallBack;
  plat::UiEvent<int> LoginSucessCallBack;
  plat::UiEvent<const std::string&> OnBuyCallBack;
  plat::UiEvent<const std::string&> OnMakeUpHM;

  // Subscribes to the family's five events (to none when GetInstance gives nothing).
  void Awake() override;
  void OnDestroy() override;

 private:
  IAdChannel* source_ = nullptr;
  int ids_[5] = {};
};

// Makes the bridges the desktop game keeps for its whole run, each on an object of its own name
// kept across scenes: the HarmonyOS bridge first (it carries the screen-size watch, and the
// manager subscribes to it when it wakes), then the manager, the legacy Android bridge, the iOS
// aggregator and the two mini-game bridges. A bridge already awake is kept. The iOS comment
// countdown is left out: on the desktop it would only put a second invitation beside the rating
// prompt.
void CreateAdBridges();

}  // namespace SDKManager
