// Controls: buttons, toggles, scroll views, input fields and the click listener.
//
// Index
//   Selectable            interactable flag and the pressed/disabled tint of a target graphic
//   Button                onClick
//   Toggle, ToggleGroup   isOn, onValueChanged; at most one on per group
//   Scrollbar             value 0..1 and handle size, linked to a ScrollRect
//   ScrollRect            content dragged inside a clipping viewport, or moved by the mouse
//                         wheel; normalizedPosition
//   InputField            one line of text entry: focus on click, typing, Backspace,
//                         onEndEdit on Return or when the focus moves away
//   EventTriggerListener  onClick / onPress (down) / DesPress (up), each given the object
//
// A control needs a raycast-target Graphic on its object or below it to be hit (an Image
// usually). Listeners are not copied by Instantiate: bind them in the copy's Awake or Start.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/scene/component.h"
#include "platform/scene/event_system.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_event.h"
#include "platform/scene/ui_graphics.h"

namespace plat {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // default: the Graphic on this object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Can it react now (interactable, enabled, and no CanvasGroup above says otherwise)?
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;  // keeps the tint in step with the state
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnCloned(const CloneMap& map) override;

 private:
  bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // the checkmark: shown while on

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // notifies onValueChanged when the value changes
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnEnable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnCloned(const CloneMap& map) override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  bool AnyTogglesOn() const;
  void SetAllTogglesOff(bool sendCallback = true);
  Toggle* ActiveToggle() const;
  std::vector<Toggle*> toggles() const;

  // Bookkeeping used by Toggle
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool sendCallback);

  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff(other.allowSwitchOff) {}

  // Settles what the builder left: one toggle on unless all may be off, never two.
  void Start() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

class ScrollRect;

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::BottomToTop;
  Ref<Transform> handleRect;  // laid out inside this object's rectangle
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);  // moves the linked scroll view too
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);

  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnCloned(const CloneMap& map) override;

 private:
  void layoutHandle();
  float value_ = 0;
  float size_ = 0.2f;
};

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  Ref<Transform> content;
  Ref<Transform> viewport;  // default: this object
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second
  // Wheel steps: one step moves the content kWheelStep units (of the viewport) times this; 0
  // leaves the wheel to the objects above.
  float scrollSensitivity = 1;
  static constexpr float kWheelStep = 40;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  UiEvent<Vec2> onValueChanged;

  // 0..1 per axis; (0, 0) is the lower-left end of the content, (0, 1) its top.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  ScrollRect() { uiFlags_ |= kUiScrollFlag; }
  // The object whose rectangle clips the content (the viewport, else this object).
  Transform* viewTransform() const { return view(); }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  // The wheel: away from the user shows what lies above (or, on a sideways-only view, to the
  // left); the content stops at its ends whatever the movement type.
  void OnScroll(PointerEventData& e) override;
  void OnCloned(const CloneMap& map) override;

  // The content's and the viewport's bounds in the viewport's space.
  UiRect ContentBounds() const;
  UiRect ViewBounds() const;

 private:
  Transform* view() const { return viewport ? viewport.get() : transform(); }
  float normalizedAxis(int axis) const;
  void setNormalizedAxis(int axis, float v);
  Vec2 offsetToBounds(Vec2 delta) const;  // how far the content is out of bounds after delta
  void updateScrollbars();
  void moveContent(Vec2 anchored);

  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 velocity_;
  Vec2 prevContentPos_;
  Vec2 lastNormalized_{-1, -1};
  int hListener_ = 0;
  int vListener_ = 0;
};

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // code points; 0: no limit
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);  // cut to the limit; notifies onValueChanged
  bool isFocused() const { return focused_; }
  void ActivateInputField();    // takes the focus
  void DeactivateInputField();  // gives it up (onEndEdit)

  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKey(Key key) override;
  void OnCloned(const CloneMap& map) override;

 private:
  void refresh();
  std::string text_;
  bool focused_ = false;
};

// The game's click listener: `EventTriggerListener::Get(go)->onClick = [](GameObject* g) {...}`.
class EventTriggerListener : public Component,
                             public IPointerClickHandler,
                             public IPointerDownHandler,
                             public IPointerUpHandler {
 public:
  using VoidDelegate = std::function<void(GameObject*)>;
  VoidDelegate onClick;   // pointer click
  VoidDelegate onPress;   // pointer down
  VoidDelegate DesPress;  // pointer up

  // The object's listener, added when absent. Null for a null object.
  static EventTriggerListener* Get(GameObject* go);

  EventTriggerListener() = default;
  // Copies start without handlers (they capture the original's owner).
  EventTriggerListener(const EventTriggerListener& other) : Component(other) {}

  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
};

}  // namespace plat
