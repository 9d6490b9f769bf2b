#include "platform/scene/world.h"

#include <algorithm>
#include <utility>

#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/layout.h"
#include "platform/scene/ui_graphics.h"

namespace plat {
namespace {

World* gCurrent = nullptr;

World* requireWorld(const char* what) {
  if (!gCurrent)
    LogError(std::string("SCENE: ") + what + " needs a plat::Application; make one first");
  return gCurrent;
}

std::string lastSegment(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// ---- free functions ----

void Destroy(GameObject* object, float delay) {
  if (!object) return;
  object->world()->RequestDestroy(object, delay);
}

void Destroy(Component* component, float delay) {
  if (!component || !component->gameObject()) return;
  component->gameObject()->world()->RequestDestroy(component, delay);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    LogError("SCENE: Instantiate of a null object");
    return nullptr;
  }
  return original->world()->Clone(original, parent, worldPositionStays);
}

Component* InstantiateComponent(const Component* original, Transform* parent) {
  if (!original || !original->gameObject()) {
    LogError("SCENE: Instantiate of a null component");
    return nullptr;
  }
  GameObject* source = original->gameObject();
  CloneMap map;
  if (!source->world()->Clone(source, parent, false, &map)) return nullptr;
  return map.MapComponent(const_cast<Component*>(original));
}

GameObject* Instantiate(const std::string& templatePath, Transform* parent) {
  return Templates::Instantiate(templatePath, parent);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) object->world()->KeepAcrossScenes(object);
}

// ---- CloneMap ----

GameObject* CloneMap::Map(GameObject* original) const {
  auto it = objects_.find(original);
  return it == objects_.end() ? original : it->second;
}

Component* CloneMap::MapComponent(Component* original) const {
  auto it = components_.find(original);
  return it == components_.end() ? original : it->second;
}

// ---- Scene, SceneManager, Templates ----

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  if (World* w = requireWorld("SceneManager::Register")) w->RegisterScene(name, std::move(builder));
}
bool SceneManager::IsRegistered(const std::string& name) {
  return gCurrent && gCurrent->HasScene(name);
}
void SceneManager::LoadScene(const std::string& name) {
  if (World* w = requireWorld("SceneManager::LoadScene")) w->RequestLoad(name, false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  World* w = requireWorld("SceneManager::LoadSceneAsync");
  return w ? w->RequestLoad(name, true) : nullptr;
}
Scene& SceneManager::GetActiveScene() {
  return gCurrent->activeScene();
}
int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
  World* w = requireWorld("SceneManager::AddSceneLoadedListener");
  return w ? w->AddSceneLoadedListener(std::move(fn)) : 0;
}
void SceneManager::RemoveSceneLoadedListener(int id) {
  if (gCurrent) gCurrent->RemoveSceneLoadedListener(id);
}

void Templates::Register(const std::string& path, TemplateBuilder builder) {
  if (World* w = requireWorld("Templates::Register")) w->RegisterTemplate(path, std::move(builder));
}
bool Templates::IsRegistered(const std::string& path) {
  return gCurrent && gCurrent->HasTemplate(path);
}
GameObject* Templates::Load(const std::string& path) {
  World* w = requireWorld("Templates::Load");
  return w ? w->LoadTemplate(path) : nullptr;
}
GameObject* Templates::Instantiate(const std::string& path, Transform* parent) {
  GameObject* t = Load(path);
  return t ? gCurrent->Clone(t, parent, false) : nullptr;
}

// ---- World: construction ----

World::World()
    : active_(new Scene("", Scene::Kind::Normal)),
      kept_(new Scene("DontDestroyOnLoad", Scene::Kind::Kept)),
      templates_(new Scene("Templates", Scene::Kind::Templates)) {
  previous_ = gCurrent;
  gCurrent = this;
}

