// The worker pool: every task of a run once, on a worker number of its own,
// the run over when the call returns; no pool runs everything on the caller.
#include "worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Exercises the pool through CreateWorkerPool, WorkerCount and RunTasks. Each task adds to its own
// slot in runs and marks its worker number in busy while it works, so a lost or repeated task
// shows as a count other than 1, and a number held by two tasks at once sets shared. The second
// test passes a null pool and checks the order and thread that the first leaves open.
TEST(WorkerPoolTest, EveryTaskRunsOnceBeforeTheRunReturns) {
  for (const std::int32_t threads : {0, 1, 2, 5}) {
    auto pool = CreateWorkerPool(threads);
    EXPECT_EQ(pool != nullptr, threads > 1);
    const std::int32_t workers = WorkerCount(pool.get());
    EXPECT_EQ(workers, threads > 1 ? threads : 1);
    for (const std::int32_t count : {0, 1, 3, 40}) {
      for (int repeat = 0; repeat < 20; ++repeat) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        std::vector<std::atomic<int>> busy(static_cast<std::size_t>(workers));
        std::atomic<bool> shared{false};
        RunTasks(pool.get(), count, [&](std::int32_t index, std::int32_t worker) {
          ASSERT_GE(worker, 0);
          ASSERT_LT(worker, workers);
          // fetch_add returns the count before the addition, so anything but 0 means another task
          // on this number has not reached its fetch_sub yet.
          if (busy[static_cast<std::size_t>(worker)].fetch_add(1) != 0) shared = true;
          if (index % 7 == 0) std::this_thread::yield();
          runs[static_cast<std::size_t>(index)].fetch_add(1);
          busy[static_cast<std::size_t>(worker)].fetch_sub(1);
        });
        for (std::int32_t i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << i;
        EXPECT_FALSE(shared) << "two tasks ran at once on one worker number";
      }
    }
  }
}

TEST(WorkerPoolTest, WithoutAPoolTheCallerRunsEveryTaskInOrder) {
  std::vector<std::int32_t> order;
  const std::thread::id caller = std::this_thread::get_id();
  RunTasks(nullptr, 4, [&](std::int32_t index, std::int32_t worker) {
    EXPECT_EQ(worker, 0);
    EXPECT_EQ(std::this_thread::get_id(), caller);
    order.push_back(index);
  });
  EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace engine
