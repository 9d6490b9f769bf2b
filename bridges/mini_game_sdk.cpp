#include "bridges/mini_game_sdk.h"

#include <string>

#include "data/settings.h"
#include "platform/base/log.h"

namespace SDKManager {

void WXSDK::Awake() {
  const Settings& s = Settings::Instance();
  AdVideoId_1 = s.GetString(settings_key::kWxVideoAdId);
  Adbanner = s.GetString(settings_key::kWxBannerAdId);
}

void WXSDK::GotoMoreGameApp(const std::string& appID) {
  plat::Log("[WXSDK]GotoMoreGameApp:" + appID);
}

void StarkManager::Awake() {
  const Settings& s = Settings::Instance();
  videoAdid = s.GetString(settings_key::kStarkVideoAdId);
  list_shareImgUrl = s.GetString(settings_key::kStarkShareImageUrl);
}

void StarkManager::ErrorCallback(int errorCode, const std::string& errorMessage) {
  plat::Log(std::to_string(errorCode) + errorMessage);
}

}  // namespace SDKManager
