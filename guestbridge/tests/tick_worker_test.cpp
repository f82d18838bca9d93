#include "guestbridge/core/tick_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace tavik::testing {
namespace {

using namespace std::chrono_literals;

TEST(TickWorker, OneJobAtATimeOnAThreadOfItsOwn) {
  TickWorker worker;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> runs{0};
  std::thread::id job_thread;
  EXPECT_TRUE(worker.Start([&](std::stop_token) {
    job_thread = std::this_thread::get_id();
    ++runs;
    released.wait();
  }));
  EXPECT_TRUE(worker.busy());
  // A second tick while the first works: refused, never run.
  EXPECT_FALSE(worker.Start([&](std::stop_token) { runs += 100; }));
  release.set_value();
  worker.Wait();
  EXPECT_FALSE(worker.busy());
  EXPECT_EQ(runs, 1);
  EXPECT_NE(job_thread, std::this_thread::get_id());
  EXPECT_TRUE(worker.Start([&](std::stop_token) { ++runs; }));
  worker.Wait();
  EXPECT_EQ(runs, 2);
}

TEST(TickWorker, AStopIsAskedNotForcedAndNothingStartsAfterIt) {
  std::atomic<int> groups{0};
  std::atomic<bool> started{false};
  bool stop_seen = false;
  {
    TickWorker worker;
    ASSERT_TRUE(worker.Start([&](std::stop_token stop) {
      started = true;
      // Groups of work; the stop is looked at only between two of them.
      while (!stop.stop_requested()) {
        std::this_thread::sleep_for(5ms);
        ++groups;
      }
      std::this_thread::sleep_for(50ms);  // the last group still finishing
      ++groups;
      stop_seen = true;
    }));
    while (!started) std::this_thread::yield();
    worker.RequestStop();
    EXPECT_FALSE(worker.Start([&](std::stop_token) { groups += 1000; }));
    // The destructor waits for the job to end by itself.
  }
  EXPECT_TRUE(stop_seen);
  EXPECT_GE(groups, 1);
  EXPECT_LT(groups, 1000);
}

TEST(TickWorker, AnIdleWorkerEndsAtOnce) {
  auto begin = std::chrono::steady_clock::now();
  { TickWorker worker; }
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
}

}  // namespace
}  // namespace tavik::testing
