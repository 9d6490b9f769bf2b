// Delayed calls by name, bound to the component that asked for them.
//
// Index
//   Scheduler::Invoke / InvokeRepeating     schedule a call (once, or every `rate` seconds)
//   Scheduler::CancelInvoke                 cancel one name of an owner, or all of its calls
//   Scheduler::IsInvoking                   is a call of that name (or any) still waiting
//   Scheduler::Tick                         once per frame after Update: runs what is due
//
// Times are the clock's scaled time. A call is due in the first frame whose time has reached the
// moment it was scheduled plus its delay; due calls run in order of due time, calls due at the
// same moment in the order they were scheduled. A repeating call that a long frame jumped over
// runs once for every period it missed, so a per-second countdown never loses a second.
//
// Calls whose owner died are dropped without a word. A call may schedule or cancel calls while
// it runs: calls it schedules run at the next Tick at the earliest (an Invoke of delay 0 from
// inside a call does not run in the same Tick), calls it cancels do not run, and a repeating
// call that cancels itself is not repeated.
//
//   scheduler.Invoke(life.Ref(), "AIMove", 1.5f, [this] { ApplyComputerMove(); });
//   scheduler.CancelInvoke(life.Ref(), "AIMove");
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/time/clock.h"

namespace plat {

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Scheduling (negative delays count as 0)
  void Invoke(LifeRef owner, std::string name, float delay, std::function<void()> fn);
  // First call after `delay`, then every `rate` seconds (a rate of 0 or less runs it once).
  void InvokeRepeating(LifeRef owner, std::string name, float delay, float rate,
                       std::function<void()> fn);

  // Cancelling
  void CancelInvoke(const LifeRef& owner, std::string_view name);  // every call of that name
  void CancelInvoke(const LifeRef& owner);                         // every call of the owner
  void Clear();                                                    // every call

  // Questions (a repeating call asked from inside itself counts as invoking)
  bool IsInvoking(const LifeRef& owner, std::string_view name) const;
  bool IsInvoking(const LifeRef& owner) const;
  int PendingCount() const;  // calls waiting whose owner is alive
  // The clock time (scaled microseconds) of the earliest waiting call whose owner is alive.
  std::optional<std::int64_t> NextDueMicros() const;

  // Frame phase: runs every call due by the clock's current time.
  void Tick();

 private:
  struct Key {
    std::int64_t due;
    std::uint64_t seq;  // order of scheduling, for ties
    friend bool operator<(const Key& a, const Key& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    }
  };
  struct Call {
    LifeRef owner;
    std::string name;
    std::int64_t rate = 0;  // 0: once
    std::function<void()> fn;
  };

  void Add(LifeRef owner, std::string name, float delay, std::int64_t rate,
           std::function<void()> fn);
  static bool Matches(const Call& call, const LifeRef& owner, const std::string_view* name);
  void Cancel(const LifeRef& owner, const std::string_view* name);

  const Clock& clock_;
  std::map<Key, Call> calls_;
  std::vector<std::pair<Key, Call>> added_;  // scheduled during a Tick, merged after it
  std::uint64_t nextSeq_ = 0;
  bool ticking_ = false;
  const Call* running_ = nullptr;  // the call being run, taken out of calls_
  bool runningCancelled_ = false;
};

}  // namespace plat
