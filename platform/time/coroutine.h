// Background steps: C++20 coroutines advanced once per frame by the main thread.
//
// Index
//   Coroutine                 the return type of a background step
//   Waits                     WaitForSeconds, WaitForSecondsRealtime, WaitForNextFrame,
//                             WaitForEndOfFrame, WaitUntil, WaitWhile
//   Completable               any object with `bool IsDone() const` (web requests, scene loads,
//                             CoroutineHandle) can be awaited, by reference or by shared_ptr
//   Futures                   `co_await future;` for a std::future or std::shared_future that a
//                             worker thread fulfils; read it with get() after the wait
//   Nesting                   `co_await Child();` runs a child step inside this one;
//                             `co_await runner.StartCoroutine(...)` waits for a separate one
//   CoroutineHandle           names a started step: IsDone(), and StopCoroutine takes it
//   CoroutineRunner           starts, stops and steps them
//
//   plat::Coroutine Countdown(Label* label) {
//     for (int s = 3; s > 0; --s) {
//       label->SetText(std::to_string(s));
//       co_await plat::WaitForSeconds(1);
//     }
//     co_await request;                    // waits until request.IsDone()
//     co_await load;                       // a scene load (shared_ptr<AsyncOperation>)
//     co_await plat::WaitForEndOfFrame();  // after this frame is drawn
//   }
//   auto h = runner.StartCoroutine(component.life.Ref(), Countdown(&label));
//
// When waits end. StartCoroutine runs the body at once up to its first wait. WaitForSeconds,
// WaitForSecondsRealtime and WaitForNextFrame resume in Step() of a later frame (never the frame
// of the wait) once their time has come; WaitForSeconds counts scaled time, the realtime wait
// unscaled real time. WaitUntil, WaitWhile and completables are asked at once and, if not yet
// satisfied, in every later Step(). WaitForEndOfFrame resumes in the next RunEndOfFrame().
//
// Owners. A step is bound to its owner's LifeRef and is never resumed after the owner died: the
// runner destroys its frame instead (locals are destroyed normally, nothing leaks). Stopping a
// step does the same. A step that stops itself runs on to its next wait and ends there.
//
// Write background steps as free functions or member functions and pass what they need by
// value or by pointer; a lambda with captures that is itself a coroutine dies before its frame.
#pragma once

#include <chrono>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/time/clock.h"

namespace plat {

class CoroutineRunner;

// Waits
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct WaitForNextFrame {};   // one frame
struct WaitForEndOfFrame {};  // after this frame is drawn

// GCC 12 destroys a brace-made temporary that owns something (a lambda capturing a shared_ptr or
// a string by value, a `Pred{}`) twice when it is written inside a co_await expression. Such
// predicates are refused as temporaries at compile time; name them first:
//   auto ready = [op] { return op->progress >= 0.9f; };
//   co_await plat::WaitUntil(ready);
// Lambdas capturing only references, pointers or numbers are fine inline.
template <class F>
concept InlinePredicateSafe =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
    std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;

struct WaitUntil {
  template <class F>
  requires std::is_invocable_r_v<bool, F&>
  explicit WaitUntil(F&& p) : pred(std::forward<F>(p)) {
    static_assert(InlinePredicateSafe<F>,
                  "WaitUntil: a predicate that owns objects must be a named local (GCC 12 "
                  "destroys it twice inside co_await); see coroutine.h");
  }
  std::function<bool()> pred;
};
struct WaitWhile {
  template <class F>
  requires std::is_invocable_r_v<bool, F&>
  explicit WaitWhile(F&& p) : pred(std::forward<F>(p)) {
    static_assert(InlinePredicateSafe<F>,
                  "WaitWhile: a predicate that owns objects must be a named local (GCC 12 "
                  "destroys it twice inside co_await); see coroutine.h");
  }
  std::function<bool()> pred;
};

// Anything that can say when it has finished.
template <class T>
concept Completable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

namespace coro_detail {  // no promise: used by the inline parts below and by the runner

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, Realtime, EndOfFrame, Condition };

struct Wait {
  WaitKind kind = WaitKind::None;
  float seconds = 0;
  std::function<bool()> ready;  // Condition
  std::int64_t due = 0;         // Seconds, Realtime: clock microseconds
  int frame = 0;                // the frame the wait began in
  std::uint64_t endPass = 0;    // EndOfFrame
};

struct HandleState {
  bool done = false;
};

struct Task;
struct NestedAwaiter;

// Records the wait on the task (times are read from the runner's clock).
void Park(Task* task, Wait&& wait, std::coroutine_handle<> waiter);
// Moves the task's innermost frame.
void SetCurrent(Task* task, std::coroutine_handle<> frame);

}  // namespace coro_detail

