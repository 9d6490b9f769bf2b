// The scene world: scenes, object lifetimes, templates and the lifecycle walks.
//
// Index
//   Destroy         an object or a component, now or after a delay      world_destroy.cpp
//   Instantiate     copies of trees and templates; DontDestroyOnLoad    world.cpp
//   Scene           one loaded scene: a name and its root objects       world_scenes.cpp
//   AsyncOperation  a scene load in progress (progress, isDone, ...)    world_scenes.cpp
//   SceneManager    Register, LoadScene(Async), GetActiveScene          world_scenes.cpp
//   Templates       "prefabs/Setting/Setting": Register, Load, ...     world_scenes.cpp
//   World           owns all of the above; one per Application
//     objects       World::Current(), CreateObject, Clone, cameras,
//                   layout groups, lookups, draw order                  world.cpp
//     lifecycle     waking, enabling, Start, update phases, pause       world_lifecycle.cpp
//     destroying    RequestDestroy, delayed destroys, FlushDestroys     world_destroy.cpp
//     scenes        RequestLoad, ProcessSceneLoads, the switch,
//                   the template registry, building templates           world_scenes.cpp
//     shared        what those files share (makes no promise)           world_internal.h
//
// Scene changes happen at the start of a frame, before input: the objects of the old scene
// (except those kept with DontDestroyOnLoad) get OnDisable/OnDestroy, the new scene's builder
// runs, then every new object wakes. An async load reports progress 0.9 from the first frame
// boundary on and stays there until allowSceneActivation is set; the switch then happens at the
// next frame boundary and isDone becomes true.
//
// Structural changes during a walk: the lifecycle walks iterate over a snapshot, so objects
// added during a walk are visited from the next walk on, and objects are freed only in the
// end-of-frame step, so no walk ever touches freed memory.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/types.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

namespace plat {

class Application;
class Camera;
class Canvas;
class LayoutGroup;

// Destroys an object (with its children) or one component at the end of this frame, or after
// `delay` seconds of game time.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
// Copies an object tree with its components. The copy of the root is named original + "(Clone)"
// and keeps its local placement; a null parent makes it a root of the active scene. Null when
// original is null.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
inline GameObject* Instantiate(const GameObject* original, GameObject* parent) {
  return Instantiate(original, parent ? parent->transform() : nullptr);
}
inline GameObject* Instantiate(const GameObject* original, std::nullptr_t) {
  return Instantiate(original, static_cast<Transform*>(nullptr));
}
// Copies the template registered under `path` (Templates::Load). Null and one log line when no
// template has that path.
GameObject* Instantiate(const std::string& templatePath, Transform* parent);
// Copies the object tree of a component and returns the copy's counterpart of it.
Component* InstantiateComponent(const Component* original, Transform* parent);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original,
                                                        Transform* parent = nullptr) {
  return static_cast<T*>(InstantiateComponent(original, parent));
}
// Keeps a root object (and its tree) across scene loads. On a child, its root is kept.
void DontDestroyOnLoad(GameObject* object);

class Scene {
 public:
  enum class Kind { Normal, Kept, Templates };
  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  bool isLoaded() const { return true; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}
  std::string name_;
  Kind kind_;
  bool unloading_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

class AsyncOperation {
 public:
  float progress() const { return progress_; }  // 0..0.9 while loading, 1 when done
  bool isDone() const { return done_; }
  bool IsDone() const { return done_; }  // lets background steps co_await a scene load
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class World;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  bool sync_ = false;
};

using SceneBuilder = std::function<void(Scene& scene)>;
using TemplateBuilder = std::function<void(GameObject* root)>;

struct SceneManager {
  // Registers the C++ builder of a scene; a builder makes the scene's root objects with
  // GameObject::Create(name).
  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);
  // Switches to the scene at the next frame boundary. Unknown names log one line and change
  // nothing.
  static void LoadScene(const std::string& name);
  // Starts a load; see the top of this file for the frames it takes. Null for unknown names.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene& GetActiveScene();
  // Called after each scene switch with the new scene.
  static int AddSceneLoadedListener(std::function<void(Scene&)> fn);
  static void RemoveSceneLoadedListener(int id);
};

struct Templates {
  // Registers the builder of a template. The builder fills the root it is given (named after
  // the last segment of the path) with components and children; templates never wake, update
  // or draw, only their copies do.
  static void Register(const std::string& path, TemplateBuilder builder);
  static bool IsRegistered(const std::string& path);
  // The template object (built on first use), or null and the log line
  // "RES: missing template '<path>'".
  static GameObject* Load(const std::string& path);
  // Load + Instantiate under parent.
  static GameObject* Instantiate(const std::string& path, Transform* parent);
};

class World {
 public:
  World();
  ~World();  // destroys every object (OnDisable/OnDestroy) and restores the previous world
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that static calls (GameObject::Find, SceneManager, ...) act on.
  static World* Current();
  Application* app() const { return app_; }

