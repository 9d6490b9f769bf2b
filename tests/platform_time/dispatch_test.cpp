#include "platform/time/dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "platform/time/time_system.h"

namespace plat {
namespace {

TEST(DispatchQueue, RunsInPostingOrderAndLeavesLatePostsForTheNextDrain) {
  DispatchQueue queue;
  std::vector<int> ran;
  queue.Post([&] {
    ran.push_back(1);
    queue.Post([&] { ran.push_back(3); });  // posted during the drain: next drain
    EXPECT_EQ(queue.Drain(), 0);            // a drained function may not drain again
  });
  queue.Post([&] { ran.push_back(2); });
  queue.Post(std::function<void()>{});  // an empty function is not queued
  EXPECT_EQ(queue.PendingCount(), 2u);
  EXPECT_EQ(queue.Drain(), 2);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.PendingCount(), 1u);
  EXPECT_EQ(queue.Drain(), 1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.Drain(), 0);
}

TEST(DispatchQueue, APostForADeadOwnerIsDroppedAndAThrowIsLogged) {
  DispatchQueue queue;
  int ran = 0;
  auto table = std::make_unique<Lifetime>();
  queue.Post(table->Ref(), [&] { ++ran; });
  queue.Post([] { throw std::runtime_error("bad move"); });
  queue.Post([&] { ++ran; });
  table.reset();  // the game scene closed while the search was running
  ScopedLogCapture log;
  EXPECT_EQ(queue.Drain(), 2);  // the throwing one counts as run
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.Contains("bad move"));
}

// Workers post while the main thread drains: nothing is lost, and each worker's posts run in the
// order that worker made them.
TEST(DispatchQueue, ManyThreadsPostWhileTheMainThreadDrains) {
  constexpr int kThreads = 4;
  constexpr int kPosts = 5000;
  DispatchQueue queue;
  Lifetime owner;
  const LifeRef ref = owner.Ref();
  std::vector<int> next(kThreads, 0);  // main thread only
  int outOfOrder = 0;
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kThreads; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kPosts; ++i) {
        auto fn = [&, w, i] {
          if (next[w] != i) ++outOfOrder;
          next[w] = i + 1;
        };
        if (i % 2) {
          queue.Post(ref, fn);
        } else {
          queue.Post(fn);
        }
      }
      finished.fetch_add(1);
    });
  }
  int ran = 0;
  while (finished.load() < kThreads || queue.PendingCount() > 0) ran += queue.Drain();
  for (auto& t : workers) t.join();
  ran += queue.Drain();
  EXPECT_EQ(ran, kThreads * kPosts);
  EXPECT_EQ(outOfOrder, 0);
  for (int n : next) EXPECT_EQ(n, kPosts);
}

// The computer's turn as the game plays it: a worker searches, posts its move to the main
// thread, and the table applies it 1.5 s later through a delayed call.
TEST(DispatchQueue, AWorkersResultReachesTheFramesTimers) {
  TimeSystem time;
  Lifetime table;
  const LifeRef ref = table.Ref();
  int applied = 0;
  std::int64_t postedAt = -1, appliedAt = -1;
  std::thread search([&] {
    int move = 0x3455;  // whatever the search found
    time.dispatch().Post(ref, [&, move] {
      postedAt = time.clock().timeMicros();
      time.scheduler().Invoke(ref, "AIMove", 1.5f, [&, move] {
        applied = move;
        appliedAt = time.clock().timeMicros();
      });
    });
  });
  search.join();
  time.RunFor(2.0, 0.1);
  EXPECT_EQ(applied, 0x3455);
  EXPECT_EQ(postedAt, 100000);
  EXPECT_EQ(appliedAt, 1600000);
}

