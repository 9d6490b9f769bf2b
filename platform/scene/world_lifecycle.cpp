// The lifecycle walks: waking and enabling components as their objects go live, Start before a
// component's first update, the update phases over a snapshot, and the pause message.
#include <vector>

#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"

namespace plat {

// ---- lifecycle ----

bool World::shouldBeEnabled(const Component* c) const {
  const GameObject* g = c->gameObject_;
  // Covers the component's own switch, its object's place in an active tree and whether that tree
  // is live. Enabling and disabling both decide by it, so they cannot disagree.
  return !c->destroyed_ && c->enabled_ && g->activeInHierarchy_ && IsLive(g);
}

void World::enableComponent(Component* c) {
  GameObject* g = c->gameObject_;
  // The enabled_ switch is deliberately absent from this test: a component that is switched off
  // still gets Awake once its object is active, but no OnEnable.
  if (c->destroyed_ || !g->activeInHierarchy_ || !IsLive(g)) return;
  if (!c->awake_) {
    // Set before the calls, so a nested enableComponent from inside Awake does not wake it again.
    c->awake_ = true;
    c->WakeHook();
    c->Awake();
  }
  // Tested afresh because Awake may have switched off the component or its object.
  if (!c->enabledNotified_ && shouldBeEnabled(c)) {
    c->enabledNotified_ = true;
    c->OnEnable();
    // OnEnable may have disabled the component again, in which case no Start is queued.
    // startQueued_ prevents a second entry when it is toggled off and on before RunStarts.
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
  // Going live runs parents first and going inactive runs in reverse, so children are disabled
  // before the parents they may rely on.
  if (root->activeInHierarchy_) {
    for (GameObject* g : objects) {
      // Skips children that are switched off themselves, and also those that an earlier Awake in
      // this loop has just deactivated.
      if (!g->activeInHierarchy_) continue;
      comps.clear();
      // Iterates over a copy, since Awake or OnEnable may add components and so move the storage
      // of components_.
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
    // A parent is always computed before its children are pushed, so its value is already current
    // here. Under an inactive parent, a child with activeSelf_ true still ends up inactive.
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
    // Callbacks wait until the build closes. The object is noted instead of the component, as
    // EndBuild syncs whole subtrees.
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
  // Builds nest. A template first loaded inside a scene builder takes the depth from 1 to 2 and
  // back to 1, and nothing wakes until the scene's own EndBuild reaches 0.
  ++buildDepth_;
}

void World::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Canvases first, so that every Awake sees its final rectangle.
  std::vector<Ref<GameObject>> touched = std::move(buildTouched_);
  // The list is taken out first because an Awake below may open another build, for instance
  // through LoadTemplate, and that build fills buildTouched_ again.
  buildTouched_.clear();
  for (Scene* s : {active_.get(), kept_.get()})
    for (auto& r : s->roots_)
      if (Canvas* c = r->GetComponent<Canvas>()) c->Drive();
  // An object may be listed several times; the awake_ and enabledNotified_ flags keep repeats from
  // waking or enabling it twice.
  for (auto& ref : touched)
    if (GameObject* g = ref.get()) syncSubtree(g);
}

void World::RunStarts() {
  // A Start may enable further components, which join the next round of the same call. Whatever is
  // left after 8 rounds stays queued for the next call.
  for (int round = 0; round < 8 && !startQueue_.empty(); ++round) {
    std::vector<Ref<Component>> batch = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared before the checks, so a component skipped now because it is off can be queued
      // again when it is enabled later.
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
        // Leaves out the entire subtree, since the children are never pushed.
        if (!g->activeInHierarchy_ || g->destroyRequested_) continue;
        // Requiring started_ ensures that no update phase reaches a component before its Start.
        for (auto& c : g->components_)
          if (c->started_ && c->enabledNotified_ && !c->destroyRequested_) out.push_back(c.get());
        // Pushed last to first so that they pop in sibling order: children 0, 1, 2 go on as 2, 1,
        // 0 and come off as 0, 1, 2.
        for (int i = static_cast<int>(g->children_.size()) - 1; i >= 0; --i)
          stack.push_back(g->children_[i].get());
      }
    }
}

void World::runPhase(void (Component::*hook)()) {
  std::vector<Component*> list;
  // Borrows the buffer of scratch_ to avoid an allocation per phase. A phase run from inside a
  // hook would find scratch_ empty and work on its own list.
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
  // Unlike the update phases, this also reaches enabled components whose Start has not run yet.
  // The calls come after collecting, and each is checked again, as a handler may disable others.
  for (GameObject* g : objects)
    for (auto& c : g->components_)
      if (c->enabledNotified_) list.push_back(c.get());
  for (Component* c : list)
    if (c->enabledNotified_ && !c->destroyed_) c->OnApplicationPause(paused);
}

}  // namespace plat
