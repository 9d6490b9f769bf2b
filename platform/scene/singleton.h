// The two singleton kinds the game's managers derive from.
//
//   class SoundManager : public plat::Singleton_<SoundManager> { ... };   // a component
//   if (auto* s = SoundManager::Ins()) s->PlayBtnSound();  // null while none is awake
//
// Every manager of the game today is a component (SoundManager, PoolManager, JsonManager,
// DefineData, ...). The plain kind is for a helper that needs no scene object:
//
//   class NameCache : public plat::Singleton<NameCache> { ... };
//   NameCache::Instance().Lookup(id);     // made on first access, lives until exit
#pragma once

#include "platform/scene/component.h"

namespace plat {

// A component whose static instance is set when it wakes and cleared when it is destroyed.
// A second one waking replaces the first as the instance (the game never makes two).
template <class T>
class Singleton_ : public Component {
 public:
  static inline T* instance = nullptr;
  static T* Ins() { return instance; }

 protected:
  Singleton_() = default;
  Singleton_(const Singleton_& other) : Component(other) {}

 private:
  void WakeHook() override { instance = static_cast<T*>(this); }
  void DestroyHook() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }
};

// A plain object made with its parameterless constructor on first access.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T object;
    return object;
  }

 protected:
  Singleton() = default;
};

}  // namespace plat
