#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/log.h"

namespace plat {

namespace tween_detail {

// All tween time is whole microseconds, so steps and durations given in seconds add up exactly
// and a callback inserted at 0.4 s is reached by four steps of 0.1 s.
using Us = std::int64_t;
constexpr Us kEndless = std::numeric_limits<Us>::max() / 8;
// An endless tween jumped forward by a huge step replays at most this many loops.
constexpr Us kMaxLoopsPerMove = 1000;

Us ToUs(double seconds) {
  if (!(seconds > 0)) return 0;
  const double us = seconds * 1e6;
  return us >= static_cast<double>(kEndless) ? kEndless : std::llround(us);
}

double ToSeconds(Us us) {
  return static_cast<double>(us) / 1e6;
}

void Call(const std::function<void()>& fn) {
  if (!fn) return;
  // A copy, so the callback may replace itself (or be cleared) while it runs.
  std::function<void()> copy = fn;
  copy();
}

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

bool Core::MoveTo(Us q, bool inserted) {
  if (killed) return false;
  if (!started) {
    started = true;
    if (!TargetAlive() || !Startup()) {
      DieSilently();
      return false;
    }
    if (!Fire(onStart)) return false;
  }
  q = std::clamp<Us>(q, 0, Total());
  if (rendered && q == position) return true;

  if (rendered && q < position) {
    position = q;
    complete = false;
    completedLoops = static_cast<int>(LoopOf(q).first);
    return ShowAt(q) && !killed;
  }

  int loopsDone = 0;
  if (duration == 0) {
    // A zero-length tween is at its end at once.
    rendered = true;
    if (!PlayLoop(0, 0, 0, true, true, inserted)) return false;
    completedLoops = loopsDone = 1;
  } else {
    Us firstLoop = 0, firstFrom = 0;
    bool fresh = true;
    if (rendered) {
      auto [loop, local] = LoopOf(position);
      if (local == duration) {
        firstLoop = loop + 1;  // the next loop begins with this move
      } else {
        firstLoop = loop;
        firstFrom = local;
        fresh = false;
      }
    }
    rendered = true;
    auto [lastLoop, lastTo] = LoopOf(q);
    if (lastLoop - firstLoop > kMaxLoopsPerMove) {
      firstLoop = lastLoop - kMaxLoopsPerMove;
      firstFrom = 0;
      fresh = true;
    }
    for (Us loop = firstLoop; loop <= lastLoop; ++loop) {
      const bool entering = loop == firstLoop ? fresh : true;
      const Us from = loop == firstLoop ? firstFrom : 0;
      const Us to = loop == lastLoop ? lastTo : duration;
      if (entering && loop > 0 && loopType == LoopType::Restart && !RewindLoop()) return false;
      if (!PlayLoop(loop, from, to, entering, loop == lastLoop, inserted)) return false;
      position = loop * duration + to;
      if (to == duration) {
        completedLoops = static_cast<int>(std::min<Us>(loop + 1, 1 << 30));
        ++loopsDone;
      }
    }
  }
  if (!Fire(onUpdate)) return false;
  for (int i = 0; i < loopsDone; ++i) {
    if (!Fire(onStepComplete)) return false;
  }
  if (!Endless() && position >= Total()) {
    complete = true;
    if (!Fire(onComplete)) return false;
  }
  return true;
}

// Linear interpolation that lands exactly on both ends.
float Lerp(float a, float b, float t) {
  return std::lerp(a, b, t);
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
float Add(float a, float b) {
  return a + b;
}
Vec2 Add(Vec2 a, Vec2 b) {
  return a + b;
}
Vec3 Add(Vec3 a, Vec3 b) {
  return a + b;
}
Color Add(Color a, Color b) {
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

}  // namespace tween_detail

using tween_detail::Core;
using tween_detail::SequenceCore;
using tween_detail::ToSeconds;
using tween_detail::ToUs;

namespace {

bool Usable(const std::shared_ptr<Core>& core) {
  return core && !core->killed;
}

bool Settable(const std::shared_ptr<Core>& core, std::string_view what) {
  if (!Usable(core)) return false;
  if (core->Built()) {
    LogWarning(std::string("TWEEN: ") + std::string(what) +
               " is ignored once the tween has started; set it when making the tween");
    return false;
  }
  return true;
}

bool TopLevel(const std::shared_ptr<Core>& core, std::string_view what) {
  if (!Usable(core)) return false;
  if (core->parent) {
    LogWarning(std::string("TWEEN: ") + std::string(what) +
               " on a tween inside a sequence is refused; use the sequence");
    return false;
  }
  return true;
}

// Jumps to the end (no inserted callbacks, OnComplete fires) and kills, as DOTween's Complete.
void CompleteNow(Core& core) {
  if (core.killed || core.Endless()) return;
  core.delayElapsed = core.delay;
  if (!core.MoveTo(core.Total(), false)) return;
  if (core.complete) core.KillNow();
}

}  // namespace

// Tween

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (Usable(core_)) {
    core_->ease = ease;
    core_->overshoot = overshoot;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (Settable(core_, "SetDelay")) core_->delay = ToUs(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Settable(core_, "SetLoops")) {
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (Settable(core_, "SetRelative")) core_->relative = relative;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (Usable(core_)) core_->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetTarget(LifeRef target) {
  if (Usable(core_)) {
    core_->hasTarget = true;
    core_->target = std::move(target);
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (Usable(core_)) core_->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (Usable(core_)) core_->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (Usable(core_)) core_->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (Usable(core_)) core_->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  if (Usable(core_)) core_->onKill = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!TopLevel(core_, "Kill")) return;
  std::shared_ptr<Core> keep = core_;  // a callback may drop the last handle
  if (complete) CompleteNow(*keep);
  keep->KillNow();
}

void Tween::Complete() {
  if (!TopLevel(core_, "Complete")) return;
  std::shared_ptr<Core> keep = core_;
  CompleteNow(*keep);
}

void Tween::Pause() {
  if (TopLevel(core_, "Pause")) core_->playing = false;
}

void Tween::Play() {
  if (TopLevel(core_, "Play")) core_->playing = true;
}

void Tween::TogglePause() {
  if (TopLevel(core_, "TogglePause")) core_->playing = !core_->playing;
}

bool Tween::IsActive() const {
  return Usable(core_);
}

bool Tween::IsPlaying() const {
  if (!Usable(core_)) return false;
  const Core* root = core_->Root();
  return !root->killed && root->playing && !root->complete;
}

bool Tween::IsComplete() const {
  return core_ && core_->complete;
}

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  if (!includeLoops) return static_cast<float>(ToSeconds(core_->duration));
  if (core_->Endless()) return std::numeric_limits<float>::infinity();
  return static_cast<float>(ToSeconds(core_->Total()));
}

float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0;
  if (includeLoops) return static_cast<float>(ToSeconds(core_->position));
  return static_cast<float>(ToSeconds(core_->LoopOf(core_->position).second));
}

int Tween::CompletedLoops() const {
  return core_ ? core_->completedLoops : 0;
}

// Sequence

SequenceCore* Sequence::Seq() const {
  return core_ && core_->isSequence ? static_cast<SequenceCore*>(core_.get()) : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* s = Seq()) s->AddTween(s->End(), tween.core_);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto* s = Seq()) s->AddTween(s->LastStart(), tween.core_);
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  if (auto* s = Seq()) s->AddTween(ToUs(atTime), tween.core_);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Seq()) s->AddInterval(ToUs(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = Seq()) s->AddCallback(s->End(), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (auto* s = Seq()) s->AddCallback(ToUs(atTime), std::move(fn));
  return *this;
}

Sequence& Sequence::SetEase(Ease ease, float overshoot) {
  Tween::SetEase(ease, overshoot);
  return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return *this;
}
Sequence& Sequence::SetLoops(int loops, LoopType type) {
  Tween::SetLoops(loops, type);
  return *this;
}
Sequence& Sequence::SetUpdate(bool ignoreTimeScale) {
  Tween::SetUpdate(ignoreTimeScale);
  return *this;
}
Sequence& Sequence::SetTarget(LifeRef target) {
  Tween::SetTarget(std::move(target));
  return *this;
}
Sequence& Sequence::OnStart(std::function<void()> fn) {
  Tween::OnStart(std::move(fn));
  return *this;
}
Sequence& Sequence::OnUpdate(std::function<void()> fn) {
  Tween::OnUpdate(std::move(fn));
  return *this;
}
Sequence& Sequence::OnStepComplete(std::function<void()> fn) {
  Tween::OnStepComplete(std::move(fn));
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> fn) {
  Tween::OnComplete(std::move(fn));
  return *this;
}
Sequence& Sequence::OnKill(std::function<void()> fn) {
  Tween::OnKill(std::move(fn));
  return *this;
}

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
