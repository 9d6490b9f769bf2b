#include "platform/scene/event_system.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_walk.h"
#include "platform/scene/world.h"

namespace plat {
namespace {

// The first object from `start` upwards with an enabled component implementing Handler.
template <class Handler>
GameObject* handlerObject(GameObject* start) {
  for (GameObject* g = start; g; g = g->parentObject())
    for (const auto& c : g->components())
      if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return g;
  return nullptr;
}

// Calls `fn` on every enabled component of `g` implementing Handler, in component order. The
// list is taken first: a handler may add components or destroy its object.
template <class Handler, class Fn>
bool sendTo(GameObject* g, Fn&& fn) {
  if (!g) return false;
  std::vector<Ref<Component>> targets;
  for (const auto& c : g->components())
    if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
  bool any = false;
  for (Ref<Component>& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    fn(*dynamic_cast<Handler*>(c));
    any = true;
  }
  return any;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

EventSystem* EventSystem::current() {
  Application* app = Application::Current();
  return app ? &app->eventSystem() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 position) const {
  std::vector<RaycastResult> out;
  plat::RaycastAll(world_, position, out);
  return out;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const {
  plat::RaycastAll(world_, data.position, out);
}

bool EventSystem::IsPointerOverGameObject() const {
  return topHit(pointer_) != nullptr;
}

GameObject* EventSystem::topHit(Vec2 p) const {
  std::vector<RaycastResult> hits;
  plat::RaycastAll(world_, p, hits);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  selected_ = object;
  // The old selection hears of it first, so an input field ends its edit before the next one
  // takes the focus.
  if (old) sendTo<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (object && selected_.get() == object)
    sendTo<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::BeginFrame() {
  keysDown_.clear();
  text_.clear();
  pointerDownEdge_ = false;
  pointerUpEdge_ = false;
}

Vec2 EventSystem::toWorld(Vec2 screen) const {
  return {screen.x, world_.screenSize().y - screen.y};
}

void EventSystem::Process(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      pointerDown(toWorld(e.position));
      break;
    case InputEvent::Type::PointerMove:
      pointerMove(toWorld(e.position));
      break;
    case InputEvent::Type::PointerUp:
      pointerUp(toWorld(e.position));
      break;
    case InputEvent::Type::Scroll:
      scroll(toWorld(e.position), e.wheel);
      break;
    case InputEvent::Type::KeyDown: {
      keysDown_.insert(e.key);
      Key key = e.key;
      sendTo<ITextInputHandler>(selected_.get(), [key](ITextInputHandler& h) { h.OnKey(key); });
      break;
    }
    case InputEvent::Type::TextInput: {
      text_ += e.text;
      const std::string& text = e.text;
      sendTo<ITextInputHandler>(selected_.get(),
                                [&text](ITextInputHandler& h) { h.OnTextInput(text); });
      break;
    }
    default:
      break;
  }
}

void EventSystem::pointerDown(Vec2 p) {
  pointerDownEdge_ = true;
  pointerHeld_ = true;
  pointer_ = p;
  data_ = PointerEventData{};
  data_.position = p;
  data_.pressPosition = p;
  GameObject* hit = topHit(p);
  data_.pointerCurrentRaycast = hit;

  // Selection follows the press: pressing anything else takes the focus from an input field.
  SetSelectedGameObject(handlerObject<ISelectHandler>(hit));

  GameObject* downTarget = handlerObject<IPointerDownHandler>(hit);
  click_ = handlerObject<IPointerClickHandler>(hit);
  GameObject* press = downTarget ? downTarget : click_.get();
  press_ = press;
  drag_ = handlerObject<IDragHandler>(hit);
  data_.pointerPress = press;
  data_.pointerDrag = drag_.get();
  data_.eligibleForClick = true;
  sendTo<IPointerDownHandler>(downTarget,
                              [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::pointerMove(Vec2 p) {
  data_.delta = p - pointer_;
  pointer_ = p;
  data_.position = p;
  if (!pointerHeld_) return;
  GameObject* drag = drag_.get();
  if (!drag) return;
  if (!data_.dragging) {
    Vec2 d = p - data_.pressPosition;
    if (std::hypot(d.x, d.y) < pixelDragThreshold) return;
    data_.dragging = true;
    data_.eligibleForClick = false;
    // The press is over once a drag takes the pointer: no click.
    if (GameObject* press = press_.get(); press && press != drag) {
      sendTo<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      press_ = nullptr;
      data_.pointerPress = nullptr;
    }
    sendTo<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
  }
  if (GameObject* d = drag_.get())
    sendTo<IDragHandler>(d, [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::pointerUp(Vec2 p) {
  if (!pointerHeld_) return;
  if (p.x != pointer_.x || p.y != pointer_.y) pointerMove(p);
  pointerUpEdge_ = true;
  pointerHeld_ = false;
  pointer_ = p;
  data_.position = p;
  GameObject* hit = topHit(p);
  data_.pointerCurrentRaycast = hit;
  if (GameObject* press = press_.get())
    sendTo<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  GameObject* clickTarget = click_.get();
  if (data_.eligibleForClick && clickTarget &&
      handlerObject<IPointerClickHandler>(hit) == clickTarget)
    sendTo<IPointerClickHandler>(clickTarget,
                                 [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (data_.dragging)
    if (GameObject* d = drag_.get())
      sendTo<IEndDragHandler>(d, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
  data_.dragging = false;
  press_ = nullptr;
  click_ = nullptr;
  drag_ = nullptr;
}

void EventSystem::scroll(Vec2 p, Vec2 steps) {
  GameObject* target = handlerObject<IScrollHandler>(topHit(p));
  if (!target) return;
  PointerEventData data;
  data.position = p;
  data.pressPosition = p;
  data.pointerCurrentRaycast = target;
  data.scrollDelta = steps;
  sendTo<IScrollHandler>(target, [&data](IScrollHandler& h) { h.OnScroll(data); });
}

// ---- Input ----

namespace {
EventSystem* events() {
  static bool warned = false;
  EventSystem* e = EventSystem::current();
  if (!e && !warned) {
    warned = true;
    LogWarning("SCENE: Input read with no Application running; it reads as idle");
  }
  return e;
}
}  // namespace

bool Input::GetKeyDown(Key key) {
  EventSystem* e = events();
  return e && e->KeyDown(key);
}
bool Input::anyKeyDown() {
  EventSystem* e = events();
  return e && (e->anyKeyDown() || e->PointerDownThisFrame());
}
bool Input::GetMouseButtonDown(int button) {
  EventSystem* e = events();
  return button == 0 && e && e->PointerDownThisFrame();
}
bool Input::GetMouseButton(int button) {
  EventSystem* e = events();
  return button == 0 && e && e->PointerHeld();
}
bool Input::GetMouseButtonUp(int button) {
  EventSystem* e = events();
  return button == 0 && e && e->PointerUpThisFrame();
}
Vec3 Input::mousePosition() {
  EventSystem* e = events();
  Vec2 p = e ? e->PointerPosition() : Vec2{};
  return {p.x, p.y, 0};
}
std::string Input::inputString() {
  EventSystem* e = events();
  return e ? e->TextThisFrame() : std::string();
}

}  // namespace plat
