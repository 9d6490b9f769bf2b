/*
 * Keeps delayed calls in a map ordered by due time and then by scheduling order, and runs from its
 * front whatever the clock has reached. Tick takes a call out of the map, runs it and puts it back
 * one period later if it repeats. Calls scheduled meanwhile collect in added_ and join the map at
 * the end. A cancel therefore has three places to cover: calls_, added_ and the running call,
 * which it can only flag.
 */
#include "platform/time/scheduler.h"

#include <exception>

#include "platform/base/log.h"

namespace plat {

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {}

void Scheduler::Invoke(LifeRef owner, std::string name, float delay, std::function<void()> fn) {
  Add(std::move(owner), std::move(name), delay, 0, std::move(fn));
}

void Scheduler::InvokeRepeating(LifeRef owner, std::string name, float delay, float rate,
                                std::function<void()> fn) {
  // The test is on whole microseconds, so a positive rate that converts to 0 also runs once.
  // Repeating with 0 would put the call back at the same due time and Tick would never finish.
  const std::int64_t rateUs = SecondsToMicros(rate);
  if (rateUs <= 0) {
    LogWarning("TIME: InvokeRepeating '" + name + "' needs a rate above 0; it runs once");
  }
  Add(std::move(owner), std::move(name), delay, rateUs > 0 ? rateUs : 0, std::move(fn));
}

void Scheduler::Add(LifeRef owner, std::string name, float delay, std::int64_t rate,
                    std::function<void()> fn) {
  if (!fn || !owner.Alive()) return;
  const std::int64_t delayUs = delay > 0 ? SecondsToMicros(delay) : 0;
  Key key{clock_.timeMicros() + delayUs, nextSeq_++};
  Call call{std::move(owner), std::move(name), rate, std::move(fn)};
  // Tick's loop rereads the front of calls_, so a delay of 0 inserted there directly would run in
  // the same Tick, and one that reschedules itself would loop forever.
  if (ticking_) {
    added_.emplace_back(key, std::move(call));
  } else {
    calls_.emplace(key, std::move(call));
  }
}

bool Scheduler::Matches(const Call& call, const LifeRef& owner, const std::string_view* name) {
  return call.owner.SameAs(owner) && (!name || call.name == *name);
}

void Scheduler::Cancel(const LifeRef& owner, const std::string_view* name) {
  std::erase_if(calls_, [&](const auto& kv) { return Matches(kv.second, owner, name); });
  std::erase_if(added_, [&](const auto& kv) { return Matches(kv.second, owner, name); });
  if (running_ && Matches(*running_, owner, name)) runningCancelled_ = true;
}

void Scheduler::CancelInvoke(const LifeRef& owner, std::string_view name) {
  Cancel(owner, &name);
}

void Scheduler::CancelInvoke(const LifeRef& owner) {
  Cancel(owner, nullptr);
}

void Scheduler::Clear() {
  calls_.clear();
  added_.clear();
  if (running_) runningCancelled_ = true;
}

bool Scheduler::IsInvoking(const LifeRef& owner, std::string_view name) const {
  if (!owner.Alive()) return false;
  for (const auto& [key, call] : calls_) {
    if (Matches(call, owner, &name)) return true;
  }
  for (const auto& [key, call] : added_) {
    if (Matches(call, owner, &name)) return true;
  }
  // A running call is in neither container. It counts only if it will repeat; a call that runs
  // once is already over for this question.
  return running_ && running_->rate > 0 && !runningCancelled_ && Matches(*running_, owner, &name);
}

bool Scheduler::IsInvoking(const LifeRef& owner) const {
  if (!owner.Alive()) return false;
  for (const auto& [key, call] : calls_) {
    if (Matches(call, owner, nullptr)) return true;
  }
  for (const auto& [key, call] : added_) {
    if (Matches(call, owner, nullptr)) return true;
  }
  return running_ && running_->rate > 0 && !runningCancelled_ && Matches(*running_, owner, nullptr);
}

int Scheduler::PendingCount() const {
  int n = 0;
  for (const auto& [key, call] : calls_) n += call.owner.Alive() ? 1 : 0;
  for (const auto& [key, call] : added_) n += call.owner.Alive() ? 1 : 0;
  return n;
}

std::optional<std::int64_t> Scheduler::NextDueMicros() const {
  std::optional<std::int64_t> due;
  auto consider = [&due](const Key& key, const Call& call) {
    if (call.owner.Alive() && (!due || key.due < *due)) due = key.due;
  };
  // Ordered by due time: the first living one is the earliest.
  for (const auto& [key, call] : calls_) {
    if (call.owner.Alive()) {
      due = key.due;
      break;
    }
  }
  for (const auto& [key, call] : added_) consider(key, call);
  return due;
}

void Scheduler::Tick() {
  if (ticking_) {
    LogWarning("TIME: Scheduler::Tick called from inside a delayed call; ignored");
    return;
  }
  ticking_ = true;
  const std::int64_t now = clock_.timeMicros();
  while (!calls_.empty() && calls_.begin()->first.due <= now) {
    // Extracting keeps the call alive in node while it runs, even if its function cancels it or
    // clears the scheduler.
    auto node = calls_.extract(calls_.begin());
    Call& call = node.mapped();
    if (!call.owner.Alive()) continue;
    running_ = &call;
    runningCancelled_ = false;
    try {
      call.fn();
    } catch (const std::exception& e) {
      LogError("TIME: delayed call '" + call.name + "' threw: " + e.what());
    } catch (...) {
      LogError("TIME: delayed call '" + call.name + "' threw");
    }
    running_ = nullptr;
    // A repeating call keeps its place among calls due at the same moment.
    if (call.rate > 0 && !runningCancelled_ && call.owner.Alive()) {
      // Adding to the old due time, not to now, makes up missed periods. With a rate of 1000000, a
      // due time of 1000000 and now at 3500000, it runs three times and stays waiting at 4000000.
      // The unchanged seq keeps its place in ties.
      node.key().due += call.rate;
      calls_.insert(std::move(node));
    }
  }
  ticking_ = false;
  for (auto& [key, call] : added_) calls_.emplace(key, std::move(call));
  added_.clear();
}

}  // namespace plat
