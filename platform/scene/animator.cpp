#include "platform/scene/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"

namespace plat {

void Animator::Play(const std::string& clipName, float normalizedTime) {
  for (auto& c : clips)
    if (c && c->name == clipName) {
      current_ = c;
      time_ = std::clamp(normalizedTime, 0.f, 1.f) * c->length;
      playing_ = true;
      askForFrame();
      apply();
      // Events at the very start fire as the clip begins.
      fireEvents(time_, time_, true);
      return;
    }
  LogWarning("SCENE: '" + name() + "' has no animation clip '" + clipName + "'");
}

void Animator::Stop() {
  playing_ = false;
}

float Animator::normalizedTime() const {
  if (!current_ || current_->length <= 0) return 0;
  return time_ / current_->length;
}

void Animator::OnEnable() {
  if (clips.empty()) return;
  std::string start = defaultClip.empty() && clips.front() ? clips.front()->name : defaultClip;
  if (!start.empty()) Play(start, 0);
}

void Animator::apply() {
  AnimationClip* c = current_.get();
  if (!c) return;
  if (!c->sprites.empty()) {
    if (Image* img = GetComponent<Image>()) {
      int n = static_cast<int>(c->sprites.size());
      int frame = c->length > 0 ? static_cast<int>(std::floor(time_ / c->length * n)) : n - 1;
      img->sprite = c->sprites[std::clamp(frame, 0, n - 1)];
    }
  }
  if (c->pose) c->pose(*this, time_);
}

void Animator::fireEvents(float from, float to, bool includeStart) {
  // The list is copied: a handler may add events to this clip or play another one.
  std::shared_ptr<AnimationClip> clip = current_;
  std::vector<AnimationEvent> events = clip->events;
  Ref<Animator> self = this;
  for (const AnimationEvent& e : events) {
    bool due = includeStart ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
    if (!due) continue;
    gameObject()->SendMessage(e.functionName);
    if (!self || current_ != clip) return;  // destroyed, or another clip started
  }
}

void Animator::askForFrame() {
  if (World* world = World::Current(); world && isActiveAndEnabled()) world->RequestFrame();
}

void Animator::Update() {
  AnimationClip* c = current_.get();
  if (!playing_ || !c) return;
  // Playing on: the next frame moves it again (a clip held on its end asks for nothing).
  askForFrame();
  float dt = Time::deltaTime() * speed;
  if (dt <= 0) return;
  float length = std::max(c->length, 0.f);
  float from = time_;
  float to = time_ + dt;
  std::shared_ptr<AnimationClip> clip = current_;
  if (!c->loop || length <= 0) {
    to = std::min(to, length);
    time_ = to;
    if (to >= length) playing_ = false;  // held on its last frame
    apply();
    fireEvents(from, to, false);
    return;
  }
  // A looping clip may wrap once or more in one long step; each wrap fires the loop's events.
  while (to > length) {
    time_ = length;
    fireEvents(from, length, false);
    if (current_ != clip || !playing_) return;
    to -= length;
    from = 0;
    fireEvents(0, 0, true);
    if (current_ != clip || !playing_) return;
  }
  time_ = to;
  apply();
  fireEvents(from, to, false);
}

}  // namespace plat
