// Tweens: values animated through getter and setter functions, and sequences of them.
//
// Index
//   Ease            easing curves, EaseValue (Linear, InOutSine, OutBack, ...) ease.cpp
//   LoopType        Restart, Yoyo (back and forth)
//   Tween           handle: settings, callbacks, Kill/Complete/Pause/Play   tween_handles.cpp
//   Sequence        handle: Append, Join, Insert, AppendInterval,
//                   AppendCallback, InsertCallback, and all a Tween has     tween_handles.cpp
//   TweenManager    To, CreateSequence, Step each frame, Kill by target     tween.cpp
//   internals       the cores behind the handles (no promise)               tween_internal.h
//                   the walk through delays, loops and sequences            tween_core.cpp
//
//   plat::Tween t = tweens.To<plat::Vec3>(piece.life.Ref(),
//       [&] { return piece.localPosition; }, [&](plat::Vec3 v) { piece.localPosition = v; },
//       plat::Vec3{100, 40, 0}, 0.3f);
//   t.SetEase(plat::Ease::OutBack).OnComplete([] { ... });
//
//   plat::Sequence s = tweens.CreateSequence(piece.life.Ref());
//   s.Append(move).Append(scaleUp).Append(scaleDown).InsertCallback(0.4f, [] { ... });
//
// A tween is bound to its target's LifeRef: once the target has died the tween stops without
// another setter call and without any callback (the callbacks may refer to the dead object).
// A sequence dies the same way when its own target or the target of a tween inside it dies.
//
// Timing. A new tween starts by itself: every TweenManager::Step that begins after it was made
// moves it on, first through its delay. The start value is read from the getter when the delay
// is over (inside a sequence: when the sequence first reaches the tween), so tweens appended one
// after another on the same value follow on from each other. A Restart loop jumps back to the
// start value; a Yoyo loop plays backwards (the ease too). Loops of -1 never end.
//
// Sequences. A tween put into a sequence is driven by it alone: it must be fresh (not yet
// stepped, not in another sequence), its delay shifts it within the sequence, it may not loop
// endlessly (counted as one loop), and Kill/Pause/Play on it are refused. A sequence can only be
// built before it starts. Inserted callbacks fire exactly once per loop of the sequence, in time
// order with the tweens around them, even when one big step jumps over several of them (the
// tweens are brought to each callback's moment before it fires). In a Yoyo loop they fire on
// the way back too; a callback exactly on a turning point fires once as the sequence turns. (The
// callbacks of a sequence nested in another fire only while the outer one plays forwards.)
//
// Callbacks may create, kill or complete tweens, including their own: tweens made inside a Step
// are first moved by the next Step, killed ones never run again.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/types.h"

namespace plat {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased fraction for t in 0..1 (0 at 0, 1 at 1; Back and Elastic overshoot in between).
float EaseValue(Ease ease, float t, float overshoot = 1.70158f);

enum class LoopType { Restart, Yoyo };

namespace tween_detail {
class Core;
class SequenceCore;
}  // namespace tween_detail

class TweenManager;

class Tween {
 public:
  Tween() = default;  // refers to nothing: inactive, every operation is a no-op

  // Settings: before the tween starts (the default ease is OutQuad, for sequences Linear)
  Tween& SetEase(Ease ease, float overshoot = 1.70158f);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
  Tween& SetRelative(bool relative = true);  // the end value is added to the start value
  Tween& SetUpdate(bool ignoreTimeScale);    // true: moved by unscaled time
  Tween& SetTarget(LifeRef target);          // binds (or rebinds) to an owner

  // Callbacks
  Tween& OnStart(std::function<void()> fn);         // when it first moves, after its delay
  Tween& OnUpdate(std::function<void()> fn);        // after every move
  Tween& OnStepComplete(std::function<void()> fn);  // at the end of every loop
  Tween& OnComplete(std::function<void()> fn);      // at the end of the last loop
  Tween& OnKill(std::function<void()> fn);          // when killed (also after completing)