class [[nodiscard]] Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  Coroutine(Coroutine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  ~Coroutine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }  // holds a frame not yet handed over

 private:
  friend class CoroutineRunner;
  friend struct coro_detail::NestedAwaiter;
  friend struct promise_type;
  explicit Coroutine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) std::exchange(h_, {}).destroy();
  }
  Handle h_;
};

namespace coro_detail {

// The awaiters the promise hands out; not for direct use.
struct WaitAwaiter {
  Task* task;
  Wait wait;
  bool await_ready() const { return wait.ready && wait.ready(); }
  void await_suspend(std::coroutine_handle<> h) { Park(task, std::move(wait), h); }
  void await_resume() const noexcept {}
};

struct NestedAwaiter {
  Task* task;
  Coroutine child;
  bool await_ready() const noexcept { return !child.Valid(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
  void await_resume();
};

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};

inline WaitAwaiter Await(Task* task, WaitKind kind, float seconds = 0,
                         std::function<bool()> ready = {}) {
  Wait w;
  w.kind = kind;
  w.seconds = seconds;
  w.ready = std::move(ready);
  return {task, std::move(w)};
}

}  // namespace coro_detail

struct Coroutine::promise_type {
  coro_detail::Task* task = nullptr;
  std::coroutine_handle<> continuation;  // the parent of a nested step
  std::exception_ptr error;

  Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() const noexcept { return {}; }
  coro_detail::FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  coro_detail::WaitAwaiter await_transform(WaitForSeconds w) {
    return coro_detail::Await(task, coro_detail::WaitKind::Seconds, w.seconds);
  }
  coro_detail::WaitAwaiter await_transform(WaitForSecondsRealtime w) {
    return coro_detail::Await(task, coro_detail::WaitKind::Realtime, w.seconds);
  }
  coro_detail::WaitAwaiter await_transform(WaitForNextFrame) {
    return coro_detail::Await(task, coro_detail::WaitKind::NextFrame);
  }
  coro_detail::WaitAwaiter await_transform(WaitForEndOfFrame) {
    return coro_detail::Await(task, coro_detail::WaitKind::EndOfFrame);
  }
  coro_detail::WaitAwaiter await_transform(WaitUntil w) {
    return coro_detail::Await(task, coro_detail::WaitKind::Condition, 0, std::move(w.pred));
  }
  coro_detail::WaitAwaiter await_transform(WaitWhile w) {
    return coro_detail::Await(task, coro_detail::WaitKind::Condition, 0,
                              [p = std::move(w.pred)] { return !p(); });
  }
  coro_detail::NestedAwaiter await_transform(Coroutine&& child) { return {task, std::move(child)}; }
  // The object must outlive the wait: a local, a member, or a temporary of the co_await
  // expression itself (which lives until the wait is over). A brace-made temporary that owns
  // something (`co_await Load{}`) meets the GCC 12 fault above and is refused.
  template <class T>
  requires Completable<std::remove_cvref_t<T>> coro_detail::WaitAwaiter await_transform(
      T&& object) {
    static_assert(std::is_lvalue_reference_v<T> || !std::is_aggregate_v<std::remove_cvref_t<T>> ||
                      std::is_trivially_destructible_v<std::remove_cvref_t<T>>,
                  "co_await of a brace-made temporary that owns objects: name it first (GCC 12 "
                  "destroys it twice inside co_await); see coroutine.h");
    const auto* p = &object;
    return coro_detail::Await(task, coro_detail::WaitKind::Condition, 0,
                              [p] { return p->IsDone(); });
  }
  template <Completable T>
  coro_detail::WaitAwaiter await_transform(std::shared_ptr<T> object) {
    return coro_detail::Await(task, coro_detail::WaitKind::Condition, 0,
                              [o = std::move(object)] { return !o || o->IsDone(); });
  }
  // An empty future counts as ready, so a step never waits for something nobody will fulfil.
  template <class T>
  coro_detail::WaitAwaiter await_transform(std::future<T>& future) {
    const auto* f = &future;
    return coro_detail::Await(task, coro_detail::WaitKind::Condition, 0, [f] {
      return !f->valid() || f->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
  }
  template <class T>
  coro_detail::WaitAwaiter await_transform(std::shared_future<T> future) {
    return coro_detail::Await(task, coro_detail::WaitKind::Condition, 0, [f = std::move(future)] {
      return !f.valid() || f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
  }
};

// Names a started background step. Copyable; an empty handle counts as done.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  bool IsDone() const { return !state_ || state_->done; }  // finished, stopped or owner died
  bool Valid() const { return id_ != 0; }
  std::uint64_t id() const { return id_; }

 private:
  friend class CoroutineRunner;
  CoroutineHandle(std::uint64_t id, std::shared_ptr<const coro_detail::HandleState> state)
      : id_(id), state_(std::move(state)) {}
  std::uint64_t id_ = 0;
  std::shared_ptr<const coro_detail::HandleState> state_;
};

namespace coro_detail {

struct Task {
  CoroutineRunner* runner = nullptr;
  std::uint64_t id = 0;
  LifeRef owner;
  Coroutine::Handle root;
  std::coroutine_handle<> current;  // the innermost running or waiting frame
  Wait wait;
  std::shared_ptr<HandleState> state;
  bool stopped = false;
};

}  // namespace coro_detail

class CoroutineRunner {
 public:
  explicit CoroutineRunner(const Clock& clock);
  ~CoroutineRunner();  // destroys every frame still waiting
  CoroutineRunner(const CoroutineRunner&) = delete;
  CoroutineRunner& operator=(const CoroutineRunner&) = delete;

  // Starting: runs the body at once up to its first wait. A dead owner starts nothing.
  CoroutineHandle StartCoroutine(LifeRef owner, Coroutine coroutine);

  // Stopping (the frame is destroyed, at once or as soon as it is not running)
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines(const LifeRef& owner);
  void StopAll();

  // Questions
  bool IsRunning(const CoroutineHandle& handle) const;
  int RunningCount() const;  // started, not finished, not stopped
  // What the waiting steps need next: a frame at once (a wait for the next frame or the end of
  // one, a condition asked every frame), else their earliest due time on the clock (scaled
  // microseconds) and in real time (realtimeMicros).
  struct Wake {
    bool everyFrame = false;
    std::optional<std::int64_t> timeMicros;
    std::optional<std::int64_t> realMicros;
  };
  Wake NextWake() const;

  // Frame phases
  void Step();           // after Update: resumes every step whose wait is over
  void RunEndOfFrame();  // after drawing: resumes the steps waiting for the end of the frame

  const Clock& clock() const { return clock_; }

 private:
  friend void coro_detail::Park(coro_detail::Task*, coro_detail::Wait&&, std::coroutine_handle<>);
  bool Ready(const coro_detail::Task& task) const;
  void Resume(coro_detail::Task& task);
  void MarkStopped(coro_detail::Task& task);
  void Collect();  // destroys the frames of finished and stopped steps when nothing runs

  const Clock& clock_;
  std::vector<std::unique_ptr<coro_detail::Task>> tasks_;
  std::uint64_t nextId_ = 1;
  std::uint64_t endPass_ = 0;
  int busy_ = 0;  // > 0 while a frame runs: destroying frames waits until it is 0
  bool collecting_ = false;
};

// Inline parts of the awaiters

namespace coro_detail {

inline std::coroutine_handle<> NestedAwaiter::await_suspend(std::coroutine_handle<> parent) {
  auto& p = child.h_.promise();
  p.task = task;
  p.continuation = parent;
  SetCurrent(task, child.h_);
  return child.h_;
}

inline void NestedAwaiter::await_resume() {
  if (child.h_ && child.h_.promise().error) std::rethrow_exception(child.h_.promise().error);
}

inline std::coroutine_handle<> FinalAwaiter::await_suspend(
    std::coroutine_handle<Coroutine::promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    SetCurrent(p.task, p.continuation);
    return p.continuation;
  }
  return std::noop_coroutine();
}

}  // namespace coro_detail

}  // namespace plat
