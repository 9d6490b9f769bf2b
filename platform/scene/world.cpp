// The world itself: the current world, making and copying objects, keeping them across scenes,
// cameras, layout groups and the lookups. The lifecycle walks are in world_lifecycle.cpp,
// destroying in world_destroy.cpp, scenes and templates in world_scenes.cpp.
#include "platform/scene/world.h"

#include <algorithm>
#include <utility>

#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/layout.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world_internal.h"

namespace plat {
namespace {

World* gCurrent = nullptr;

}  // namespace

namespace world_detail {

World* requireWorld(const char* what) {
  if (!gCurrent)
    LogError(std::string("SCENE: ") + what + " needs a plat::Application; make one first");
  return gCurrent;
}

}  // namespace world_detail

using world_detail::requireWorld;

// ---- free functions ----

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

}  // namespace plat
