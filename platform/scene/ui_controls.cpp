#include "platform/scene/ui_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/time/clock.h"

namespace plat {
namespace {

int codePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The first `limit` code points of s.
std::string cutToCodePoints(const std::string& s, int limit) {
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == limit) return s.substr(0, i);
      ++n;
    }
  }
  return s;
}

float clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}

}  // namespace

// ---- Selectable ----

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const GameObject* g = gameObject(); g; g = g->parentObject())
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>())
      if (group->isActiveAndEnabled() && !group->interactable) return false;
  return true;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  pressed_ = false;
}

void Selectable::LateUpdate() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  g->SetStateTint(c);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
}

void Selectable::OnCloned(const CloneMap& map) {
  targetGraphic = map.Map(targetGraphic.get());
}

// ---- Button ----

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

// ---- Toggle ----

void Toggle::SetIsOn(bool on) {
  set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  set(on, false);
}

void Toggle::set(bool on, bool notify) {
  bool before = isOn_;
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && gameObject()->activeInHierarchy()) {
    // In a group one toggle stays on unless the group lets them all go off.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  if (Graphic* mark = graphic.get()) mark->SetStateTint({1, 1, 1, isOn_ ? 1.f : 0.f});
  if (before != isOn_ && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->Unregister(this);
  group_ = group;
  if (group) {
    group->Register(this);
    if (isOn_ && gameObject()->activeInHierarchy()) group->NotifyToggleOn(this, true);
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.get()) g->Register(this);
  if (Graphic* mark = graphic.get()) mark->SetStateTint({1, 1, 1, isOn_ ? 1.f : 0.f});
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  if (Graphic* mark = graphic.get()) mark->SetStateTint({1, 1, 1, isOn_ ? 1.f : 0.f});
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  graphic = map.Map(graphic.get());
  ToggleGroup* g = map.Map(group_.get());
  group_ = nullptr;
  if (g) {
    group_ = g;
    g->Register(this);
  }
}

// ---- ToggleGroup ----

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::Start() {
  std::vector<Toggle*> all = toggles();
  Toggle* first = ActiveToggle();
  if (!first && !allowSwitchOff && !all.empty()) {
    first = all.front();
    first->SetIsOn(true);
  }
  if (first) NotifyToggleOn(first, true);
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  for (Toggle* t : toggles())
    if (t != on && t->isOn()) t->set(false, sendCallback);
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool saved = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* t : toggles()) t->set(false, sendCallback);
  allowSwitchOff = saved;
}

// ---- Scrollbar ----

void Scrollbar::SetValue(float v) {
  v = clamp01(v);
  if (v == value_) return;
  value_ = v;
  layoutHandle();
  onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
  value_ = clamp01(v);
  layoutHandle();
}

void Scrollbar::SetSize(float s) {
  size_ = clamp01(s);
  layoutHandle();
}

void Scrollbar::LateUpdate() {
  Selectable::LateUpdate();
  layoutHandle();
}

void Scrollbar::layoutHandle() {
  Transform* h = handleRect.get();
  if (!h) return;
  float lo = value_ * (1 - size_);
  float hi = lo + size_;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  if (reversed) {
    lo = 1 - hi;
    hi = lo + size_;
  }
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  if (vertical)
    h->SetAnchors({0, lo}, {1, hi});
  else
    h->SetAnchors({lo, 0}, {hi, 1});
  h->SetSizeDelta({0, 0});
  h->SetAnchoredPosition({0, 0});
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  OnDrag(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  Vec3 local = transform()->InverseTransformPoint({e.position.x, e.position.y, 0});
  UiRect r = transform()->rect();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  float length = vertical ? r.height : r.width;
  float travel = length * (1 - size_);
  if (travel <= 0) return;
  float along = vertical ? local.y - r.y : local.x - r.x;
  float v = (along - length * size_ / 2) / travel;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) v = 1 - v;
  SetValue(v);
}

void Scrollbar::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  handleRect = map.Map(handleRect.get());
}

// ---- ScrollRect ----

