#include "platform/time/time_system.h"

#include <algorithm>
#include <limits>

namespace plat {

namespace {
TimeSystem* g_current = nullptr;
}

TimeSystem::TimeSystem(ClockSource source)
    : clock_(source),
      scheduler_(clock_),
      coroutines_(clock_),
      previous_(g_current),
      previousClock_(Time::Bind(&clock_)) {
  g_current = this;
}

TimeSystem::~TimeSystem() {
  // Background steps go first: their frames may hold tweens or post to the queue.
  coroutines_.StopAll();
  if (g_current == this) g_current = previous_;
  if (Time::Current() == &clock_) Time::Bind(previousClock_);
}

TimeSystem* TimeSystem::Current() {
  return g_current;
}

void TimeSystem::BeginFrame() {
  clock_.BeginFrame();
}

bool TimeSystem::NextFixedStep() {
  return clock_.NextFixedStep();
}

void TimeSystem::RunTimers() {
  // On the virtual clock a worker's announced result belongs to this frame, however long the
  // worker takes in real time.
  if (clock_.source() == ClockSource::Virtual) dispatch_.WaitForExpected();
  dispatch_.Drain();
  scheduler_.Tick();
  coroutines_.Step();
}

void TimeSystem::RunTweens() {
  // The frame's step itself, not deltaTime(): that reads the fixed step while fixed steps of
  // this frame are still pending.
  tweens_.Step(static_cast<float>(MicrosToSeconds(clock_.deltaMicros())),
               static_cast<float>(MicrosToSeconds(clock_.unscaledDeltaMicros())));
}

void TimeSystem::EndFrame() {
  coroutines_.RunEndOfFrame();
}

double TimeSystem::SecondsToNextFrame() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (dispatch_.PendingCount() > 0 || tweens_.PlayingCount() > 0) return 0;
  const CoroutineRunner::Wake wake = coroutines_.NextWake();
  if (wake.everyFrame) return 0;
  // Real time already gone since the latest frame began counts towards every wait.
  const std::int64_t sinceFrame = clock_.realtimeMicros() - clock_.frameStartRealMicros();
  double best = kNever;
  auto scaled = [&](std::optional<std::int64_t> due) {
    if (!due) return;
    const float scale = clock_.timeScale();
    if (!(scale > 0)) return;  // scaled time stands still
    const double real = MicrosToSeconds(*due - clock_.timeMicros()) / scale;
    best = std::min(best, std::max(0.0, real - MicrosToSeconds(sinceFrame)));
  };
  scaled(scheduler_.NextDueMicros());
  scaled(wake.timeMicros);
  if (wake.realMicros) {
    best =
        std::min(best, std::max(0.0, MicrosToSeconds(*wake.realMicros - clock_.realtimeMicros())));
  }
  return best;
}

void TimeSystem::RunFrame(double seconds) {
  if (clock_.source() == ClockSource::Virtual) clock_.Advance(seconds);
  BeginFrame();
  while (NextFixedStep()) {
  }
  RunTimers();
  RunTweens();
  EndFrame();
}

void TimeSystem::RunFor(double seconds, double step) {
  ForEachFrameStep(
      seconds, step, [this](double dt) { RunFrame(dt); }, "TIME");
}

}  // namespace plat
