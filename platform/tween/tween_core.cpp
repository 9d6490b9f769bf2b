// The walk through time that tweens and sequences share: seconds to microseconds, firing
// callbacks, Core::MoveTo through delays and loops, and completing at once.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/tween/tween_internal.h"

namespace plat::tween_detail {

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

// Jumps past the delay to the end and kills. The callbacks inserted into sequences on the way
// are skipped; the tween's own fire (OnComplete, then OnKill), so whoever waits for the end
// still hears of it. An endless loop has no end and plays on.
void CompleteNow(Core& core) {
  if (core.killed || core.Endless()) return;
  core.delayElapsed = core.delay;
  if (!core.MoveTo(core.Total(), false)) return;
  if (core.complete) core.KillNow();
}

}  // namespace plat::tween_detail
