// Input for the scene: pointer events delivered to widgets, the hit query, key state for game code.
//
// Index
//   PointerEventData      what a pointer handler is told (positions in world space, y up)
//   RaycastResult         one widget under a point
//   I*Handler             interfaces a component implements to receive pointer events
//   ISelectHandler, IDeselectHandler, ITextInputHandler   focus and typing (input fields)
//   EventSystem           hit query, delivery, selection; one per Application
//   Input                 key and pointer state of this frame, for game code
//
// Delivery. A pointer press goes to the top-most raycast target under the pointer; the event
// then bubbles up from that object to the first object with a handler for it, and every
// enabled component of that object that handles it receives it, in component order. A click is
// a release over the same click-handling object that was under the press, without a drag in
// between. Pressing selects the first object with a select handler above the target (or
// nothing), so a press elsewhere ends the edit of an input field. The wheel goes to the first
// object with a scroll handler above the raycast target under the pointer. A drag
// starts when the pointer has moved dragThreshold pixels with the press held and an object
// with a drag handler is above the press target; the press is then cancelled (no click).
//
// Hit query. RaycastAll returns every active, enabled Graphic with raycastTarget whose
// rectangle contains the point and which no clip (RectMask2D, Mask, scroll viewport) cuts away,
// top-most first (reverse draw order). Fully transparent images are hit like any other (they
// are left out of the draw list only).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/base/input_event.h"
#include "platform/base/types.h"
#include "platform/scene/ref.h"

namespace plat {

class GameObject;
class World;

struct PointerEventData {
  Vec2 position;                                // current pointer position, world space (y up)
  Vec2 pressPosition;                           // where the press began
  Vec2 delta;                                   // movement since the previous pointer event
  Vec2 scrollDelta;                             // wheel steps (x right, y away from the user)
  GameObject* pointerPress = nullptr;           // the object that took the press
  GameObject* pointerDrag = nullptr;            // the object that takes the drag
  GameObject* pointerCurrentRaycast = nullptr;  // the top-most object under the pointer
  bool dragging = false;
  bool eligibleForClick = false;
  int button = 0;  // 0: the primary pointer
};

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Vec2 screenPosition;  // world space (y up)
  int depth = 0;        // draw order: higher draws later (on top)
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The mouse wheel over the object (the top-most raycast target under the pointer, bubbling up
// like a press).
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};
// The selected object receives typed text and keys.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKey(Key key) = 0;
};

class EventSystem {
 public:
  explicit EventSystem(World& world);

  // The event system of the current Application.
  static EventSystem* current();

  // Hit query at a world-space point (y up), top-most first.
  std::vector<RaycastResult> RaycastAll(Vec2 position) const;
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const;
  // Is a raycast target under the pointer now?
  bool IsPointerOverGameObject() const;

  // Selection (the focused input field)
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* object);

  // Pixels the pointer must travel with the press held before a drag starts.
  float pixelDragThreshold = 10;

  // Frame input (called by the Application)
  void BeginFrame();                  // forgets last frame's key and pointer edges
  void Process(const InputEvent& e);  // pointer, key and text events

  // State of this frame (Input reads these)
  bool KeyDown(Key key) const { return keysDown_.count(key) != 0; }
  bool anyKeyDown() const { return !keysDown_.empty(); }
  bool PointerDownThisFrame() const { return pointerDownEdge_; }
  bool PointerUpThisFrame() const { return pointerUpEdge_; }
  bool PointerHeld() const { return pointerHeld_; }
  Vec2 PointerPosition() const { return pointer_; }  // world space, y up
  const std::string& TextThisFrame() const { return text_; }

 private:
  Vec2 toWorld(Vec2 screen) const;
  void pointerDown(Vec2 p);
  void pointerMove(Vec2 p);
  void pointerUp(Vec2 p);
  void scroll(Vec2 p, Vec2 steps);
  GameObject* topHit(Vec2 p) const;

  World& world_;
  std::set<Key> keysDown_;
  std::string text_;
  bool pointerDownEdge_ = false;
  bool pointerUpEdge_ = false;
  bool pointerHeld_ = false;
  Vec2 pointer_;

  PointerEventData data_;
  Ref<GameObject> press_;
  Ref<GameObject> click_;
  Ref<GameObject> drag_;
  Ref<GameObject> selected_;
};

struct Input {
  static bool GetKeyDown(Key key);  // the key went down in this frame
  static bool anyKeyDown();
  static bool GetMouseButtonDown(int button);  // 0: the primary pointer went down this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // released this frame
  static Vec3 mousePosition();                 // world space (y up)
  static std::string inputString();            // text typed this frame
};

}  // namespace plat
