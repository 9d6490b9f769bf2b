// How long an idle window may sleep before the clock's timers need a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/base/lifetime.h"
#include "platform/time/time_system.h"

namespace plat {
namespace {

constexpr double kNever = INFINITY;
constexpr double kFrame = 1.0 / 60;

Coroutine WaitScaled(float seconds) {
  co_await WaitForSeconds(seconds);
}
Coroutine WaitReal(float seconds) {
  co_await WaitForSecondsRealtime(seconds);
}
Coroutine WaitFrames() {
  for (;;) co_await WaitForNextFrame();
}
Coroutine WaitFlag(const bool* flag) {
  co_await WaitUntil([flag] { return *flag; });
}

TEST(IdleTimers, TheSleepEndsAtTheEarliestDueCallOrTimedWait) {
  TimeSystem time(ClockSource::Virtual);
  Lifetime owner;
  time.RunFrame(kFrame);
  EXPECT_EQ(time.SecondsToNextFrame(), kNever) << "nothing waits: only an event brings work";

  time.scheduler().Invoke(owner.Ref(), "AIMove", 1.5f, [] {});
  EXPECT_NEAR(time.SecondsToNextFrame(), 1.5, 1e-6);
  time.RunFrame(0.5);
  EXPECT_NEAR(time.SecondsToNextFrame(), 1.0, 1e-6);
  // Real time since the frame began counts too: the loop asks after the frame, not at its start.
  time.clock().Advance(0.25);
  EXPECT_NEAR(time.SecondsToNextFrame(), 0.75, 1e-6);
  time.RunFrame(0);

  // Scaled waits stretch with the time scale and stand still at 0.
  time.clock().SetTimeScale(0.5f);
  EXPECT_NEAR(time.SecondsToNextFrame(), 1.5, 1e-6);
  time.clock().SetTimeScale(0);
  EXPECT_EQ(time.SecondsToNextFrame(), kNever);
  // ...but a real-time wait does not.
  time.coroutines().StartCoroutine(owner.Ref(), WaitReal(2));
  EXPECT_NEAR(time.SecondsToNextFrame(), 2.0, 1e-6);
  time.clock().SetTimeScale(1);
  EXPECT_NEAR(time.SecondsToNextFrame(), 0.75, 1e-6);
  time.coroutines().StartCoroutine(owner.Ref(), WaitScaled(0.5f));
  EXPECT_NEAR(time.SecondsToNextFrame(), 0.5, 1e-6);

  // A per-second clock asks for a frame each second, and the due call runs in that frame.
  Lifetime clockOwner;
  int ticks = 0;
  time.scheduler().InvokeRepeating(clockOwner.Ref(), "Tick", 0.1f, 1.0f, [&ticks] { ++ticks; });
  EXPECT_NEAR(time.SecondsToNextFrame(), 0.1, 1e-6);
  time.RunFrame(time.SecondsToNextFrame());
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(time.SecondsToNextFrame(), 0.4, 1e-6) << "the 0.5 s wait comes before the tick";
  time.RunFrame(0.4);
  EXPECT_NEAR(time.SecondsToNextFrame(), 0.25, 1e-6) << "next: the 1.5 s call";
  time.RunFrame(0.25);
  EXPECT_NEAR(time.SecondsToNextFrame(), 0.35, 1e-6) << "next: the tick";
  time.RunFrame(0.35);
  EXPECT_EQ(ticks, 2);

  // A dead owner's calls wake nobody.
  time.scheduler().CancelInvoke(clockOwner.Ref());
  time.RunFrame(0);
  EXPECT_NEAR(time.SecondsToNextFrame(), 0.9, 1e-6) << "only the real-time wait is left";
}

TEST(IdleTimers, WorkThatMovesEveryFrameWantsTheNextFrameNow) {
  TimeSystem time(ClockSource::Virtual);
  Lifetime owner;
  time.RunFrame(kFrame);
  ASSERT_EQ(time.SecondsToNextFrame(), kNever);

  // A playing tween, until paused or killed.
  float value = 0;
  Tween t = time.tweens().To<float>(
      owner.Ref(), [&value] { return value; }, [&value](float v) { value = v; }, 1.f, 1.f);
  EXPECT_EQ(time.SecondsToNextFrame(), 0);
  t.Pause();
  EXPECT_EQ(time.SecondsToNextFrame(), kNever) << "a paused tween does not move";
  t.Play();
  time.RunFor(1.1);
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(time.SecondsToNextFrame(), kNever) << "done: no more frames";
  Tween delayed = time.tweens().To<float>(
      owner.Ref(), [&value] { return value; }, [&value](float v) { value = v; }, 0.f, 1.f);
  delayed.SetDelay(3);
  EXPECT_EQ(time.SecondsToNextFrame(), 0) << "its delay is counted frame by frame";
  delayed.Kill();
  EXPECT_EQ(time.SecondsToNextFrame(), kNever);

  // Background steps that wait for a frame or ask a condition each frame.
  {
    Lifetime stepOwner;
    time.coroutines().StartCoroutine(stepOwner.Ref(), WaitFrames());
    EXPECT_EQ(time.SecondsToNextFrame(), 0);
  }
  time.RunFrame(kFrame);
  EXPECT_EQ(time.SecondsToNextFrame(), kNever) << "its owner died: the step asks no more";
  bool flag = false;
  time.coroutines().StartCoroutine(owner.Ref(), WaitFlag(&flag));
  EXPECT_EQ(time.SecondsToNextFrame(), 0);
  flag = true;
  time.RunFrame(kFrame);
  EXPECT_EQ(time.SecondsToNextFrame(), kNever);

  // A worker still searching needs no frame; its post does, and wakes the sleeping loop.
  std::atomic<int> wakes = 0;
  time.dispatch().SetWakeHook([&wakes] { ++wakes; });
  const DispatchQueue::ExpectId id = time.dispatch().ExpectPost();
  EXPECT_EQ(time.SecondsToNextFrame(), kNever);
  bool landed = false;
  std::thread worker(
      [&time, id, &landed] { time.dispatch().PostExpected(id, [&landed] { landed = true; }); });
  worker.join();
  EXPECT_EQ(wakes.load(), 1);
  EXPECT_EQ(time.SecondsToNextFrame(), 0);
  time.RunFrame(kFrame);
  EXPECT_TRUE(landed);
  EXPECT_EQ(time.SecondsToNextFrame(), kNever);
  time.dispatch().Post([] {});
  EXPECT_EQ(wakes.load(), 2) << "every post wakes";
  time.dispatch().SetWakeHook({});
}

}  // namespace
}  // namespace plat