World::~World() {
  // Every object says goodbye, children first, then memory goes in one sweep.
  FlushDestroys();
  tearingDown_ = true;
  for (Scene* s : {active_.get(), kept_.get()})
    for (int i = static_cast<int>(s->roots_.size()) - 1; i >= 0; --i)
      if (i < static_cast<int>(s->roots_.size())) teardown(s->roots_[i].get());
  active_->roots_.clear();
  kept_->roots_.clear();
  templates_->roots_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

World* World::Current() {
  return gCurrent;
}

Rect World::CameraViewport() const {
  if (Camera* cam = Camera::main()) return cam->pixelRect();
  return {0, 0, screen_.x, screen_.y};
}

void World::RegisterCamera(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
    cameras_.push_back(camera);
}

void World::UnregisterCamera(Camera* camera) {
  std::erase(cameras_, camera);
}

void World::RegisterLayout(LayoutGroup* group) {
  if (std::find(layouts_.begin(), layouts_.end(), group) == layouts_.end())
    layouts_.push_back(group);
}

void World::UnregisterLayout(LayoutGroup* group) {
  std::erase(layouts_, group);
}

void World::RunLayout() {
  if (layouts_.empty()) return;
  std::vector<std::pair<int, Ref<LayoutGroup>>> order;
  for (LayoutGroup* g : layouts_) {
    int depth = 0;
    for (GameObject* p = g->gameObject()->parentObject(); p; p = p->parentObject()) ++depth;
    order.push_back({depth, g});
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [depth, ref] : order)
    if (LayoutGroup* g = ref.get(); g && g->isActiveAndEnabled()) g->Arrange();
}

bool World::IsLive(const GameObject* object) const {
  return !tearingDown_ && object->scene_ && object->scene_->kind_ != Scene::Kind::Templates &&
         !object->scene_->unloading_;
}

// ---- making objects ----

GameObject* GameObject::Create(std::string name, Transform* parent) {
  World* w = requireWorld("GameObject::Create");
  return w ? w->CreateObject(std::move(name), parent) : nullptr;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(this, std::move(name)));
  GameObject* raw = owned.get();
  if (parent) {
    GameObject* p = parent->gameObject();
    raw->parent_ = p;
    raw->scene_ = p->scene_;
    raw->activeInHierarchy_ = p->activeInHierarchy_;
    p->children_.push_back(std::move(owned));
  } else {
    Scene* s = buildTarget_ ? buildTarget_ : active_.get();
    raw->scene_ = s;
    s->roots_.push_back(std::move(owned));
  }
  if (buildDepth_ > 0) buildTouched_.push_back(raw);
  return raw;
}

GameObject* World::Clone(const GameObject* original, Transform* parent, bool worldPositionStays,
                         CloneMap* mapOut) {
  // The source tree is listed before anything is made, so a copy placed inside its own
  // original is not copied again.
  struct Item {
    const GameObject* src;
    int parent;
  };
  std::vector<Item> items;
  std::vector<std::pair<const GameObject*, int>> stack{{original, -1}};
  while (!stack.empty()) {
    auto [g, p] = stack.back();
    stack.pop_back();
    int index = static_cast<int>(items.size());
    items.push_back({g, p});
    for (int i = static_cast<int>(g->children_.size()) - 1; i >= 0; --i)
      stack.push_back({g->children_[i].get(), index});
  }

  BeginBuild();
  CloneMap map;
  std::vector<GameObject*> made(items.size());
  std::vector<Component*> copies;
  for (size_t i = 0; i < items.size(); ++i) {
    const GameObject* src = items[i].src;
    Transform* p = items[i].parent < 0 ? parent : made[items[i].parent]->transform();
    GameObject* dst = CreateObject(src->name, p);
    made[i] = dst;
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->activeSelf_ = src->activeSelf_;
    const Transform& st = src->transform_;
    Transform& dt = dst->transform_;
    dt.anchorMin_ = st.anchorMin_;
    dt.anchorMax_ = st.anchorMax_;
    dt.pivot_ = st.pivot_;
    dt.anchoredPosition_ = st.anchoredPosition_;
    dt.sizeDelta_ = st.sizeDelta_;
    dt.z_ = st.z_;
    dt.localScale_ = st.localScale_;
    dt.localEuler_ = st.localEuler_;
    map.objects_[src] = dst;
    map.components_[&src->transform_] = &dst->transform_;
    for (auto& c : src->components_) {
      if (c->destroyed_) continue;
      if (!c->cloner_) {
        LogWarning("SCENE: a component of '" + src->name +
                   "' cannot be copied; the copy goes without it");
        continue;
      }
      std::unique_ptr<Component> copy = c->cloner_(*c);
      copy->cloner_ = c->cloner_;
      map.components_[c.get()] = copy.get();
      copies.push_back(copy.get());
      dst->addComponentPtr(std::move(copy));
    }
  }
  GameObject* root = made[0];
  root->name += "(Clone)";
  if (worldPositionStays) root->transform_.SetPosition(original->transform_.position());
  for (Component* c : copies) c->OnCloned(map);
  OnActiveChanged(root);
  EndBuild();
  if (mapOut) *mapOut = std::move(map);
  return root;
}

