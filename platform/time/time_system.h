// Everything that runs on the game's clock, in one object with one call per frame phase.
//
// Index
//   TimeSystem             owns the clock, delayed calls, background steps, the dispatch queue
//                          and the tweens; binds itself (and its clock for plat::Time) while alive
//   Frame phases           BeginFrame, NextFixedStep, RunTimers, RunTweens, EndFrame
//   RunFrame               a whole frame with no scene in between (tests, tools)
//
// One frame of the game, in this order:
//   1. time.BeginFrame()                     the clock takes this frame's step
//   2. input events                          (scene layer)
//   3. while (time.NextFixedStep())          fixed updates at fixedDeltaTime (scene layer)
//   4. Update of every component             (scene layer)
//   5. time.RunTimers()                      dispatch queue (on the virtual clock after waiting
//                                            for the expected posts), then delayed calls, then
//                                            background steps
//   6. time.RunTweens()                      tweens and sequences, by the clock's step
//   7. LateUpdate, layout, drawing           (scene layer)
//   8. time.EndFrame()                       background steps waiting for the end of the frame
//
// So a worker's result posted to the queue is seen by the delayed calls of the same frame, and
// everything a frame's timers and tweens change is laid out and drawn in that frame.
#pragma once

#include "platform/time/clock.h"
#include "platform/time/coroutine.h"
#include "platform/time/dispatch.h"
#include "platform/time/scheduler.h"
#include "platform/tween/tween.h"

namespace plat {

class TimeSystem {
 public:
  explicit TimeSystem(ClockSource source = ClockSource::Virtual);
  ~TimeSystem();  // unbinds itself, restoring the one bound before
  TimeSystem(const TimeSystem&) = delete;
  TimeSystem& operator=(const TimeSystem&) = delete;

  // Parts
  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  CoroutineRunner& coroutines() { return coroutines_; }
  DispatchQueue& dispatch() { return dispatch_; }
  TweenManager& tweens() { return tweens_; }

  // Frame phases, in the order above
  void BeginFrame();
  bool NextFixedStep();
  void RunTimers();
  void RunTweens();
  void EndFrame();

  // Idle: how long from now until the timers need a frame, in real seconds. 0 when one is due
  // now or something moves every frame (a playing tween, a posted function waiting for its
  // drain, a background step waiting for the next frame or asking a condition), the time until
  // the earliest delayed call or timed wait (scaled waits at the current timeScale; none while
  // it is 0), or infinity when only an outside event can bring work. A worker still running an
  // expected post needs no frame: its post wakes the loop (DispatchQueue::SetWakeHook).
  double SecondsToNextFrame() const;

  // A virtual clock moved on by `seconds` and every phase run with nothing in between.
  void RunFrame(double seconds);
  // RunFrame in steps of `step` seconds until `seconds` have passed (the last step may be short).
  void RunFor(double seconds, double step = 1.0 / 60);

  // The most recently made TimeSystem still alive, or null.
  static TimeSystem* Current();

 private:
  Clock clock_;
  TweenManager tweens_;
  DispatchQueue dispatch_;
  Scheduler scheduler_;
  CoroutineRunner coroutines_;
  TimeSystem* previous_;
  Clock* previousClock_;
};

}  // namespace plat
