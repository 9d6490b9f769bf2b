#include "ui/screen_ratio_watch.h"

#include "ui/command_method.h"

namespace ScreenAdapter {

plat::UiEvent<int>& OnScreenRatioChangeEvet() {
  // The class is computed (logged and kept in CommandMethod::_iphoneDevice) at each change.
  if (!SDKManager::ADSDKHarmony::DeviceClass)
    SDKManager::ADSDKHarmony::DeviceClass = &CommandMethod::GetIphoneDevice;
  return SDKManager::ADSDKHarmony::OnScreenRatioChangeEvet();
}

}  // namespace ScreenAdapter
