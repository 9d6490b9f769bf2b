// TweenManager: making tweens and sequences, stepping them once per frame, killing them by
// target, and the counts an idle window asks for.
#include "platform/tween/tween.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/tween/tween_internal.h"

namespace plat {

using tween_detail::CompleteNow;
using tween_detail::Core;
using tween_detail::SequenceCore;
using tween_detail::ToSeconds;
using tween_detail::ToUs;

// TweenManager

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
  for (auto* list : {&tweens_, &added_}) {
    for (auto& core : *list) {
      core->MarkKilled();
      if (!core->parent) core->Release();
    }
    list->clear();
  }
}

template <TweenValue T>
Tween TweenManager::To(LifeRef target, std::function<T()> getter, std::function<void(T)> setter,
                       T endValue, float duration) {
  if (!setter) {
    LogWarning("TWEEN: To() without a setter makes no tween");
    return {};
  }
  auto core = std::make_shared<tween_detail::ValueCore<T>>();
  core->hasTarget = true;
  core->target = std::move(target);
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->to = endValue;
  core->duration = ToUs(duration);
  Add(core);
  return Tween(std::move(core));
}

template Tween TweenManager::To<float>(LifeRef, std::function<float()>, std::function<void(float)>,
                                       float, float);
template Tween TweenManager::To<Vec2>(LifeRef, std::function<Vec2()>, std::function<void(Vec2)>,
                                      Vec2, float);
template Tween TweenManager::To<Vec3>(LifeRef, std::function<Vec3()>, std::function<void(Vec3)>,
                                      Vec3, float);
template Tween TweenManager::To<Color>(LifeRef, std::function<Color()>, std::function<void(Color)>,
                                       Color, float);

Sequence TweenManager::CreateSequence() {
  auto core = std::make_shared<SequenceCore>();
  Add(core);
  return Sequence(std::move(core));
}

Sequence TweenManager::CreateSequence(LifeRef target) {
  Sequence s = CreateSequence();
  s.SetTarget(std::move(target));
  return s;
}

void TweenManager::Add(std::shared_ptr<Core> core) {
  (stepping_ ? added_ : tweens_).push_back(std::move(core));
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
  if (stepping_) {
    LogWarning("TWEEN: TweenManager::Step called from inside a tween callback; ignored");
    return;
  }
  stepping_ = true;
  const tween_detail::Us scaled = ToUs(deltaTime);
  const tween_detail::Us unscaled = ToUs(unscaledDeltaTime);
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<Core> core = tweens_[i];  // callbacks may drop every other reference
    if (core->killed || core->parent || !core->playing || core->complete) continue;
    if (!core->TargetAlive()) {
      core->MarkKilled();
      continue;
    }
    tween_detail::Us step = core->ignoreTimeScale ? unscaled : scaled;
    if (core->delayElapsed < core->delay) {
      core->delayElapsed += step;
      if (core->delayElapsed < core->delay) continue;
      step = core->delayElapsed - core->delay;
      core->delayElapsed = core->delay;
    }
    const tween_detail::Us next = std::min(core->position + step, tween_detail::kEndless);
    if (!core->MoveTo(next, true)) continue;
    if (core->complete) core->KillNow();
  }
  stepping_ = false;
  Compact();
}

void TweenManager::Compact() {
  std::erase_if(tweens_, [](const std::shared_ptr<Core>& core) {
    if (core->parent) return true;  // driven (and owned) by its sequence now
    if (!core->killed) return false;
    core->Release();  // drops callbacks that may hold handles to their own tween
    return true;
  });
  for (auto& core : added_) tweens_.push_back(std::move(core));
  added_.clear();
}

int TweenManager::Kill(const LifeRef& target, bool complete) {
  std::vector<std::shared_ptr<Core>> hit;
  for (auto* list : {&tweens_, &added_}) {
    for (const auto& core : *list) {
      if (!core->killed && !core->parent && core->hasTarget && core->target.SameAs(target)) {
        hit.push_back(core);
      }
    }
  }
  for (auto& core : hit) {
    if (complete) CompleteNow(*core);
    core->KillNow();
  }
  return static_cast<int>(hit.size());
}

int TweenManager::KillAll(bool complete) {
  std::vector<std::shared_ptr<Core>> hit;
  for (auto* list : {&tweens_, &added_}) {
    for (const auto& core : *list) {
      if (!core->killed && !core->parent) hit.push_back(core);
    }
  }
  for (auto& core : hit) {
    if (complete) CompleteNow(*core);
    core->KillNow();
  }
  return static_cast<int>(hit.size());
}

bool TweenManager::IsTweening(const LifeRef& target) const {
  for (auto* list : {&tweens_, &added_}) {
    for (const auto& core : *list) {
      if (!core->killed && !core->parent && core->hasTarget && core->target.SameAs(target)) {
        return true;
      }
    }
  }
  return false;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto* list : {&tweens_, &added_}) {
    for (const auto& core : *list) n += (!core->killed && !core->parent) ? 1 : 0;
  }
  return n;
}

int TweenManager::PlayingCount() const {
  int n = 0;
  for (auto* list : {&tweens_, &added_}) {
    for (const auto& core : *list) {
      n += (!core->killed && !core->parent && core->playing && !core->complete &&
            core->TargetAlive())
               ? 1
               : 0;
    }
  }
  return n;
}

}  // namespace plat
