// The main thread's dispatch queue: how a worker thread (the engine's search) hands its result
// back to the game.
//
// Index
//   DispatchQueue::Post    queue a function; any thread, never blocks for long
//   DispatchQueue::Drain   main thread, once per frame: runs what was posted, in posting order
//
// Functions posted while a drain runs (from a drained function or from another thread) wait
// for the next drain, so a function that posts itself again cannot stall the frame. A post bound
// to an owner is dropped when the owner has died by the time it would run.
//
//   main:   plat::LifeRef ref = table.life.Ref();   // taken before the worker starts
//   worker: queue.Post(ref, [&table, mv] { table.OnSearchDone(mv); });
//   frame:  queue.Drain();
//
// A window loop that sleeps while idle sets a wake hook: every post calls it (on the posting
// thread, after the function is queued), so a worker's result ends the sleep at once.
//
//   queue.SetWakeHook([] { WindowRenderer::Wake(); });
//
// Take the LifeRef on the main thread: the owner's Lifetime itself is main-thread only, while a
// LifeRef may be copied and posted from any thread.
//
// Expected posts make a worker's result land in a known frame on the virtual clock, where frames
// run as fast as the machine allows. The main thread announces the post before it starts the
// worker; the worker fulfils it with PostExpected. On the virtual clock the frame's dispatch
// phase (TimeSystem::RunTimers) then waits for every announced post before it drains, so the
// result runs in the first dispatch phase after the announcement on every machine: the same
// frame's when announced before it (input, Update), else the next frame's (announced by a
// delayed call, a background step or a drained function of frame N: frame N+1). The real clock
// never waits. An abandoned job is cancelled (the frame no longer waits for it); a post that
// never comes holds a frame at most expectWaitLimit seconds of real time (logged).
//
//   main:   auto id = queue.ExpectPost();
//           worker = std::thread([&queue, id, ref] { ...; queue.PostExpected(id, ref, done); });
//   abandon: queue.CancelExpected(id);
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include "platform/base/lifetime.h"

namespace plat {

class DispatchQueue {
 public:
  DispatchQueue() = default;
  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;

  // Posting (thread-safe)
  void Post(std::function<void()> fn);
  void Post(LifeRef owner, std::function<void()> fn);  // dropped if the owner died meanwhile

  // Expected posts (see the top of this file)
  using ExpectId = std::uint64_t;
  ExpectId ExpectPost();                                     // main thread; never 0
  void PostExpected(ExpectId id, std::function<void()> fn);  // any thread; fulfils id
  void PostExpected(ExpectId id, LifeRef owner, std::function<void()> fn);
  void CancelExpected(ExpectId id);   // any thread; nothing once fulfilled or cancelled
  std::size_t ExpectedCount() const;  // announced, not yet posted nor cancelled
  // Blocks until every announced post has come or been cancelled, at most expectWaitLimit
  // seconds of real time; false (logged, the announcements dropped) when the limit ran out.
  bool WaitForExpected();
  double expectWaitLimit = 60;

  // Main thread
  int Drain();                       // runs what was posted before it began; returns how many ran
  std::size_t PendingCount() const;  // thread-safe

  // Called after every post from the posting thread; set it before any worker starts. Empty:
  // nothing is called.
  void SetWakeHook(std::function<void()> hook);

 private:
  struct Item {
    bool bound = false;
    LifeRef owner;
    std::function<void()> fn;
  };
  void push(Item item, ExpectId fulfils);

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::set<ExpectId> expected_;
  ExpectId nextExpect_ = 1;
  std::vector<Item> items_;
  std::vector<Item> draining_;  // reused between drains
  bool inDrain_ = false;        // main thread only: a drained function may not drain again
  std::function<void()> wake_;
};

}  // namespace plat