void World::KeepAcrossScenes(GameObject* object) {
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  if (root != object)
    LogWarning("SCENE: DontDestroyOnLoad on '" + object->name + "' keeps its root '" + root->name +
               "'");
  Scene* from = root->scene_;
  if (from == kept_.get()) return;
  if (from->kind_ == Scene::Kind::Templates) {
    LogError("SCENE: a template cannot be kept across scenes ('" + root->name + "')");
    return;
  }
  auto& list = from->roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == root) {
      kept_->roots_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  std::vector<GameObject*> all;
  collectPreOrder(root, all, false);
  for (GameObject* g : all) g->scene_ = kept_.get();
}

// ---- lookups ----

void World::collectPreOrder(GameObject* root, std::vector<GameObject*>& out,
                            bool activeOnly) const {
  if (activeOnly && !root->activeInHierarchy_) return;
  out.push_back(root);
  for (auto& c : root->children_) collectPreOrder(c.get(), out, activeOnly);
}

namespace {

template <class Fn>
bool visitLive(const Scene& a, const Scene& b, bool activeOnly, Fn&& fn) {
  // Depth-first, parent first; fn returns true to stop.
  std::vector<GameObject*> stack;
  for (const Scene* s : {&a, &b}) {
    auto roots = s->GetRootGameObjects();
    for (GameObject* root : roots) {
      stack.assign(1, root);
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (activeOnly && !g->activeInHierarchy()) continue;
        if (g->IsDestroying()) continue;
        if (fn(g)) return true;
        for (int i = g->childCount() - 1; i >= 0; --i) stack.push_back(g->child(i));
      }
    }
  }
  return false;
}

}  // namespace

GameObject* World::Find(std::string_view nameOrPath) const {
  bool fromRoot = !nameOrPath.empty() && nameOrPath.front() == '/';
  if (fromRoot) nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? "" : nameOrPath.substr(slash + 1);
  GameObject* found = nullptr;
  visitLive(*active_, *kept_, true, [&](GameObject* g) {
    if (fromRoot && g->parent_) return false;
    if (g->name != first) return false;
    if (rest.empty()) {
      found = g;
      return true;
    }
    Transform* t = g->transform_.Find(rest);
    if (t && t->gameObject()->activeInHierarchy()) {
      found = t->gameObject();
      return true;
    }
    return false;
  });
  return found;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
  GameObject* found = nullptr;
  visitLive(*active_, *kept_, false, [&](GameObject* g) {
    if (g->name != name) return false;
    found = g;
    return true;
  });
  return found;
}

std::vector<GameObject*> World::FindAllByName(std::string_view name, bool includeInactive) const {
  std::vector<GameObject*> out;
  visitLive(*active_, *kept_, !includeInactive, [&](GameObject* g) {
    if (g->name == name) out.push_back(g);
    return false;
  });
  return out;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  visitLive(*active_, *kept_, true, [&](GameObject* g) {
    if (g->tag == tag) out.push_back(g);
    return false;
  });
  return out;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  return gCurrent ? gCurrent->Find(nameOrPath) : nullptr;
}