  // Scenes
  Scene& activeScene() { return *active_; }
  Scene& keptScene() { return *kept_; }
  Scene& templateScene() { return *templates_; }

  // Screen (pixels) and the camera viewport inside it (draw-list space, y down)
  Vec2 screenSize() const { return screen_; }
  void SetScreenSize(Vec2 size) { screen_ = size; }
  Rect CameraViewport() const;

  // Frame phases, in the order the Application calls them
  void ProcessSceneLoads();  // frame boundary: pending scene switches
  void RunStarts();          // Start for components enabled since last frame
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void AdvanceDelayedDestroys(float dt);  // Destroy(obj, delay) timers
  void FlushDestroys();                   // end of frame: free what was destroyed
  void SendApplicationPause(bool paused);
  // Visits active objects in draw order (scene roots, then kept roots; canvases by sorting
  // order). Used by drawing and hit testing.
  void ForEachRootInDrawOrder(const std::function<void(GameObject*)>& fn);

  // Something on screen moves by itself (a playing animation): the next frame is wanted even
  // if nothing else asks for it. Cleared as each frame begins (Application::Frame).
  void RequestFrame() { frameRequested_ = true; }
  bool frameRequested() const { return frameRequested_; }

  // Lookups (see GameObject::Find)
  GameObject* Find(std::string_view nameOrPath) const;
  // First object of that name in the live scenes, active or not (pre-order).
  GameObject* FindIncludingInactive(std::string_view name) const;
  std::vector<GameObject*> FindAllByName(std::string_view name, bool includeInactive) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

  // Everything the public free functions do
  GameObject* CreateObject(std::string name, Transform* parent);
  void RequestDestroy(GameObject* object, float delay);
  void RequestDestroy(Component* component, float delay);
  GameObject* Clone(const GameObject* original, Transform* parent, bool worldPositionStays,
                    CloneMap* mapOut = nullptr);
  void KeepAcrossScenes(GameObject* object);

  // Scene and template registry (SceneManager, Templates)
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  std::shared_ptr<AsyncOperation> RequestLoad(const std::string& name, bool async);
  int AddSceneLoadedListener(std::function<void(Scene&)> fn);
  void RemoveSceneLoadedListener(int id);
  void RegisterTemplate(const std::string& path, TemplateBuilder builder);
  bool HasTemplate(const std::string& path) const { return templateBuilders_.count(path) != 0; }
  GameObject* LoadTemplate(const std::string& path);

  // Cameras register themselves while enabled (Camera::main).
  void RegisterCamera(Camera* camera);
  void UnregisterCamera(Camera* camera);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // Layout groups register themselves while enabled; RunLayout arranges them, inner ones first.
  void RegisterLayout(LayoutGroup* group);
  void UnregisterLayout(LayoutGroup* group);
  void RunLayout();

  // Lifecycle plumbing used by GameObject/Component
  void OnComponentAdded(Component* c);
  void OnActiveChanged(GameObject* object);
  void OnEnabledChanged(Component* c);
  void BeginBuild();
  void EndBuild();
  bool IsLive(const GameObject* object) const;  // in a scene that wakes and updates
  // Called for every component as it is torn down, so the time layer can drop its work.
  void SetTeardownHook(std::function<void(Component*)> hook) { teardownHook_ = std::move(hook); }
  void SetDeactivateHook(std::function<void(Component*)> hook) {
    deactivateHook_ = std::move(hook);
  }

 private:
  friend class Application;
  struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    int framesSeen = 0;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    float remaining;
  };

  void syncSubtree(GameObject* root);
  void enableComponent(Component* c);
  void disableComponent(Component* c);
  bool shouldBeEnabled(const Component* c) const;
  void collectPreOrder(GameObject* root, std::vector<GameObject*>& out, bool activeOnly) const;
  void teardown(GameObject* object);
  void teardownComponent(Component* c);
  void removeObject(GameObject* object);
  void switchScene(const std::string& name);
  void runPhase(void (Component::*hook)());
  void snapshotRunnable(std::vector<Component*>& out) const;

  World* previous_ = nullptr;
  Application* app_ = nullptr;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> templates_;
  Scene* buildTarget_ = nullptr;
  Vec2 screen_{540, 960};

  int buildDepth_ = 0;
  std::vector<Ref<GameObject>> buildTouched_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Component*> scratch_;
  bool tearingDown_ = false;
  bool frameRequested_ = false;

  std::map<std::string, SceneBuilder> scenes_;
  std::deque<PendingLoad> loads_;
  std::map<int, std::function<void(Scene&)>> sceneLoaded_;
  int nextListenerId_ = 1;
  std::map<std::string, TemplateBuilder> templateBuilders_;
  std::map<std::string, GameObject*> builtTemplates_;

  std::vector<Camera*> cameras_;
  std::vector<LayoutGroup*> layouts_;
  std::function<void(Component*)> teardownHook_;
  std::function<void(Component*)> deactivateHook_;
};

}  // namespace plat
