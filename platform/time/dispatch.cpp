/*
 * Carries functions from any thread to the main thread. A post appends to items_ under mutex_;
 * Drain swaps the whole batch out and runs it unlocked. The same mutex guards the announced ids,
 * which a fulfilling post or a cancel removes while WaitForExpected sleeps until none are left.
 * inDrain_ and draining_ are used without the lock, so draining belongs to one thread.
 */
#include "platform/time/dispatch.h"

#include <chrono>
#include <exception>
#include <string>

#include "platform/base/log.h"

namespace plat {

void DispatchQueue::push(Item item, ExpectId fulfils) {
  if (!item.fn) return;
  bool fulfilled = false;
  {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
    // Queueing and erasing share one lock, so a waiter that wakes to an empty expected_ finds the
    // item already in items_. An id that is no longer announced still queues its function.
    fulfilled = fulfils != 0 && expected_.erase(fulfils) != 0;
  }
  if (fulfilled) arrived_.notify_all();
  if (wake_) wake_();
}

void DispatchQueue::SetWakeHook(std::function<void()> hook) {
  wake_ = std::move(hook);
}

void DispatchQueue::Post(std::function<void()> fn) {
  push({false, {}, std::move(fn)}, 0);
}

void DispatchQueue::Post(LifeRef owner, std::function<void()> fn) {
  push({true, std::move(owner), std::move(fn)}, 0);
}

DispatchQueue::ExpectId DispatchQueue::ExpectPost() {
  std::lock_guard lock(mutex_);
  const ExpectId id = nextExpect_++;
  expected_.insert(id);
  return id;
}

void DispatchQueue::PostExpected(ExpectId id, std::function<void()> fn) {
  if (!fn) return CancelExpected(id);
  push({false, {}, std::move(fn)}, id);
}

void DispatchQueue::PostExpected(ExpectId id, LifeRef owner, std::function<void()> fn) {
  if (!fn) return CancelExpected(id);
  push({true, std::move(owner), std::move(fn)}, id);
}

void DispatchQueue::CancelExpected(ExpectId id) {
  {
    std::lock_guard lock(mutex_);
    if (expected_.erase(id) == 0) return;
  }
  arrived_.notify_all();
}

std::size_t DispatchQueue::ExpectedCount() const {
  std::lock_guard lock(mutex_);
  return expected_.size();
}

bool DispatchQueue::WaitForExpected() {
  std::unique_lock lock(mutex_);
  if (expected_.empty()) return true;
  const auto limit = std::chrono::duration<double>(expectWaitLimit > 0 ? expectWaitLimit : 0);
  if (arrived_.wait_for(lock, limit, [this] { return expected_.empty(); })) return true;
  const std::size_t missing = expected_.size();
  // Forgetting the missing ids keeps later frames from waiting for them again. A late PostExpected
  // still queues its function; its erase just finds nothing.
  expected_.clear();
  lock.unlock();
  LogError("TIME: " + std::to_string(missing) + " expected post(s) did not come within " +
           std::to_string(static_cast<int>(expectWaitLimit)) + " s; the frame goes on");
  return false;
}

int DispatchQueue::Drain() {
  if (inDrain_) return 0;
  {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return 0;
    draining_.swap(items_);
  }
  // The lock is not held while the functions run: they may post, and so may the workers.
  inDrain_ = true;
  int ran = 0;
  for (Item& item : draining_) {
    if (item.bound && !item.owner.Alive()) continue;
    try {
      item.fn();
    } catch (const std::exception& e) {
      LogError(std::string("TIME: a posted function threw: ") + e.what());
    } catch (...) {
      LogError("TIME: a posted function threw");
    }
    ++ran;
  }
  // Clearing destroys the functions and whatever they captured while inDrain_ is still set, so a
  // destructor that calls Drain gets 0 instead of touching draining_.
  draining_.clear();
  inDrain_ = false;
  return ran;
}

std::size_t DispatchQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace plat