GameObject* GameObject::FindOrLog(std::string_view nameOrPath) {
  GameObject* found = Find(nameOrPath);
  if (!found) {
    LogWarning("SCENE: no active object '" + std::string(nameOrPath) + "' in scene '" +
               (gCurrent ? gCurrent->activeScene().name() : std::string("(none)")) + "'");
  }
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  if (!gCurrent) return nullptr;
  auto all = gCurrent->FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return gCurrent ? gCurrent->FindAllWithTag(tag) : std::vector<GameObject*>{};
}

void World::ForEachRootInDrawOrder(const std::function<void(GameObject*)>& fn) {
  std::vector<std::pair<int, GameObject*>> roots;
  for (Scene* s : {active_.get(), kept_.get()})
    for (auto& r : s->roots_) {
      if (!r->activeInHierarchy_ || r->destroyRequested_) continue;
      Canvas* canvas = r->GetComponent<Canvas>();
      roots.push_back({canvas ? canvas->sortingOrder : 0, r.get()});
    }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, g] : roots) fn(g);
}

// ---- lifecycle ----

bool World::shouldBeEnabled(const Component* c) const {
  const GameObject* g = c->gameObject_;
  return !c->destroyed_ && c->enabled_ && g->activeInHierarchy_ && IsLive(g);
}

void World::enableComponent(Component* c) {
  GameObject* g = c->gameObject_;
  if (c->destroyed_ || !g->activeInHierarchy_ || !IsLive(g)) return;
  if (!c->awake_) {
    c->awake_ = true;
    c->WakeHook();
    c->Awake();
  }
  if (!c->enabledNotified_ && shouldBeEnabled(c)) {
    c->enabledNotified_ = true;
    c->OnEnable();
    if (!c->started_ && !c->startQueued_ && c->enabledNotified_) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
    }
  }
}

void World::disableComponent(Component* c) {
  if (c->enabledNotified_ && !shouldBeEnabled(c)) {
    c->enabledNotified_ = false;
    c->OnDisable();
  }
}

void World::syncSubtree(GameObject* root) {
  if (!IsLive(root)) return;
  std::vector<GameObject*> objects;
  collectPreOrder(root, objects, false);
  std::vector<Component*> comps;
  if (root->activeInHierarchy_) {
    for (GameObject* g : objects) {
      if (!g->activeInHierarchy_) continue;
      comps.clear();
      for (auto& c : g->components_) comps.push_back(c.get());
      for (Component* c : comps) enableComponent(c);
    }
  } else {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
      GameObject* g = *it;
      comps.clear();
      for (auto& c : g->components_) comps.push_back(c.get());
      for (auto c = comps.rbegin(); c != comps.rend(); ++c) {
        disableComponent(*c);
        // Background steps end when their object goes inactive.
        if (!g->activeInHierarchy_ && deactivateHook_) deactivateHook_(*c);
      }
    }
  }
}

void World::OnActiveChanged(GameObject* object) {
  // Recompute activeInHierarchy below the object.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    bool parentActive = g->parent_ ? g->parent_->activeInHierarchy_ : true;
    g->activeInHierarchy_ = parentActive && g->activeSelf_;
    for (auto& c : g->children_) stack.push_back(c.get());
  }
  if (buildDepth_ > 0)
    buildTouched_.push_back(object);
  else
    syncSubtree(object);
}

void World::OnEnabledChanged(Component* c) {
  if (buildDepth_ > 0) {
    buildTouched_.push_back(c->gameObject_);
    return;
  }
  if (c->enabled_)
    enableComponent(c);
  else
    disableComponent(c);
}

void World::OnComponentAdded(Component* c) {
  if (buildDepth_ > 0)
    buildTouched_.push_back(c->gameObject_);
  else
    enableComponent(c);
}

void World::BeginBuild() {
  ++buildDepth_;
}

void World::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Canvases first, so that every Awake sees its final rectangle.
  std::vector<Ref<GameObject>> touched = std::move(buildTouched_);
  buildTouched_.clear();
  for (Scene* s : {active_.get(), kept_.get()})
    for (auto& r : s->roots_)
      if (Canvas* c = r->GetComponent<Canvas>()) c->Drive();
  for (auto& ref : touched)
    if (GameObject* g = ref.get()) syncSubtree(g);
}