// On the virtual clock an announced result lands in the frame after the one that started the
// worker, however long the worker takes in real time.
TEST(DispatchQueue, AnExpectedPostLandsInTheNextFrameWhateverTheWorkerTakes) {
  TimeSystem time;
  Lifetime table;
  const LifeRef ref = table.Ref();
  for (int sleepMs : {0, 30, 120}) {
    const int startFrame = time.clock().frameCount();
    int appliedFrame = -1;
    DispatchQueue::ExpectId id = time.dispatch().ExpectPost();
    EXPECT_NE(id, 0u);
    std::thread search([&, id, sleepMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
      time.dispatch().PostExpected(id, ref, [&] { appliedFrame = time.clock().frameCount(); });
    });
    time.RunFrame(1.0 / 60);
    EXPECT_EQ(appliedFrame, startFrame + 1) << "worker took " << sleepMs << " ms";
    EXPECT_EQ(time.dispatch().ExpectedCount(), 0u);
    search.join();
  }
  // Announced by a delayed call, after the frame's dispatch phase: the next frame's.
  int announcedFrame = -1, appliedFrame = -1;
  std::thread search;
  time.scheduler().Invoke(ref, "AIMove", 0.05f, [&] {
    announcedFrame = time.clock().frameCount();
    DispatchQueue::ExpectId id = time.dispatch().ExpectPost();
    search = std::thread([&, id] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      time.dispatch().PostExpected(id, ref, [&] { appliedFrame = time.clock().frameCount(); });
    });
  });
  for (int i = 0; i < 6; ++i) time.RunFrame(1.0 / 60);
  search.join();
  ASSERT_GT(announcedFrame, 0);
  EXPECT_EQ(appliedFrame, announcedFrame + 1);
}

TEST(DispatchQueue, CancelledOrFulfilledForADeadOwnerTheFrameGoesOn) {
  TimeSystem time;
  ScopedLogCapture log;
  // Abandoned before any worker ran: the frame does not wait for it.
  DispatchQueue::ExpectId abandoned = time.dispatch().ExpectPost();
  time.dispatch().CancelExpected(abandoned);
  time.dispatch().CancelExpected(abandoned);  // twice is harmless
  time.RunFrame(1.0 / 60);
  // The table closed while the worker ran: the post still counts, but is dropped.
  int ran = 0;
  auto table = std::make_unique<Lifetime>();
  DispatchQueue::ExpectId id = time.dispatch().ExpectPost();
  std::thread worker(
      [&, id, ref = table->Ref()] { time.dispatch().PostExpected(id, ref, [&] { ++ran; }); });
  worker.join();
  table.reset();
  // A late post for a cancelled announcement is an ordinary post.
  time.dispatch().PostExpected(abandoned, [&] { ran += 10; });
  time.RunFrame(1.0 / 60);
  EXPECT_EQ(ran, 10);
  EXPECT_TRUE(log.Lines().empty());
}

// The real clock never holds a frame; a post that never comes holds a virtual frame only up to
// the limit, once.
TEST(DispatchQueue, RealClockNeverWaitsAndAMissingPostStopsAtTheLimit) {
  {
    TimeSystem time(ClockSource::Real);
    time.dispatch().expectWaitLimit = 5;
    std::promise<void> frameDone;
    int ran = 0;
    DispatchQueue::ExpectId id = time.dispatch().ExpectPost();
    std::thread worker([&, id, done = frameDone.get_future()]() mutable {
      done.wait();  // posts only after the frame below has ended
      time.dispatch().PostExpected(id, [&] { ++ran; });
    });
    ScopedLogCapture log;
    time.RunFrame(0);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.Lines().empty()) << "the frame waited for the worker";
    frameDone.set_value();
    worker.join();
    time.RunFrame(0);
    EXPECT_EQ(ran, 1);
  }
  TimeSystem time;
  time.dispatch().expectWaitLimit = 0.05;
  time.dispatch().ExpectPost();  // no worker will ever post
  ScopedLogCapture log;
  time.RunFrame(1.0 / 60);
  EXPECT_TRUE(log.Contains("1 expected post(s) did not come"));
  EXPECT_EQ(time.dispatch().ExpectedCount(), 0u);
  time.RunFrame(1.0 / 60);
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace plat
