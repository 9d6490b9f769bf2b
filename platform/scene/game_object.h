// GameObject: a named node of the scene tree with a Transform and a list of components.
//
// Index
//   GameObject::Create                   new object (root of the scene being built, or a child)
//   Find / FindWithTag / FindGameObjectsWithTag   lookups over the active objects of the scenes
//   SetActive / activeSelf / activeInHierarchy
//   AddComponent / GetComponent / GetComponentInChildren / GetComponentsInChildren
//   Destroy, Instantiate, DontDestroyOnLoad live in world.h.
//
// Objects are owned by their parent (roots by their scene) and freed only at the end of a frame,
// so a raw pointer stays valid for the rest of the frame in which the object was destroyed; keep
// a Ref<GameObject> in fields that outlive that.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace plat {

class Scene;

class GameObject {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Making objects. A null parent makes a root of the scene being built (the active scene
  // outside builders). Never null while an Application exists.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  static GameObject* Create(std::string name, GameObject* parent) {
    return Create(std::move(name), parent ? parent->transform() : nullptr);
  }
  static GameObject* Create(std::string name, std::nullptr_t) {
    return Create(std::move(name), static_cast<Transform*>(nullptr));
  }

  // Lookups over the active objects of the active scene and of the kept objects. A name with
  // '/' is a path from a root ("Canvas/Panel/Button"). Null quietly when absent; FindOrLog
  // also logs the name and the active scene, for an object the caller cannot do without.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindOrLog(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }
  World* world() const { return world_; }
  LifeRef lifeRef() const { return life_.Ref(); }
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Active state
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // True from Destroy until the object is freed at the end of the frame.
  bool IsDestroying() const;

  // Components
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;  // this object first
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;  // this object first, then its ancestors
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Calls the method bound under that name (Component::BindMethod) on every enabled component
  // of this object that has one; logs one line when none has. Returns how many were called.
  int SendMessage(const std::string& methodName);

  // Children (also reachable through transform())
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int i) const { return children_[i].get(); }
  GameObject* parentObject() const { return parent_; }

 private:
  friend class Transform;
  friend class World;
  friend class Scene;
  GameObject(World* world, std::string name);

  void addComponentPtr(std::unique_ptr<Component> c);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  World* world_ = nullptr;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  Lifetime life_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
};

// ---- inline template members ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  static_assert(!std::is_base_of_v<Transform, T>, "every object already has its Transform");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  if constexpr (std::is_copy_constructible_v<T>) {
    owned->cloner_ = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
  }
  addComponentPtr(std::move(owned));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  if constexpr (std::is_base_of_v<T, Transform> || std::is_base_of_v<Transform, T>) {
    if (auto* t = dynamic_cast<T*>(const_cast<Transform*>(&transform_))) return t;
  }
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  if constexpr (std::is_base_of_v<T, Transform> || std::is_base_of_v<Transform, T>) {
    if (auto* t = dynamic_cast<T*>(const_cast<Transform*>(&transform_))) out.push_back(t);
  }
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (T* t : GetComponents<T>()) {
    out.push_back(t);
    if (firstOnly) return;
  }
  for (const auto& ch : children_) {
    ch->collectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace plat
