// The game's clock: one per running game, read by everything that waits or moves.
//
// Index
//   ClockSource   Real (the game) or Virtual (tests, the scripted driver)
//   Clock         frame step, scaled and unscaled time, real time, frame count, fixed steps
//   Time          global read access for game code: plat::Time::deltaTime() and friends
//
// A frame begins with BeginFrame(). A real clock measures the time since the previous frame and
// caps it at maximumDeltaTime (a hitch or a stay in the background must not throw animations
// across the screen). A virtual clock moves only when Advance() is called, so a test or a script
// gives the same frames on every run.
//
//   plat::Clock clock(plat::ClockSource::Virtual);
//   clock.Advance(1.0 / 60);
//   clock.BeginFrame();                    // one frame of 1/60 s
//   while (clock.NextFixedStep()) Physics();  // as many fixed steps as are due this frame
//
// Internally every time is a whole number of microseconds, so a test that advances 0.1 s ten
// times is at exactly 1 s, and a 1.5 s delay is due at exactly 1.5 s.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace plat {

enum class ClockSource { Real, Virtual };

// Seconds to whole microseconds (rounded to nearest); the unit of all time arithmetic here.
std::int64_t SecondsToMicros(double seconds);
double MicrosToSeconds(std::int64_t micros);
// Cuts `seconds` into frames of `step` seconds (the last one may be shorter) and calls
// frame(dt) for each, in whole microseconds so the frames add up exactly. A step that is not
// above 0 runs nothing: false and a log line naming `who`.
bool ForEachFrameStep(double seconds, double step, const std::function<void(double)>& frame,
                      const char* who);

class Clock {
 public:
  explicit Clock(ClockSource source = ClockSource::Virtual);

  ClockSource source() const { return source_; }

  // Frame phase
  void BeginFrame();     // starts a frame: measures the step since the last one, counts fixed steps
  bool NextFixedStep();  // true while fixed steps of this frame remain; call in a loop

  // Virtual clocks only
  void Advance(double seconds);  // moves real time on; the next BeginFrame takes it as its step

  // Frame time (during fixed steps: the fixed step and the fixed time, as game code expects)
  float deltaTime() const;                        // scaled step of this frame, capped
  float unscaledDeltaTime() const;                // the same step without timeScale
  float time() const;                             // scaled time at the start of this frame
  double timeAsDouble() const;                    // the same, full precision
  float unscaledTime() const;                     // unscaled time at the start of this frame
  int frameCount() const { return frameCount_; }  // frames begun so far (1 in the first frame)

  // Real time, not tied to frames: live for a real clock, the advanced total for a virtual one
  float realtimeSinceStartup() const;
  double realtimeSinceStartupAsDouble() const;

  // Fixed step
  float fixedDeltaTime() const;           // default 0.02 s
  void SetFixedDeltaTime(float seconds);  // above zero; takes effect from the next frame
  float fixedTime() const;                // scaled time of the latest fixed step
  int fixedStepsThisFrame() const { return fixedStepsThisFrame_; }  // due at BeginFrame
  bool inFixedStep() const { return inFixedStep_; }

  // Scaling and capping
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);  // 0 pauses scaled time; negative is refused
  float maximumDeltaTime() const;
  void SetMaximumDeltaTime(float seconds);  // real clocks start at 1/3 s, virtual ones uncapped

  // Microsecond readings for the timers and background steps
  std::int64_t timeMicros() const { return timeUs_; }
  std::int64_t unscaledTimeMicros() const { return unscaledTimeUs_; }
  std::int64_t deltaMicros() const { return deltaUs_; }
  std::int64_t unscaledDeltaMicros() const { return unscaledDeltaUs_; }
  std::int64_t realtimeMicros() const;
  // Real time (as realtimeMicros reads it) at which the latest frame began.
  std::int64_t frameStartRealMicros() const { return lastFrameRealUs_; }

 private:
  std::int64_t RealNowMicros() const;

  ClockSource source_;
  std::chrono::steady_clock::time_point start_;
  std::int64_t virtualRealUs_ = 0;
  std::int64_t lastFrameRealUs_ = 0;
  int frameCount_ = 0;
  std::int64_t deltaUs_ = 0;
  std::int64_t unscaledDeltaUs_ = 0;
  std::int64_t timeUs_ = 0;
  std::int64_t unscaledTimeUs_ = 0;
  std::int64_t fixedDeltaUs_ = 20000;
  std::int64_t fixedTimeUs_ = 0;
  int fixedStepsThisFrame_ = 0;
  int fixedStepsLeft_ = 0;
  bool inFixedStep_ = false;
  float timeScale_ = 1;
  std::int64_t maxDeltaUs_;
};

// Global access for game code. A TimeSystem binds its clock while it lives; tests may bind their
// own. Reading with nothing bound gives zeros and logs one hint.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static int frameCount();
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static void SetFixedDeltaTime(float seconds);

  static Clock* Bind(Clock* clock);  // makes `clock` the global one; returns the previous one
  static Clock* Current();           // the bound clock or null
};

}  // namespace plat
