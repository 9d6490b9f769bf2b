#include "platform/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_walk.h"
#include "platform/scene/world.h"

namespace plat {

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return Affine2{0, 0, 0, 0, 0, 0};
  float inv = 1 / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2 Affine2::Make(Vec2 t, float rotationDeg, Vec2 s) {
  if (rotationDeg == 0) return {s.x, 0, 0, s.y, t.x, t.y};
  float r = rotationDeg * std::numbers::pi_v<float> / 180;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// ---- hierarchy ----

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent_;
  return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = gameObject();
  if (newParent == parent()) return;
  if (newParent && newParent->IsChildOf(this)) {
    LogError("SCENE: cannot put '" + self->name + "' under its own child '" +
             newParent->gameObject()->name + "'");
    return;
  }
  Vec3 worldPos{};
  Vec3 worldScale{};
  if (worldPositionStays) {
    worldPos = position();
    worldScale = lossyScale();
  }
  // Take ownership out of the old place.
  std::unique_ptr<GameObject> owned;
  auto takeFrom = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == self) {
        owned = std::move(*it);
        list.erase(it);
        return;
      }
  };
  if (self->parent_)
    takeFrom(self->parent_->children_);
  else if (self->scene_)
    takeFrom(self->scene_->roots_);
  if (!owned) return;

  Scene* newScene = nullptr;
  if (newParent) {
    GameObject* p = newParent->gameObject();
    self->parent_ = p;
    p->children_.push_back(std::move(owned));
    newScene = p->scene_;
  } else {
    self->parent_ = nullptr;
    // A root stays in the scene it was in.
    newScene = self->scene_ ? self->scene_ : &self->world_->activeScene();
    newScene->roots_.push_back(std::move(owned));
  }
  if (newScene != self->scene_) {
    std::vector<GameObject*> stack{self};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      g->scene_ = newScene;
      for (auto& c : g->children_) stack.push_back(c.get());
    }
  }
  if (worldPositionStays) {
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    SetPosition(worldPos);
  }
  self->world_->OnActiveChanged(self);
}

int Transform::childCount() const {
  return gameObject()->childCount();
}

Transform* Transform::GetChild(int index) const {
  const GameObject* g = gameObject();
  if (index < 0 || index >= g->childCount()) {
    LogError("SCENE: '" + g->name + "' has no child " + std::to_string(index) + " (it has " +
             std::to_string(g->childCount()) + ")");
    return nullptr;
  }
  return g->children_[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  const GameObject* at = gameObject();
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name == part && !c->destroyRequested_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return at == gameObject() ? nullptr : const_cast<GameObject*>(at)->transform();
}

Transform* Transform::FindOrLog(std::string_view path) const {
  Transform* found = Find(path);
  if (!found) {
    LogWarning("SCENE: no object '" + std::string(path) + "' under '" + HierarchyPath() + "'");
  }
  return found;
}

std::string Transform::HierarchyPath() const {
  std::string path = gameObject()->name;
  for (const Transform* up = parent(); up; up = up->parent()) {
    path = up->gameObject()->name + "/" + path;
  }
  return path;
}

Transform* Transform::FindRecursive(std::string_view name) const {
  for (auto& c : gameObject()->children_) {
    if (c->name == name && !c->destroyRequested_) return c->transform();
    if (Transform* t = c->transform()->FindRecursive(name)) return t;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  const GameObject* self = gameObject();
  const auto& list = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == self) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* self = gameObject();
  auto& list = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const GameObject* g = gameObject(); g; g = g->parent_)
    if (g->transform() == ancestor) return true;
  return false;
}

Transform* Transform::root() const {
  GameObject* g = gameObject();
  while (g->parent_) g = g->parent_;
  return g->transform();
}

// ---- rectangle layout ----

UiRect Transform::parentRect() const {
  Transform* p = parent();
  return p ? p->rect() : UiRect{};
}

Vec2 Transform::anchorReference(const UiRect& pr) const {
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

UiRect Transform::rect() const {
  return RectIn(parentRect());
}

UiRect Transform::RectIn(const UiRect& pr) const {
  float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vec2 Transform::offsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x,
          anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vec2 Transform::offsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x),
          anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void Transform::SetOffsetMin(Vec2 v) {
  Vec2 off = v - offsetMin();
  sizeDelta_ = sizeDelta_ - off;
  anchoredPosition_ = anchoredPosition_ + Vec2{off.x * (1 - pivot_.x), off.y * (1 - pivot_.y)};
}

void Transform::SetOffsetMax(Vec2 v) {
  Vec2 off = v - offsetMax();
  sizeDelta_ = sizeDelta_ + off;
  anchoredPosition_ = anchoredPosition_ + Vec2{off.x * pivot_.x, off.y * pivot_.y};
}

void Transform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  UiRect pr = parentRect();
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
}

void Transform::StretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = {0, 0};
}

// ---- placement ----

Vec3 Transform::localPosition() const {
  Vec2 ref = anchorReference(parentRect());
  return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, z_};
}

void Transform::SetLocalPosition(Vec3 p) {
  Vec2 ref = anchorReference(parentRect());
  anchoredPosition_ = {p.x - ref.x, p.y - ref.y};
  z_ = p.z;
}

Affine2 Transform::LocalMatrixIn(const UiRect& pr) const {
  Vec2 ref = anchorReference(pr);
  return Affine2::Make(ref + anchoredPosition_, localEuler_.z, {localScale_.x, localScale_.y});
}

Affine2 Transform::localToWorldMatrix() const {
  Transform* p = parent();
  if (!p) return LocalMatrixIn(UiRect{});
  return p->localToWorldMatrix() * LocalMatrixIn(p->rect());
}

Vec3 Transform::position() const {
  Transform* p = parent();
  Vec3 lp = localPosition();
  if (!p) return lp;
  Vec2 w = p->localToWorldMatrix().Apply({lp.x, lp.y});
  return {w.x, w.y, p->position().z + lp.z};
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  Vec2 l = p->localToWorldMatrix().Inverse().Apply({world.x, world.y});
  SetLocalPosition({l.x, l.y, world.z - p->position().z});
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) {
    Vec3 ps = p->localScale_;
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec2 w = localToWorldMatrix().Apply({local.x, local.y});
  return {w.x, w.y, position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec2 l = localToWorldMatrix().Inverse().Apply({world.x, world.y});
  return {l.x, l.y, world.z - position().z};
}

Vec3 Transform::TransformVector(Vec3 local) const {
  Vec2 w = localToWorldMatrix().ApplyVector({local.x, local.y});
  return {w.x, w.y, local.z};
}

Vec3 Transform::InverseTransformVector(Vec3 world) const {
  Vec2 l = localToWorldMatrix().Inverse().ApplyVector({world.x, world.y});
  return {l.x, l.y, world.z};
}

void Transform::GetWorldCorners(Vec3 out[4]) const {
  UiRect r = rect();
  Affine2 m = localToWorldMatrix();
  Vec2 corners[4] = {
      {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  float z = position().z;
  for (int i = 0; i < 4; ++i) {
    Vec2 w = m.Apply(corners[i]);
    out[i] = {w.x, w.y, z};
  }
}

Vec3 Transform::worldCenter() const {
  Vec2 w = localToWorldMatrix().Apply(rect().center());
  return {w.x, w.y, position().z};
}

Rect Transform::ScreenRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  const Vec2 flat[4] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
  return ScreenBox(flat, gameObject()->world_->screenSize().y);
}

}  // namespace plat
