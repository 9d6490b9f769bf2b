// Small helpers shared by the table's interface components (GamePadUI, Tips, the result panels,
// the level menu): the current mode, localised text, the button sound, template-copy reference
// fix-up and win rates.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/localization_manager.h"
#include "platform/scene/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_graphics.h"
#include "profile/define_types.h"
#include "table/sound_manager.h"

namespace table_ui {

constexpr int kModeAI = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_DuiYiAI);
constexpr int kModeDouble = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_DuiYiDouble);
constexpr int kModeCanJu = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_CanJu);
constexpr int kModeQiPu = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_QiPu);
constexpr int kModeRank = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_RANK);
constexpr int kModeMatch = static_cast<int>(FIGHT_SCENE_MODE::FIGHT_MODE_MATCH);

// The mode the table plays (DefineData::FIGHTINGSCENENUM).
int Mode();
inline bool RankedOrMatched() {
  return Mode() == kModeRank || Mode() == kModeMatch;
}

// The localised text of key, or the key itself.
inline std::string L(std::string_view key) {
  return LocalizationManager::LocalizedOrKey(key);
}

inline void SetText(plat::Text* t, const std::string& s) {
  if (t) t->text = s;
}

inline void ButtonSound() {
  if (auto* s = SoundManager::Ins()) s->PlayBtnSound();
}

// wins of games, in percent; 0 before the first game.
inline float WinRate(int wins, int games) {
  return games > 0 ? static_cast<float>(wins) / static_cast<float>(games) * 100 : 0;
}

// After a template is copied: points a reference into the copied tree at the copy's object.
template <class T>
void Remap(plat::Ref<T>& ref, const plat::CloneMap& map) {
  if (!ref) return;
  if constexpr (std::is_same_v<T, plat::GameObject>) {
    ref = map.Map(ref.get());
  } else {
    ref = map.Map<T>(ref.get());
  }
}

// The clip an animator plays when switched on: its default clip, or the first; null without.
inline std::shared_ptr<plat::AnimationClip> DefaultClip(const plat::Animator& animator) {
  if (animator.clips.empty()) return nullptr;
  for (const auto& clip : animator.clips)
    if (clip->name == animator.defaultClip) return clip;
  return animator.clips.front();
}

// Takes one event back from a clip (the clip is shared by every copy of its template).
inline void RemoveClipEvent(plat::AnimationClip& clip, const plat::AnimationEvent& event) {
  auto& events = clip.events;
  auto it = std::find_if(events.begin(), events.end(), [&](const plat::AnimationEvent& e) {
    return e.functionName == event.functionName && e.time == event.time;
  });
  if (it != events.end()) events.erase(it);
}

}  // namespace table_ui
