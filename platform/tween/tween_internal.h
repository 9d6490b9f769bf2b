// The insides of tweens and sequences, shared by tween_core.cpp (the walk through time),
// tween_handles.cpp (Tween and Sequence) and tween.cpp (TweenManager). Nothing outside
// platform/tween includes this header, and it makes no promise.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/log.h"
#include "platform/base/types.h"
#include "platform/tween/tween.h"

namespace plat::tween_detail {

// All tween time is whole microseconds, so steps and durations given in seconds add up exactly
// and a callback inserted at 0.4 s is reached by four steps of 0.1 s.
using Us = std::int64_t;
constexpr Us kEndless = std::numeric_limits<Us>::max() / 8;
// An endless tween jumped forward by a huge step replays at most this many loops.
constexpr Us kMaxLoopsPerMove = 1000;

// Seconds to whole microseconds (negative and NaN: 0; huge: kEndless), and back.
Us ToUs(double seconds);
double ToSeconds(Us us);
// Calls fn, if set, through a copy, so the callback may replace itself while it runs.
void Call(const std::function<void()>& fn);

// The shared part of tweens and sequences: settings, loops and the walk through them.
class Core {
 public:
  virtual ~Core() = default;

  // Settings
  Us delay = 0;
  Us duration = 0;  // one loop
  int loops = 1;    // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = 1.70158f;
  bool relative = false;
  bool ignoreTimeScale = false;
  bool hasTarget = false;
  LifeRef target;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State
  Us delayElapsed = 0;
  Us position = 0;  // played time over all loops, without the delay
  int completedLoops = 0;
  bool started = false;   // start values read
  bool rendered = false;  // a value has been applied
  bool playing = true;
  bool complete = false;
  bool killed = false;
  Core* parent = nullptr;  // the sequence that drives it (and owns it)
  bool isSequence = false;

  bool Endless() const { return duration > 0 && loops < 0; }
  Us Total() const {
    if (duration == 0) return 0;
    if (loops < 0) return kEndless;
    return duration * loops;
  }
  Us Span() const { return delay + Total(); }  // its length inside a sequence
  bool TargetAlive() const { return !hasTarget || target.Alive(); }
  Core* Root() {
    Core* c = this;
    while (c->parent) c = c->parent;
    return c;
  }
  bool Built() const { return started || rendered || position > 0 || delayElapsed > 0; }

  // Loop index and the time inside it; the end of a loop belongs to that loop, not the next.
  std::pair<Us, Us> LoopOf(Us x) const {
    if (x <= 0 || duration == 0) return {0, 0};
    const Us loop = (x - 1) / duration;
    return {loop, x - loop * duration};
  }
  bool Backwards(Us loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }

  // The whole tree stops, silently: used when a target died (callbacks may refer to it).
  void DieSilently() { Root()->MarkKilled(); }
  virtual void MarkKilled() { killed = true; }
  // Kill with the OnKill callback (top level only).
  void KillNow() {
    if (killed) return;
    MarkKilled();
    Call(onKill);
  }
  virtual void Release() { onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr; }

  // Moves to played time q, firing callbacks on the way; `inserted`: also the callbacks
  // inserted into sequences. False when the tween died on the way.
  bool MoveTo(Us q, bool inserted);

 protected:
  virtual bool Startup() = 0;
  // Plays loop `loop` from `from` to `to` (from <= to); `fresh`: the loop is entered at its
  // start; `last`: the last loop of this move.
  virtual bool PlayLoop(Us loop, Us from, Us to, bool fresh, bool last, bool inserted) = 0;
  // Shows played time q without callbacks (going backwards inside a sequence).
  virtual bool ShowAt(Us q) = 0;
  // A Restart loop begins: back to the start values.
  virtual bool RewindLoop() { return true; }

