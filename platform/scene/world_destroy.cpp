// Destroying: requests now or after a delay, the goodbye calls children first, and the
// end-of-frame step that frees memory once no walk can touch it.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace plat {

void Destroy(GameObject* object, float delay) {
  if (!object) return;
  // The object's own world takes the request, not World::Current(), so an object is destroyed by
  // the world that holds it even while another one is current.
  object->world()->RequestDestroy(object, delay);
}

void Destroy(Component* component, float delay) {
  if (!component || !component->gameObject()) return;
  component->gameObject()->world()->RequestDestroy(component, delay);
}

// ---- destroying ----

void World::RequestDestroy(GameObject* object, float delay) {
  // While a build is open the request goes through, so a template's builder may still drop pieces
  // of what it makes.
  if (object->scene_ == templates_.get() && buildDepth_ == 0) {
    LogError("SCENE: templates are not destroyed ('" + object->name + "'); destroy a copy");
    return;
  }
  if (delay > 0) {
    // The entry holds Refs, not plain pointers, so an object that is freed before its time is up
    // simply drops out of the list.
    delayedDestroys_.push_back({object, nullptr, delay});
    return;
  }
  if (object->destroyRequested_) return;
  // The whole subtree is marked at once, which makes the update phases and RunStarts skip the
  // children for the rest of the frame. Only the top object is queued, because teardown walks down
  // from it.
  std::vector<GameObject*> all;
  collectPreOrder(object, all, false);
  for (GameObject* g : all) g->destroyRequested_ = true;
  destroyObjects_.push_back(object);
}

void World::RequestDestroy(Component* component, float delay) {
  // The transform is a member of its object, not an entry in components_, so it can only go
  // together with the object.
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
    // With a delay of 0.5 and steps of 0.2, about 0.3 and then 0.1 remain, and the third call
    // makes the entry due.
    d.remaining -= dt;
    if (d.remaining <= 0) due.push_back(d);
  }
  // The due entries were copied out above because this erase drops them by the same test. Entries
  // whose target has died meanwhile go too.
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) {
    return d.remaining <= 0 || (!d.object && !d.component);
  });
  for (auto& d : due) {
    if (GameObject* g = d.object.get()) RequestDestroy(g, 0);
    if (Component* c = d.component.get()) RequestDestroy(c, 0);
  }
}

void World::teardownComponent(Component* c) {
  // A component can come by twice in one flush, when both its object and a parent of that object
  // were queued. The second visit must not repeat the callbacks.
  if (c->destroyed_) return;
  if (c->enabledNotified_) {
    // Cleared before the call, so an OnDisable that switches the component off again does not
    // trigger a second one.
    c->enabledNotified_ = false;
    c->OnDisable();
  }
  if (deactivateHook_) deactivateHook_(c);
  // A component that never woke gets no OnDestroy either.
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
  // Walking the pre-order list backwards puts children before parents: A, B, C with C under B
  // under A is torn down as C, B, A. Components go last to first as well, from a copied list,
  // since a callback may change components_.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* g = *it;
    g->destroyRequested_ = true;
    comps.clear();
    for (auto& c : g->components_) comps.push_back(c.get());
    for (auto c = comps.rbegin(); c != comps.rend(); ++c) teardownComponent(*c);
  }
  // Object lives end only after every callback in the tree has run.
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
      // Ownership moves out before the erase, so the list no longer holds the object when its
      // destructor runs.
      owned = std::move(*it);
      list.erase(it);
      break;
    }
  // `owned` frees the object and its subtree here.
}

void World::FlushDestroys() {
  // Callbacks may request more destroys. These land in the emptied member queues and are handled
  // in the next round; the limit of 16 stops a chain that never ends.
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
    // Freeing an object frees its subtree, so only the topmost ones are removed. If A and its
    // child B are both queued, B is left out here, as removing it after A would touch freed
    // memory.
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

}  // namespace plat
