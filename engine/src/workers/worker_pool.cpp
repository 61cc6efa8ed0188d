// The worker pool: threads that wait for a run, take its tasks one by one
// and report when the last one has finished.
#include "worker_pool.h"

#include <algorithm>
#include <new>

#include "spin_wait.h"

namespace engine {
namespace {

// How long a thread of the pool watches for the next run before it sleeps:
// a session's bands follow one another closely.
constexpr std::chrono::microseconds kNextRunSpin{200};
// How long the caller watches for the last task of a run to finish.
constexpr std::chrono::microseconds kRunEndSpin{100};

}  // namespace

// A thread that cannot be started (no memory for its state or its stack, or
// the system's thread limit) fails the pool: the threads already started are
// stopped and joined, and the caller sees running out of memory.
WorkerPool::WorkerPool(std::int32_t threads) {
  try {
    threads_.reserve(static_cast<std::size_t>(std::max(threads - 1, 0)));
    for (std::int32_t w = 1; w < threads; ++w) threads_.emplace_back([this, w] { serve(w); });
  } catch (...) {
    stopThreads();
    throw std::bad_alloc();
  }
}

WorkerPool::~WorkerPool() { stopThreads(); }

void WorkerPool::stopThreads() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

void WorkerPool::take(std::int32_t worker) {
  std::unique_lock lock(mutex_);
  while (next_ < count_) {
    const std::int32_t index = next_++;
    const WorkerTask* task = task_;
    lock.unlock();
    (*task)(index, worker);
    lock.lock();
    if (++finished_ == count_) done_.notify_all();
  }
}

void WorkerPool::serve(std::int32_t worker) {
  std::uint64_t seen = 0;
  for (;;) {
    const WorkerTask* each = nullptr;
    if (watch_.load(std::memory_order_relaxed))
      SpinUntil(kNextRunSpin, [&] { return run_.load(std::memory_order_acquire) != seen; });
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || run_ != seen; });
      if (stop_) return;
      seen = run_;
      if (each_) each = task_;
    }
    if (!each) {
      take(worker);
      continue;
    }
    (*each)(worker, worker);
    std::lock_guard lock(mutex_);
    if (++finished_ == count_) done_.notify_all();
  }
}

void WorkerPool::waitForRunEnd() const {
  const std::int32_t count = count_;  // set by the caller, which alone changes it
  if (!watch_.load(std::memory_order_relaxed)) return;
  SpinUntil(kRunEndSpin, [&] { return finished_.load(std::memory_order_acquire) == count; });
}

void WorkerPool::run(std::int32_t count, const WorkerTask& task) {
  if (count <= 0) return;
  {
    std::lock_guard lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    ++run_;
  }
  wake_.notify_all();
  take(0);
  waitForRunEnd();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return finished_ == count_; });
  task_ = nullptr;
  count_ = 0;
}

void WorkerPool::runOnEach(const WorkerTask& task) {
  {
    std::lock_guard lock(mutex_);
    task_ = &task;
    count_ = workers();
    next_ = count_;  // nothing for take() to hand out
    finished_ = 0;
    each_ = true;
    ++run_;
  }
  wake_.notify_all();
  task(0, 0);
  {
    std::lock_guard lock(mutex_);
    if (++finished_ == count_) done_.notify_all();
  }
  waitForRunEnd();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return finished_ == count_; });
  task_ = nullptr;
  count_ = 0;
  each_ = false;
}

std::unique_ptr<WorkerPool> CreateWorkerPool(std::int32_t threads) {
  if (threads <= 1) return nullptr;
  return std::make_unique<WorkerPool>(threads);
}

std::int32_t WorkerCount(const WorkerPool* pool) { return pool ? pool->workers() : 1; }

void RunTasks(WorkerPool* pool, std::int32_t count, const WorkerTask& task) {
  if (pool) {
    pool->run(count, task);
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) task(i, 0);
}

void RunOnEachWorker(WorkerPool* pool, const WorkerTask& task) {
  if (pool)
    pool->runOnEach(task);
  else
    task(0, 0);
}

}  // namespace engine
