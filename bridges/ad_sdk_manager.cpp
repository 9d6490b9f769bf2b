#include "bridges/ad_sdk_manager.h"

#include <string>

#include "bridges/ad_sdk_harmony.h"
#include "bridges/android_sdk_manager.h"
#include "bridges/ios_ad.h"
#include "bridges/mini_game_sdk.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace SDKManager {

IAdChannel* ADSDKManager::GetInstance() {
  if (CurrentChannel != static_cast<int>(AdChannel::Harmony)) return nullptr;
  return ADSDKHarmony::Ins();
}

void ADSDKManager::Awake() {
  plat::DontDestroyOnLoad(gameObject());
  source_ = GetInstance();
  if (!source_) return;
  const plat::LifeRef me = lifeRef();
  ids_[0] = source_->AddOnVideoCompleteCallBack(me, [this] { OnVideoCompleteCallBack.Invoke(); });
  ids_[1] = source_->AddOnVideoCloseCallBack(me, [this] { OnVideoCloseCallBack.Invoke(); });
  ids_[2] = source_->AddLoginSucessCallBack(me, [this](int r) { LoginSucessCallBack.Invoke(r); });
  ids_[3] =
      source_->AddOnBuyCallBack(me, [this](const std::string& r) { OnBuyCallBack.Invoke(r); });
  ids_[4] = source_->AddOnMakeUpHM(me, [this](const std::string& r) { OnMakeUpHM.Invoke(r); });
}

void ADSDKManager::OnDestroy() {
  // The family's bridge may have gone first (both are torn down with the program).
  if (!source_ || source_ != GetInstance()) return;
  source_->RemoveOnVideoCompleteCallBack(ids_[0]);
  source_->RemoveOnVideoCloseCallBack(ids_[1]);
  source_->RemoveLoginSucessCallBack(ids_[2]);
  source_->RemoveOnBuyCallBack(ids_[3]);
  source_->RemoveOnMakeUpHM(ids_[4]);
}

namespace {

template <class T>
void Keep(const char* name) {
  if (T::Ins()) return;
  plat::GameObject* go = plat::GameObject::Create(name);
  plat::DontDestroyOnLoad(go);
  go->AddComponent<T>();
}

}  // namespace

void CreateAdBridges() {
  Keep<ADSDKHarmony>("ADSDKHarmony");
  Keep<ADSDKManager>("ADSDKManager");
  Keep<Android_SDkManager>("Android_SDkManager");
  Keep<AdZoneAggregate_IOS>("AdZoneAggregate_IOS");
  Keep<WXSDK>("WXSDK");
  Keep<StarkManager>("StarkManager");
}

}  // namespace SDKManager