UiRect ScrollRect::ViewBounds() const {
  Transform* v = view();
  return v ? v->rect() : UiRect{};
}

UiRect ScrollRect::ContentBounds() const {
  Transform* c = content.get();
  Transform* v = view();
  if (!c || !v) return {};
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    Vec3 p = v->InverseTransformPoint(corners[i]);
    if (i == 0 || p.x < minX) minX = p.x;
    if (i == 0 || p.x > maxX) maxX = p.x;
    if (i == 0 || p.y < minY) minY = p.y;
    if (i == 0 || p.y > maxY) maxY = p.y;
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

float ScrollRect::normalizedAxis(int axis) const {
  UiRect cb = ContentBounds(), vb = ViewBounds();
  float cMin = axis == 0 ? cb.x : cb.y, cSize = axis == 0 ? cb.width : cb.height;
  float vMin = axis == 0 ? vb.x : vb.y, vSize = axis == 0 ? vb.width : vb.height;
  float hidden = cSize - vSize;
  if (hidden <= 1e-4f) return vMin > cMin + 1e-4f ? 1.f : 0.f;
  return (vMin - cMin) / hidden;
}

Vec2 ScrollRect::normalizedPosition() const {
  return {normalizedAxis(0), normalizedAxis(1)};
}

void ScrollRect::setNormalizedAxis(int axis, float v) {
  Transform* c = content.get();
  if (!c) return;
  UiRect cb = ContentBounds(), vb = ViewBounds();
  float cMin = axis == 0 ? cb.x : cb.y, cSize = axis == 0 ? cb.width : cb.height;
  float vMin = axis == 0 ? vb.x : vb.y, vSize = axis == 0 ? vb.width : vb.height;
  float hidden = cSize - vSize;
  float wantMin = vMin - v * hidden;
  float delta = wantMin - cMin;
  if (std::fabs(delta) < 1e-6f) return;
  Vec2 d = axis == 0 ? Vec2{delta, 0} : Vec2{0, delta};
  // From the viewport's space into the space the content is placed in.
  Vec3 world = view()->TransformVector({d.x, d.y, 0});
  Transform* parent = c->parent();
  Vec3 inParent = parent ? parent->InverseTransformVector(world) : world;
  moveContent(c->anchoredPosition() + Vec2{inParent.x, inParent.y});
  StopMovement();
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
  setNormalizedAxis(0, v.x);
  setNormalizedAxis(1, v.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  setNormalizedAxis(0, v);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
  setNormalizedAxis(1, v);
}

void ScrollRect::moveContent(Vec2 anchored) {
  Transform* c = content.get();
  if (!c) return;
  c->SetAnchoredPosition(anchored);
  updateScrollbars();
}

Vec2 ScrollRect::offsetToBounds(Vec2 delta) const {
  // How far the content (moved by delta, viewport space) would stick out of the viewport.
  UiRect cb = ContentBounds(), vb = ViewBounds();
  Vec2 off{};
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    float cMin = (axis == 0 ? cb.x + delta.x : cb.y + delta.y);
    float cMax = cMin + (axis == 0 ? cb.width : cb.height);
    float vMin = axis == 0 ? vb.x : vb.y;
    float vMax = vMin + (axis == 0 ? vb.width : vb.height);
    float o = 0;
    if (cMax - cMin < vMax - vMin) {
      // Smaller than the viewport: it rests at the top (vertical) or the left (horizontal).
      o = axis == 0 ? vMin - cMin : vMax - cMax;
    } else if (cMin > vMin) {
      o = vMin - cMin;
    } else if (cMax < vMax) {
      o = vMax - cMax;
    }
    (axis == 0 ? off.x : off.y) = o;
  }
  return off;
}

void ScrollRect::updateScrollbars() {
  UiRect cb = ContentBounds(), vb = ViewBounds();
  Vec2 n = normalizedPosition();
  if (Scrollbar* h = horizontalScrollbar.get()) {
    h->SetSize(cb.width > 0 ? clamp01(vb.width / cb.width) : 1);
    h->SetValueWithoutNotify(n.x);
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    v->SetSize(cb.height > 0 ? clamp01(vb.height / cb.height) : 1);
    v->SetValueWithoutNotify(n.y);
  }
  if (n.x != lastNormalized_.x || n.y != lastNormalized_.y) {
    lastNormalized_ = n;
    onValueChanged.Invoke(n);
  }
}

void ScrollRect::OnEnable() {
  if (Scrollbar* h = horizontalScrollbar.get())
    hListener_ = h->onValueChanged.AddListener(
        lifeRef(), [this](float v) { SetHorizontalNormalizedPosition(v); });
  if (Scrollbar* v = verticalScrollbar.get())
    vListener_ = v->onValueChanged.AddListener(
        lifeRef(), [this](float value) { SetVerticalNormalizedPosition(value); });
  if (Transform* c = content.get()) {
    prevContentPos_ = c->anchoredPosition();
    lastNormalized_ = normalizedPosition();  // onValueChanged tells of changes only
  }
}

void ScrollRect::OnDisable() {
  if (Scrollbar* h = horizontalScrollbar.get()) h->onValueChanged.RemoveListener(hListener_);
  if (Scrollbar* v = verticalScrollbar.get()) v->onValueChanged.RemoveListener(vListener_);
  hListener_ = vListener_ = 0;
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  Transform* c = content.get();
  if (!c) return;
  // From where the finger went down, so the list stays under it once the drag is noticed.
  Vec3 p = view()->InverseTransformPoint({e.pressPosition.x, e.pressPosition.y, 0});
  pointerStart_ = {p.x, p.y};
  contentStart_ = c->anchoredPosition();
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
  Transform* c = content.get();
  if (!dragging_ || !c) return;
  Vec3 p = view()->InverseTransformPoint({e.position.x, e.position.y, 0});
  Vec2 moved = Vec2{p.x, p.y} - pointerStart_;
  // Viewport space into the content's parent space.
  Vec3 world = view()->TransformVector({moved.x, moved.y, 0});
  Transform* parent = c->parent();
  Vec3 inParent = parent ? parent->InverseTransformVector(world) : world;
  Vec2 target = contentStart_ + Vec2{horizontal ? inParent.x : 0, vertical ? inParent.y : 0};
  Vec2 step = target - c->anchoredPosition();
  c->SetAnchoredPosition(target);
  if (movementType != MovementType::Unrestricted) {
    Vec2 off = offsetToBounds({0, 0});
    if (movementType == MovementType::Clamped) {
      c->SetAnchoredPosition(target + off);
    } else if (off.x != 0 || off.y != 0) {
      // Elastic: the further out, the harder it pulls.
      Vec2 size = ViewBounds().size();
      auto rubber = [](float overStretch, float viewSize) {
        return (1 - 1 / (std::fabs(overStretch) * 0.55f / std::max(viewSize, 1.f) + 1)) * viewSize *
               (overStretch < 0 ? -1.f : 1.f);
      };
      Vec2 damped = target + off;
      if (off.x != 0) damped.x -= rubber(off.x, size.x);
      if (off.y != 0) damped.y -= rubber(off.y, size.y);
      c->SetAnchoredPosition(damped);
    }
  }
  (void)step;
  updateScrollbars();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  Transform* c = content.get();
  if (!c || dragging_ || scrollSensitivity == 0) return;
  Vec2 steps = e.scrollDelta;
  // A sideways-only view takes the usual up-and-down wheel as left and right.
  if (horizontal && !vertical && steps.x == 0) steps = {-steps.y, 0};
  // Away from the user (y > 0) brings the content down, showing what lies above; to the right
  // brings it left.
  Vec2 move{horizontal ? -steps.x : 0, vertical ? -steps.y : 0};
  move = move * (kWheelStep * scrollSensitivity);
  if (move.x == 0 && move.y == 0) return;
  // Stopped at the ends: never pulled past them, so there is nothing to spring back.
  move = move + offsetToBounds(move);
  Vec3 world = view()->TransformVector({move.x, move.y, 0});
  Transform* parent = c->parent();
  Vec3 inParent = parent ? parent->InverseTransformVector(world) : world;
  velocity_ = {};
  moveContent(c->anchoredPosition() + Vec2{inParent.x, inParent.y});
}

void ScrollRect::LateUpdate() {
  Transform* c = content.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  Vec2 pos = c->anchoredPosition();
  if (!dragging_ && dt > 0) {
    Vec2 off = offsetToBounds({0, 0});
    if (movementType == MovementType::Clamped) {
      pos = pos + off;
      if (off.x != 0) velocity_.x = 0;
      if (off.y != 0) velocity_.y = 0;
    } else if (movementType == MovementType::Elastic && (off.x != 0 || off.y != 0)) {
      // Springs back over about `elasticity` seconds.
      float k = std::min(1.f, dt / std::max(elasticity, 1e-3f));
      pos = pos + off * k;
      if (std::fabs(off.x) < 0.5f) pos.x += off.x * (1 - k);
      if (std::fabs(off.y) < 0.5f) pos.y += off.y * (1 - k);
      velocity_ = {};
    }
    if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
      velocity_ = velocity_ * std::pow(decelerationRate, dt);
      if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
      if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
      pos = pos + velocity_ * dt;
    } else if (!inertia) {
      velocity_ = {};
    }
    if (pos.x != c->anchoredPosition().x || pos.y != c->anchoredPosition().y)
      c->SetAnchoredPosition(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    Vec2 v = (pos - prevContentPos_) * (1 / dt);
    velocity_ = velocity_ + (v - velocity_) * std::min(1.f, dt * 10);
  }
  prevContentPos_ = c->anchoredPosition();
  updateScrollbars();
}

void ScrollRect::OnCloned(const CloneMap& map) {
  content = map.Map(content.get());
  viewport = map.Map(viewport.get());
  horizontalScrollbar = map.Map(horizontalScrollbar.get());
  verticalScrollbar = map.Map(verticalScrollbar.get());
  hListener_ = vListener_ = 0;
  dragging_ = false;
}

// ---- InputField ----

void InputField::SetText(const std::string& t) {
  std::string cut = characterLimit > 0 ? cutToCodePoints(t, characterLimit) : t;
  if (cut == text_) {
    refresh();
    return;
  }
  text_ = std::move(cut);
  refresh();
  onValueChanged.Invoke(text_);
}

void InputField::refresh() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (EventSystem* es = EventSystem::current())
    if (es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  refresh();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {
  ActivateInputField();
}

void InputField::OnSelect() {
  if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
  DeactivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || !IsInteractable()) return;
  std::string add;
  for (char ch : utf8)
    if (ch != '\n' && ch != '\r') add += ch;
  if (add.empty()) return;
  if (characterLimit > 0) {
    int room = characterLimit - codePoints(text_);
    if (room <= 0) return;
    add = cutToCodePoints(add, room);
  }
  SetText(text_ + add);
}

void InputField::OnKey(Key key) {
  if (!focused_) return;
  switch (key) {
    case Key::Backspace: {
      if (text_.empty()) return;
      size_t i = text_.size() - 1;
      while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
      SetText(text_.substr(0, i));
      break;
    }
    case Key::Return:
    case Key::Escape:
      DeactivateInputField();
      break;
    default:
      break;
  }
}

void InputField::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  textComponent = map.Map(textComponent.get());
  placeholder = map.Map(placeholder.get());
  focused_ = false;
}

// ---- EventTriggerListener ----

EventTriggerListener* EventTriggerListener::Get(GameObject* go) {
  if (!go) return nullptr;
  if (auto* l = go->GetComponent<EventTriggerListener>()) return l;
  return go->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerClick(PointerEventData&) {
  if (onClick) {
    VoidDelegate fn = onClick;  // the handler may replace itself
    fn(gameObject());
  }
}

void EventTriggerListener::OnPointerDown(PointerEventData&) {
  if (onPress) {
    VoidDelegate fn = onPress;
    fn(gameObject());
  }
}

void EventTriggerListener::OnPointerUp(PointerEventData&) {
  if (DesPress) {
    VoidDelegate fn = DesPress;
    fn(gameObject());
  }
}

}  // namespace plat