void World::RunStarts() {
  for (int round = 0; round < 8 && !startQueue_.empty(); ++round) {
    std::vector<Ref<Component>> batch = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !shouldBeEnabled(c)) continue;
      // Destroyed before its first frame: it never starts.
      if (c->destroyRequested_ || c->gameObject_->destroyRequested_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void World::snapshotRunnable(std::vector<Component*>& out) const {
  std::vector<GameObject*> stack;
  for (const Scene* s : {active_.get(), kept_.get()})
    for (auto& r : s->roots_) {
      stack.assign(1, r.get());
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy_ || g->destroyRequested_) continue;
        for (auto& c : g->components_)
          if (c->started_ && c->enabledNotified_ && !c->destroyRequested_) out.push_back(c.get());
        for (int i = static_cast<int>(g->children_.size()) - 1; i >= 0; --i)
          stack.push_back(g->children_[i].get());
      }
    }
}

void World::runPhase(void (Component::*hook)()) {
  std::vector<Component*> list;
  list.swap(scratch_);
  list.clear();
  snapshotRunnable(list);
  for (Component* c : list) {
    // An earlier call this phase may have switched it off or destroyed it.
    if (!c->enabledNotified_ || c->destroyRequested_ || c->gameObject_->destroyRequested_) continue;
    (c->*hook)();
  }
  list.clear();
  scratch_.swap(list);
}

void World::RunFixedUpdate() {
  runPhase(&Component::FixedUpdate);
}
void World::RunUpdate() {
  runPhase(&Component::Update);
}
void World::RunLateUpdate() {
  runPhase(&Component::LateUpdate);
}

void World::SendApplicationPause(bool paused) {
  std::vector<Component*> list;
  std::vector<GameObject*> objects;
  for (Scene* s : {active_.get(), kept_.get()})
    for (auto& r : s->roots_) collectPreOrder(r.get(), objects, true);
  for (GameObject* g : objects)
    for (auto& c : g->components_)
      if (c->enabledNotified_) list.push_back(c.get());
  for (Component* c : list)
    if (c->enabledNotified_ && !c->destroyed_) c->OnApplicationPause(paused);
}

// ---- destroying ----

void World::RequestDestroy(GameObject* object, float delay) {
  if (object->scene_ == templates_.get() && buildDepth_ == 0) {
    LogError("SCENE: templates are not destroyed ('" + object->name + "'); destroy a copy");
    return;
  }
  if (delay > 0) {
    delayedDestroys_.push_back({object, nullptr, delay});
    return;
  }
  if (object->destroyRequested_) return;
  std::vector<GameObject*> all;
  collectPreOrder(object, all, false);
  for (GameObject* g : all) g->destroyRequested_ = true;
  destroyObjects_.push_back(object);
}

void World::RequestDestroy(Component* component, float delay) {
  if (component == component->gameObject_->transform()) {
    LogError("SCENE: a Transform cannot be destroyed; destroy its object ('" +
             component->gameObject_->name + "')");
    return;
  }
  if (delay > 0) {
    delayedDestroys_.push_back({nullptr, component, delay});
    return;
  }
  if (component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyComponents_.push_back(component);
}

void World::AdvanceDelayedDestroys(float dt) {
  if (delayedDestroys_.empty()) return;
  std::vector<DelayedDestroy> due;
  for (auto& d : delayedDestroys_) {
    d.remaining -= dt;
    if (d.remaining <= 0) due.push_back(d);
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) {
    return d.remaining <= 0 || (!d.object && !d.component);
  });
  for (auto& d : due) {
    if (GameObject* g = d.object.get()) RequestDestroy(g, 0);
    if (Component* c = d.component.get()) RequestDestroy(c, 0);
  }
}

