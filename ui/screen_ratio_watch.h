// The screen-size watch, as the ui layer names it. The one watch is the HarmonyOS bridge
// (bridges/ad_sdk_harmony.h): every frame it compares the screen with the size it saw last and,
// on any change (and so on the first frame), logs the new size and raises OnScreenRatioChangeEvet
// with the device class. Adapters and canvas managers subscribe to the event here; the first
// time they do, the bridge is handed CommandMethod::GetIphoneDevice to class the screen with.
#pragma once

#include "bridges/ad_sdk_harmony.h"
#include "platform/scene/ui_event.h"

namespace ScreenAdapter {

// Raised with the device class whenever the screen's size changes.
plat::UiEvent<int>& OnScreenRatioChangeEvet();

// The watch is the bridge's component; an object carrying it is the game's one watch.
using ScreenRatioWatch = SDKManager::ADSDKHarmony;

}  // namespace ScreenAdapter
