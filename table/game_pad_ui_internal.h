// Small helpers the files of GamePadUI share (game_pad_ui.cpp, game_pad_ui_capture.cpp,
// game_pad_ui_replay.cpp). Internal to the interface: no other part of the table includes it.
#pragma once

#include <string>
#include <string_view>

#include "bridges/channel_sdk_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"

namespace game_pad_ui_detail {

inline SoundManager* Sound() {
  return SoundManager::Ins();
}

inline SDK::ChannelSDKManager* Channel() {
  return SDK::ChannelSDKManager::Instance;
}

inline void SetActive(plat::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

inline plat::GameObject* Child(plat::GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  plat::Transform* t = parent->transform()->FindRecursive(name);
  return t ? t->gameObject() : nullptr;
}

inline plat::Text* TextOf(plat::GameObject* go) {
  return go ? go->GetComponentInChildren<plat::Text>(true) : nullptr;
}

// Copies the template at path under parent, through the pool when there is one.
inline plat::GameObject* LoadPanel(plat::GameObject* parent, const std::string& path) {
  if (PoolManager* pool = PoolManager::Ins()) return pool->LoadPrefab(parent, path);
  return plat::Templates::Instantiate(path, parent ? parent->transform() : nullptr);
}

}  // namespace game_pad_ui_detail