  // Control
  void Kill(bool complete = false);  // complete: jump to the end first (OnComplete fires)
  void Complete();                   // to the end now and killed; no effect on endless loops
  void Pause();
  void Play();
  void TogglePause();

  // State
  bool IsActive() const;                           // not killed (a completed tween is killed)
  bool IsPlaying() const;                          // active and not paused
  bool IsComplete() const;                         // reached its end
  float Duration(bool includeLoops = true) const;  // seconds without the delay; endless: infinity
  float Elapsed(bool includeLoops = true) const;   // seconds played, without the delay
  int CompletedLoops() const;
  bool SameAs(const Tween& other) const { return core_ && core_ == other.core_; }

 protected:
  friend class TweenManager;
  friend class Sequence;
  explicit Tween(std::shared_ptr<tween_detail::Core> core) : core_(std::move(core)) {}
  std::shared_ptr<tween_detail::Core> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;

  // Building: before the sequence starts
  Sequence& Append(const Tween& tween);                // at the end
  Sequence& Join(const Tween& tween);                  // with the last one appended or inserted
  Sequence& Insert(float atTime, const Tween& tween);  // at a time from the start
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

  // The settings and callbacks of Tween, returning the sequence
  Sequence& SetEase(Ease ease, float overshoot = 1.70158f);
  Sequence& SetDelay(float seconds);
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence& SetUpdate(bool ignoreTimeScale);
  Sequence& SetTarget(LifeRef target);
  Sequence& OnStart(std::function<void()> fn);
  Sequence& OnUpdate(std::function<void()> fn);
  Sequence& OnStepComplete(std::function<void()> fn);
  Sequence& OnComplete(std::function<void()> fn);
  Sequence& OnKill(std::function<void()> fn);

 private:
  friend class TweenManager;
  explicit Sequence(std::shared_ptr<tween_detail::Core> core) : Tween(std::move(core)) {}
  tween_detail::SequenceCore* Seq() const;
};

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Color>;

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();  // kills every tween without callbacks
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Making
  template <TweenValue T>
  Tween To(LifeRef target, std::function<T()> getter, std::function<void(T)> setter, T endValue,
           float duration);
  Sequence CreateSequence();                // bound to nothing of its own
  Sequence CreateSequence(LifeRef target);  // dies with `target`

  // Frame phase: moves every playing tween by the frame's step (unscaled for SetUpdate(true))
  void Step(float deltaTime, float unscaledDeltaTime);
  void Step(float deltaTime) { Step(deltaTime, deltaTime); }

  // Killing: the tweens and sequences bound to `target`; returns how many
  int Kill(const LifeRef& target, bool complete = false);
  int KillAll(bool complete = false);

  // Questions
  bool IsTweening(const LifeRef& target) const;  // an active tween or sequence bound to it
  int ActiveCount() const;                       // active tweens and sequences, not nested ones
  // Active, not paused and with a living target: these move on with the next Step (a tween in
  // its delay counts), so a window that sleeps while idle keeps drawing while this is above 0.
  int PlayingCount() const;

 private:
  void Add(std::shared_ptr<tween_detail::Core> core);
  void Compact();

  std::vector<std::shared_ptr<tween_detail::Core>> tweens_;
  std::vector<std::shared_ptr<tween_detail::Core>> added_;  // made during a Step
  bool stepping_ = false;
};

extern template Tween TweenManager::To<float>(LifeRef, std::function<float()>,
                                              std::function<void(float)>, float, float);
extern template Tween TweenManager::To<Vec2>(LifeRef, std::function<Vec2()>,
                                             std::function<void(Vec2)>, Vec2, float);
extern template Tween TweenManager::To<Vec3>(LifeRef, std::function<Vec3()>,
                                             std::function<void(Vec3)>, Vec3, float);
extern template Tween TweenManager::To<Color>(LifeRef, std::function<Color()>,
                                              std::function<void(Color)>, Color, float);

}  // namespace plat