 private:
  bool Fire(const std::function<void()>& fn) {
    if (fn) Call(fn);
    return !killed;
  }
};

// Jumps past the delay to the end and kills; see tween_core.cpp.
void CompleteNow(Core& core);

// Linear interpolation that lands exactly on both ends.
inline float Lerp(float a, float b, float t) {
  return std::lerp(a, b, t);
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Add(float a, float b) {
  return a + b;
}
inline Vec2 Add(Vec2 a, Vec2 b) {
  return a + b;
}
inline Vec3 Add(Vec3 a, Vec3 b) {
  return a + b;
}
inline Color Add(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <class T>
class ValueCore final : public Core {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T from{};
  T to{};

  void Release() override {
    Core::Release();
    getter = nullptr;
    setter = nullptr;
  }

 protected:
  bool Startup() override {
    if (getter) from = getter();
    if (relative) to = Add(from, to);
    return true;
  }
  bool PlayLoop(Us loop, Us, Us at, bool, bool last, bool) override {
    return last ? Apply(loop, at) : true;  // only the value where the move ends is shown
  }
  bool ShowAt(Us q) override {
    auto [loop, local] = LoopOf(q);
    return Apply(loop, local);
  }

 private:
  bool Apply(Us loop, Us local) {
    float t = duration == 0 ? 1.f : static_cast<float>(static_cast<double>(local) / duration);
    if (Backwards(loop)) t = 1 - t;
    const T value = Lerp(from, to, EaseValue(ease, t, overshoot));
    if (!target.Alive()) {
      DieSilently();
      return false;
    }
    if (setter) setter(value);
    return !killed;
  }
};

class SequenceCore final : public Core {
 public:
  struct Child {
    Us start;
    std::shared_ptr<Core> core;
  };
  struct Inserted {
    Us at;
    std::function<void()> fn;
  };

  SequenceCore() {
    isSequence = true;
    ease = Ease::Linear;
  }

  void MarkKilled() override {
    killed = true;
    for (Child& c : children_) c.core->MarkKilled();
  }
  void Release() override {
    Core::Release();
    for (Child& c : children_) c.core->Release();
    children_.clear();
    inserted_.clear();
  }

  // Building
  bool CanBuild() const {
    if (killed) return false;
    if (Built()) {
      LogWarning("TWEEN: a sequence can't be changed once it has started; build it first");
      return false;
    }
    return true;
  }
  void AddTween(Us at, const std::shared_ptr<Core>& core) {
    if (!core || !CanBuild()) return;
    bool circular = false;
    for (Core* c = this; c; c = c->parent) circular |= c == core.get();
    if (circular || core->parent || core->killed || core->Built()) {
      LogWarning(
          "TWEEN: only a fresh tween goes into a sequence (not yet moved, not killed, not in "
          "another sequence); make a new one");
      return;
    }
    if (core->loops < 0) {
      LogWarning("TWEEN: an endless tween inside a sequence plays one loop");
      core->loops = 1;
    }
    core->parent = this;
    children_.push_back({at, core});
    lastStart_ = at;
    duration = std::max(duration, at + core->Span());
  }
  void AddCallback(Us at, std::function<void()> fn) {
    if (!CanBuild() || !fn) return;
    inserted_.push_back({at, std::move(fn)});
    lastStart_ = at;
    duration = std::max(duration, at);
  }
  void AddInterval(Us length) {
    if (!CanBuild()) return;
    lastStart_ = duration;
    duration += length;
  }
  Us End() const { return duration; }
  Us LastStart() const { return lastStart_; }

 protected:
  bool Startup() override {
    // Children and callbacks in time order; equal times keep the order they were added in.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Child& a, const Child& b) { return a.start < b.start; });
    std::stable_sort(inserted_.begin(), inserted_.end(),
                     [](const Inserted& a, const Inserted& b) { return a.at < b.at; });
    for (const Child& c : children_) duration = std::max(duration, c.start + c.core->Span());
    return true;
  }

  bool PlayLoop(Us loop, Us from, Us to, bool fresh, bool, bool inserted) override {
    // A Yoyo loop begins where the last one turned, and a callback on the turning point has
    // just fired: it fires once there, not twice.
    const bool inclusive = fresh && (loop == 0 || loopType == LoopType::Restart);
    return Sweep(Inner(loop, from), Inner(loop, to), inclusive, inserted);
  }

  bool ShowAt(Us q) override {
    auto [loop, local] = LoopOf(q);
    const Us t = Inner(loop, local);
    return Drive(t, t >= inner_, false);
  }

  bool RewindLoop() override { return Drive(0, false, false); }

 private:
  // The sequence's own time for a moment of a loop: mirrored in backward Yoyo loops, eased.
  Us Inner(Us loop, Us local) const {
    Us x = Backwards(loop) ? duration - local : local;
    if (ease != Ease::Linear && duration > 0) {
      const float e =
          EaseValue(ease, static_cast<float>(static_cast<double>(x) / duration), overshoot);
      x = std::clamp<Us>(std::llround(static_cast<double>(e) * duration), 0, duration);
    }
    return x;
  }

  // From inner time a to b; the callbacks passed on the way fire in the order they are met,
  // each after the tweens have been brought to its moment. `inclusive`: a callback exactly at a
  // fires too (the loop has just been entered).
  bool Sweep(Us a, Us b, bool inclusive, bool inserted) {
    const bool forward = b >= a;
    if (inserted && !inserted_.empty()) {
      const std::size_t n = inserted_.size();
      for (std::size_t k = 0; k < n; ++k) {
        const Inserted& cb = inserted_[forward ? k : n - 1 - k];
        const bool met = forward ? (cb.at > a || (inclusive && cb.at == a)) && cb.at <= b
                                 : (cb.at < a || (inclusive && cb.at == a)) && cb.at >= b;
        if (!met) continue;
        if (!Drive(cb.at, forward, inserted)) return false;
        Call(cb.fn);
        if (killed) return false;
      }
    }
    return Drive(b, forward, inserted);
  }

  // Brings every child to inner time t, in time order (reverse order going backwards).
  bool Drive(Us t, bool forward, bool inserted) {
    inner_ = t;
    const std::size_t n = children_.size();
    for (std::size_t k = 0; k < n; ++k) {
      Child& c = children_[forward ? k : n - 1 - k];
      Core& child = *c.core;
      const Us begin = c.start + child.delay;
      if (!child.started && t < begin) continue;  // not reached yet
      const Us at = std::clamp<Us>(t - begin, 0, child.Total());
      if (child.rendered && at == child.position) continue;
      if (!child.MoveTo(at, inserted) || killed) return false;
    }
    return true;
  }

  std::vector<Child> children_;
  std::vector<Inserted> inserted_;
  Us lastStart_ = 0;
  Us inner_ = 0;  // the inner time last shown
};

}  // namespace plat::tween_detail
