// Transform: where an object sits, its place in the hierarchy and its UI rectangle.
//
// Coordinates (the convention every game file reads):
//   - World space is the screen in pixels with the origin at the LOWER-left corner, x to the
//     right, y UP (as the game's UI code was written). The draw list flips to y-down screen
//     space only when it is built.
//   - A child's localPosition is relative to its parent's pivot, in the parent's axes (scaled and
//     rotated with the parent).
//   - Every object has a rectangle (RectTransform is the same class). anchoredPosition is the
//     pivot's offset from the anchor reference point, the point between anchorMin and anchorMax
//     of the parent's rectangle chosen by the pivot; the rectangle's size is the anchors' span
//     plus sizeDelta. Objects outside the UI simply keep their rectangle unused.
//   - A root Canvas drives its own rectangle: the size of its camera viewport divided by the
//     canvas scale, centred on the viewport, scaled by the canvas scale.
//   - Rotation is about z only (degrees, counter-clockwise as seen on screen).
//
// Index
//   UiRect          a rectangle in y-up coordinates (min corner and size)
//   Affine2         a 2-D affine map
//   Transform       hierarchy; local and world placement; rectangle layout
//   RectTransform   alias of Transform
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/scene/component.h"

namespace plat {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;  // (x, y) is the minimum (lower-left) corner
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

// | a c tx |
// | b d ty |
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 Inverse() const;
  static Affine2 Make(Vec2 translation, float rotationDeg, Vec2 scale);
  friend Affine2 operator*(const Affine2& m, const Affine2& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
};

class Transform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  // Hierarchy
  Transform* parent() const;
  // worldPositionStays: keep the world position (and scale) instead of the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;  // null (and one log line) when out of range
  // A direct child by name, or a path of names below this one ("Viewport/Content"); null
  // quietly when absent. FindOrLog is the same lookup for an object the caller cannot do
  // without: when absent it also logs what was asked for and under which object.
  Transform* Find(std::string_view path) const;
  Transform* FindOrLog(std::string_view path) const;
  // The names from the root down to this object, "Canvas/Panel/Button".
  std::string HierarchyPath() const;
  // Depth-first search of the whole subtree (this object excluded), first match.
  Transform* FindRecursive(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped; the last child draws on top
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  Transform* root() const;

  // Local placement
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }

  // World placement
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformVector(Vec3 local) const;
  Vec3 InverseTransformVector(Vec3 world) const;
  Affine2 localToWorldMatrix() const;

  // Rectangle layout (RectTransform)
  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 v) { pivot_ = v; }  // keeps anchoredPosition (the rectangle moves)
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  Vec3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, z_}; }
  void SetAnchoredPosition3D(Vec3 v) { anchoredPosition_ = {v.x, v.y}, z_ = v.z; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
  // Edge offsets of the rectangle from its anchors (lower-left and upper-right corners).
  Vec2 offsetMin() const;
  void SetOffsetMin(Vec2 v);
  Vec2 offsetMax() const;
  void SetOffsetMax(Vec2 v);
  // Sets the size along one axis, whatever the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Stretches over the whole parent (anchors 0..1, offsets 0).
  void StretchToParent();

  // The rectangle in local space (relative to the pivot).
  UiRect rect() const;
  // The four world corners: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // World position of the rectangle's centre.
  Vec3 worldCenter() const;
  // The rectangle on the screen, in draw-list space (y down), as an axis-aligned box.
  Rect ScreenRect() const;

  // Placement inside a given parent rectangle (the drawing walk computes top-down with these).
  UiRect RectIn(const UiRect& parentRect) const;
  Affine2 LocalMatrixIn(const UiRect& parentRect) const;

 private:
  friend class GameObject;
  friend class World;
  Transform() = default;
  Transform(const Transform&) = default;

  UiRect parentRect() const;
  Vec2 anchorReference(const UiRect& parent) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  float z_ = 0;
  Vec3 localScale_{1, 1, 1};
  Vec3 localEuler_{};
};

using RectTransform = Transform;

}  // namespace plat
