// Scenes and templates: the registries behind SceneManager and Templates, loading a scene at
// the frame boundary (synchronously or in steps) and building templates on first use.
#include <memory>
#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/scene/world_internal.h"

namespace plat {
namespace {

std::string lastSegment(const std::string& path) {
  // "prefabs/Setting/Setting" gives "Setting"; a path without a slash is returned whole.
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

using world_detail::requireWorld;

// ---- Scene, SceneManager, Templates ----

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  // The vector is a copy, so roots may be added or removed while a caller loops over it. The
  // objects still belong to the scene.
  std::vector<GameObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  if (World* w = requireWorld("SceneManager::Register")) w->RegisterScene(name, std::move(builder));
}
bool SceneManager::IsRegistered(const std::string& name) {
  // Without a current world this is simply false, with no log line.
  return World::Current() && World::Current()->HasScene(name);
}
void SceneManager::LoadScene(const std::string& name) {
  if (World* w = requireWorld("SceneManager::LoadScene")) w->RequestLoad(name, false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  World* w = requireWorld("SceneManager::LoadSceneAsync");
  return w ? w->RequestLoad(name, true) : nullptr;
}
Scene& SceneManager::GetActiveScene() {
  return World::Current()->activeScene();
}
int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
  World* w = requireWorld("SceneManager::AddSceneLoadedListener");
  // Real ids start at 1, so the 0 returned without a world never matches a listener.
  return w ? w->AddSceneLoadedListener(std::move(fn)) : 0;
}
void SceneManager::RemoveSceneLoadedListener(int id) {
  if (World::Current()) World::Current()->RemoveSceneLoadedListener(id);
}

void Templates::Register(const std::string& path, TemplateBuilder builder) {
  if (World* w = requireWorld("Templates::Register")) w->RegisterTemplate(path, std::move(builder));
}
bool Templates::IsRegistered(const std::string& path) {
  return World::Current() && World::Current()->HasTemplate(path);
}
GameObject* Templates::Load(const std::string& path) {
  World* w = requireWorld("Templates::Load");
  return w ? w->LoadTemplate(path) : nullptr;
}
GameObject* Templates::Instantiate(const std::string& path, Transform* parent) {
  GameObject* t = Load(path);
  // A non-null template implies that a current world exists, since Load went through it. A missing
  // one has already been logged there.
  return t ? World::Current()->Clone(t, parent, false) : nullptr;
}

// ---- scenes ----

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  // Registering a name again replaces its builder, which takes effect the next time that scene is
  // loaded.
  scenes_[name] = std::move(builder);
}

std::shared_ptr<AsyncOperation> World::RequestLoad(const std::string& name, bool async) {
  if (!HasScene(name)) {
    LogError("SCENE: missing scene '" + name + "'");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  op->sync_ = !async;
  // Nothing is built yet. Requests are served in the order they were made, at most one switch per
  // ProcessSceneLoads call.
  loads_.push_back({op, 0});
  return op;
}

int World::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
  int id = nextListenerId_++;
  sceneLoaded_[id] = std::move(fn);
  return id;
}

void World::RemoveSceneLoadedListener(int id) {
  sceneLoaded_.erase(id);
}

void World::ProcessSceneLoads() {
  if (loads_.empty()) return;
  PendingLoad& front = loads_.front();
  std::shared_ptr<AsyncOperation> op = front.op;
  if (!op->sync_) {
    // The first call sees 0, reports 0.9 and returns; the second sees 1 and may activate. An async
    // load therefore needs at least two frame boundaries, a synchronous one just one.
    if (front.framesSeen++ == 0) {
      op->progress_ = 0.9f;  // the scene is built on activation; "loaded" from here on
      return;
    }
    // A load that waits for activation stays at the front, so later requests wait behind it.
    if (!op->allowSceneActivation) return;
  }
  // Removed before the switch because builders and listeners may request further loads. `front` is
  // invalid from here on; the shared pointer `op` keeps the operation alive for the lines below.
  loads_.pop_front();
  switchScene(op->scene_);
  op->progress_ = 1;
  op->done_ = true;
}

void World::switchScene(const std::string& name) {
  // Destroys already requested are finished while the old scene is still the active one.
  FlushDestroys();
  // Old scene out: its objects no longer wake, then say goodbye, children first.
  std::unique_ptr<Scene> old = std::move(active_);
  old->unloading_ = true;
  // From here on activeScene() is the new, still empty scene, even for the goodbye calls of the
  // old objects.
  active_.reset(new Scene(name, Scene::Kind::Normal));
  // The size is checked again at each step because a callback may shrink the list of roots.
  for (int i = static_cast<int>(old->roots_.size()) - 1; i >= 0; --i)
    if (i < static_cast<int>(old->roots_.size())) teardown(old->roots_[i].get());
  // Handles destroys requested by the goodbye calls while the memory of the old objects is still
  // there; the reset below then frees them.
  FlushDestroys();
  old.reset();

  // New scene in: built whole, then woken parent first.
  auto it = scenes_.find(name);
  BeginBuild();
  // Saved and put back so that one build can run inside another without losing its target scene.
  Scene* saved = buildTarget_;
  buildTarget_ = active_.get();
  if (it != scenes_.end()) it->second(*active_);
  buildTarget_ = saved;
  // The single changes noted during the build give way to the list of roots. Syncing each root
  // covers its whole tree, in root order and parents first.
  buildTouched_.clear();
  for (auto& r : active_->roots_) buildTouched_.push_back(r.get());
  EndBuild();
  // A copy is walked, so listeners may add or remove listeners. One removed during this loop is
  // still called this time, and one added waits for the next switch.
  auto listeners = sceneLoaded_;
  for (auto& [id, fn] : listeners) fn(*active_);
}

// ---- templates ----

void World::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
  templateBuilders_[path] = std::move(builder);
  auto built = builtTemplates_.find(path);
  if (built != builtTemplates_.end()) {
    // A new builder replaces the old template.
    GameObject* old = built->second;
    // The old template object is freed here, so pointers from earlier Load calls become invalid.
    // The next LoadTemplate builds a fresh one with the new builder.
    builtTemplates_.erase(built);
    auto& list = templates_->roots_;
    std::erase_if(list, [old](const std::unique_ptr<GameObject>& p) { return p.get() == old; });
  }
}

GameObject* World::LoadTemplate(const std::string& path) {
  auto built = builtTemplates_.find(path);
  if (built != builtTemplates_.end()) return built->second;
  auto it = templateBuilders_.find(path);
  if (it == templateBuilders_.end()) {
    LogWarning("RES: missing template '" + path + "'");
    return nullptr;
  }
  // The open build holds back waking and also lets the builder destroy parts of its own template.
  BeginBuild();
  Scene* saved = buildTarget_;
  buildTarget_ = templates_.get();
  GameObject* root = CreateObject(lastSegment(path), nullptr);
  // Stored before the builder runs, so a builder that loads its own path gets the partly filled
  // root instead of recursing without end.
  builtTemplates_[path] = root;
  // Runs a copy, since a builder that registers the same path again would otherwise replace the
  // function while it is executing.
  TemplateBuilder builder = it->second;
  builder(root);
  buildTarget_ = saved;
  EndBuild();
  return root;
}

}  // namespace plat