void World::teardownComponent(Component* c) {
  if (c->destroyed_) return;
  if (c->enabledNotified_) {
    c->enabledNotified_ = false;
    c->OnDisable();
  }
  if (deactivateHook_) deactivateHook_(c);
  if (c->awake_) {
    c->OnDestroy();
    c->DestroyHook();
  }
  c->destroyed_ = true;
  c->destroyRequested_ = true;
  if (teardownHook_) teardownHook_(c);
  c->life_.End();
}

void World::teardown(GameObject* object) {
  std::vector<GameObject*> all;
  collectPreOrder(object, all, false);
  std::vector<Component*> comps;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* g = *it;
    g->destroyRequested_ = true;
    comps.clear();
    for (auto& c : g->components_) comps.push_back(c.get());
    for (auto c = comps.rbegin(); c != comps.rend(); ++c) teardownComponent(*c);
  }
  for (GameObject* g : all) {
    g->transform_.life_.End();
    g->life_.End();
  }
}

void World::removeObject(GameObject* object) {
  std::unique_ptr<GameObject> owned;
  auto& list = object->parent_ ? object->parent_->children_ : object->scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == object) {
      owned = std::move(*it);
      list.erase(it);
      break;
    }
  // `owned` frees the object and its subtree here.
}

void World::FlushDestroys() {
  for (int round = 0; round < 16; ++round) {
    if (destroyObjects_.empty() && destroyComponents_.empty()) return;
    std::vector<Ref<Component>> comps = std::move(destroyComponents_);
    std::vector<Ref<GameObject>> objects = std::move(destroyObjects_);
    destroyComponents_.clear();
    destroyObjects_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      GameObject* g = c->gameObject_;
      teardownComponent(c);
      std::erase_if(g->components_,
                    [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Tear every one down before freeing any: a callback may still look at the others.
    std::vector<GameObject*> alive;
    for (auto& ref : objects)
      if (GameObject* g = ref.get()) alive.push_back(g);
    for (GameObject* g : alive) teardown(g);
    std::vector<GameObject*> roots;
    for (GameObject* g : alive) {
      bool underAnother = false;
      for (GameObject* p = g->parent_; p && !underAnother; p = p->parent_)
        underAnother = std::find(alive.begin(), alive.end(), p) != alive.end();
      if (!underAnother) roots.push_back(g);
    }
    for (GameObject* g : roots) removeObject(g);
  }
  LogWarning("SCENE: destroys kept causing more destroys; the rest waits for the next frame");
}

// ---- scenes ----

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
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
    if (front.framesSeen++ == 0) {
      op->progress_ = 0.9f;  // the scene is built on activation; "loaded" from here on
      return;
    }
    if (!op->allowSceneActivation) return;
  }
  loads_.pop_front();
  switchScene(op->scene_);
  op->progress_ = 1;
  op->done_ = true;
}

void World::switchScene(const std::string& name) {
  FlushDestroys();
  // Old scene out: its objects no longer wake, then say goodbye, children first.
  std::unique_ptr<Scene> old = std::move(active_);
  old->unloading_ = true;
  active_.reset(new Scene(name, Scene::Kind::Normal));
  for (int i = static_cast<int>(old->roots_.size()) - 1; i >= 0; --i)
    if (i < static_cast<int>(old->roots_.size())) teardown(old->roots_[i].get());
  FlushDestroys();
  old.reset();

  // New scene in: built whole, then woken parent first.
  auto it = scenes_.find(name);
  BeginBuild();
  Scene* saved = buildTarget_;
  buildTarget_ = active_.get();
  if (it != scenes_.end()) it->second(*active_);
  buildTarget_ = saved;
  buildTouched_.clear();
  for (auto& r : active_->roots_) buildTouched_.push_back(r.get());
  EndBuild();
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
  BeginBuild();
  Scene* saved = buildTarget_;
  buildTarget_ = templates_.get();
  GameObject* root = CreateObject(lastSegment(path), nullptr);
  builtTemplates_[path] = root;
  TemplateBuilder builder = it->second;
  builder(root);
  buildTarget_ = saved;
  EndBuild();
  return root;
}

}  // namespace plat
