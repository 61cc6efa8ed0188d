// The engine's worker threads: a session's band work split into tasks that
// run on a few threads while the calling thread takes part and waits.
//
// The calling thread runs tasks too (it is worker 0), and RunTasks returns
// only when every task has finished, so the entries stay synchronous. A task
// must not depend on another task of the same run, and never throws: a task
// that can fail records its code where the caller looks after the run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// task(index, worker): `worker` is the number 0 .. WorkerCount - 1 of the
// thread that runs it; no two tasks of a run share a worker number at once.
using WorkerTask = std::function<void(std::int32_t index, std::int32_t worker)>;

class WorkerPool {
 public:
  // `threads` workers in all: the caller and threads - 1 threads of the pool.
  // Throws std::bad_alloc, with no thread left running, when one of them
  // cannot be started.
  explicit WorkerPool(std::int32_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  std::int32_t workers() const { return static_cast<std::int32_t>(threads_.size()) + 1; }
  // Whether the threads watch a moment for the next run, and the caller for
  // the end of one, before they sleep (on by default; off on a busy machine).
  void setWatch(bool watch) { watch_.store(watch, std::memory_order_relaxed); }
  // Runs task(index, worker) for index 0 .. count - 1, each once.
  void run(std::int32_t count, const WorkerTask& task);
  // Runs task(worker, worker) once on every worker, the caller as worker 0;
  // for work that the workers share out among themselves.
  void runOnEach(const WorkerTask& task);

 private:
  void serve(std::int32_t worker);
  void stopThreads();  // stops and joins every thread started
  void take(std::int32_t worker);  // runs tasks of the current run until none is left
  void waitForRunEnd() const;      // on the caller: a moment's watch before it sleeps

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const WorkerTask* task_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t next_ = 0;      // the next task to hand out
  // Changed under the lock; read without it by the threads watching for a
  // change before they sleep (spin_wait.h).
  std::atomic<std::int32_t> finished_{0};  // tasks of the run that have finished
  std::atomic<std::uint64_t> run_{0};      // counts the runs; a worker waits for a new one
  std::atomic<bool> watch_{true};
  bool each_ = false;          // the run is runOnEach's
  bool stop_ = false;
};

// A pool of `threads` workers, or none for 1 or less.
std::unique_ptr<WorkerPool> CreateWorkerPool(std::int32_t threads);

// The workers of a pool, the caller included; 1 without a pool.
std::int32_t WorkerCount(const WorkerPool* pool);

// pool->run(count, task), or every task on the caller as worker 0 without a
// pool.
void RunTasks(WorkerPool* pool, std::int32_t count, const WorkerTask& task);
// pool->runOnEach(task), or task(0, 0) on the caller without a pool.
void RunOnEachWorker(WorkerPool* pool, const WorkerTask& task);

}  // namespace engine
