#include "platform/time/coroutine.h"

#include <algorithm>
#include <string>

#include "platform/base/log.h"

namespace plat {

namespace coro_detail {

void Park(Task* task, Wait&& wait, std::coroutine_handle<> waiter) {
  task->current = waiter;
  const Clock& clock = task->runner->clock_;
  wait.frame = clock.frameCount();
  switch (wait.kind) {
    case WaitKind::Seconds:
      wait.due = clock.timeMicros() + SecondsToMicros(std::max(0.f, wait.seconds));
      break;
    case WaitKind::Realtime:
      wait.due = clock.realtimeMicros() + SecondsToMicros(std::max(0.f, wait.seconds));
      break;
    case WaitKind::EndOfFrame:
      wait.endPass = task->runner->endPass_;
      break;
    default:
      break;
  }
  task->wait = std::move(wait);
}

void SetCurrent(Task* task, std::coroutine_handle<> frame) {
  task->current = frame;
}

}  // namespace coro_detail

using coro_detail::Task;
using coro_detail::WaitKind;

CoroutineRunner::CoroutineRunner(const Clock& clock) : clock_(clock) {}

CoroutineRunner::~CoroutineRunner() {
  StopAll();
  // A frame's locals may stop or start steps while they are destroyed; keep going until none is
  // left.
  while (!tasks_.empty()) {
    auto tasks = std::move(tasks_);
    tasks_.clear();
    for (auto& task : tasks) {
      task->state->done = true;
      if (task->root) task->root.destroy();
    }
  }
}

CoroutineHandle CoroutineRunner::StartCoroutine(LifeRef owner, Coroutine coroutine) {
  if (!coroutine.Valid()) return {};
  if (!owner.Alive()) return {};  // the coroutine's frame is destroyed unrun
  auto task = std::make_unique<Task>();
  task->runner = this;
  task->id = nextId_++;
  task->owner = std::move(owner);
  task->root = std::exchange(coroutine.h_, {});
  task->root.promise().task = task.get();
  task->current = task->root;
  task->state = std::make_shared<coro_detail::HandleState>();
  CoroutineHandle handle(task->id, task->state);
  Task& t = *task;
  tasks_.push_back(std::move(task));
  Resume(t);
  Collect();
  return handle;
}

void CoroutineRunner::MarkStopped(Task& task) {
  task.stopped = true;
  task.state->done = true;
}

void CoroutineRunner::StopCoroutine(const CoroutineHandle& handle) {
  if (!handle.Valid()) return;
  for (auto& task : tasks_) {
    if (task->id == handle.id()) {
      MarkStopped(*task);
      break;
    }
  }
  Collect();
}

void CoroutineRunner::StopAllCoroutines(const LifeRef& owner) {
  for (auto& task : tasks_) {
    if (task->owner.SameAs(owner)) MarkStopped(*task);
  }
  Collect();
}

void CoroutineRunner::StopAll() {
  for (auto& task : tasks_) MarkStopped(*task);
  Collect();
}

bool CoroutineRunner::IsRunning(const CoroutineHandle& handle) const {
  if (!handle.Valid() || handle.IsDone()) return false;
  for (const auto& task : tasks_) {
    if (task->id == handle.id()) return !task->stopped && task->owner.Alive();
  }
  return false;
}

int CoroutineRunner::RunningCount() const {
  int n = 0;
  for (const auto& task : tasks_) n += (!task->stopped && task->owner.Alive()) ? 1 : 0;
  return n;
}

CoroutineRunner::Wake CoroutineRunner::NextWake() const {
  Wake wake;
  auto earliest = [](std::optional<std::int64_t>& slot, std::int64_t due) {
    if (!slot || due < *slot) slot = due;
  };
  for (const auto& task : tasks_) {
    if (task->stopped || !task->owner.Alive()) continue;
    switch (task->wait.kind) {
      case WaitKind::None:
        break;
      case WaitKind::NextFrame:
      case WaitKind::EndOfFrame:
      case WaitKind::Condition:
        wake.everyFrame = true;
        break;
      case WaitKind::Seconds:
        earliest(wake.timeMicros, task->wait.due);
        break;
      case WaitKind::Realtime:
        earliest(wake.realMicros, task->wait.due);
        break;
    }
  }
  return wake;
}

bool CoroutineRunner::Ready(const Task& task) const {
  const coro_detail::Wait& w = task.wait;
  switch (w.kind) {
    case WaitKind::None:
      return false;
    case WaitKind::NextFrame:
      return clock_.frameCount() > w.frame;
    case WaitKind::Seconds:
      return clock_.frameCount() > w.frame && clock_.timeMicros() >= w.due;
    case WaitKind::Realtime:
      return clock_.frameCount() > w.frame && clock_.realtimeMicros() >= w.due;
    case WaitKind::EndOfFrame:
      return false;  // RunEndOfFrame's business
    case WaitKind::Condition:
      return w.ready && w.ready();
  }
  return false;
}

void CoroutineRunner::Resume(Task& task) {
  task.wait = {};
  ++busy_;
  task.current.resume();
  --busy_;
  if (task.root.done()) {
    if (auto error = task.root.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        LogError(std::string("TIME: a background step ended with an error: ") + e.what());
      } catch (...) {
        LogError("TIME: a background step ended with an error");
      }
    }
    MarkStopped(task);
  }
}

void CoroutineRunner::Step() {
  ++busy_;
  // Steps started from inside this pass have run up to their first wait already; they are
  // asked again from the next pass on.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Task& task = *tasks_[i];
    if (task.stopped) continue;
    if (!task.owner.Alive()) {
      MarkStopped(task);
      continue;
    }
    if (task.wait.kind == WaitKind::EndOfFrame || !Ready(task)) continue;
    Resume(task);
  }
  --busy_;
  Collect();
}

void CoroutineRunner::RunEndOfFrame() {
  ++busy_;
  const std::uint64_t pass = endPass_++;
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Task& task = *tasks_[i];
    if (task.stopped || task.wait.kind != WaitKind::EndOfFrame || task.wait.endPass > pass) {
      continue;
    }
    if (!task.owner.Alive()) {
      MarkStopped(task);
      continue;
    }
    Resume(task);
  }
  --busy_;
  Collect();
}

void CoroutineRunner::Collect() {
  if (busy_ > 0 || collecting_) return;
  collecting_ = true;
  // Destroying a frame runs its locals' destructors, which may start or stop steps: take the
  // dead tasks out of the list first, destroy them after, and look again.
  for (;;) {
    std::vector<std::unique_ptr<Task>> dead;
    for (auto& task : tasks_) {
      if (task->stopped || !task->owner.Alive()) dead.push_back(std::move(task));
    }
    if (dead.empty()) break;
    std::erase(tasks_, nullptr);
    for (auto& task : dead) {
      task->state->done = true;
      task->root.destroy();
    }
  }
  collecting_ = false;
}

}  // namespace plat
