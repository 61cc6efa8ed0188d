// Thread starts that fail on request, for the tests of out-of-memory paths.
#pragma once

namespace platform::testing {

// While it lives, the calling thread's next `granted` thread starts succeed
// and the one after fails as when the system has no room for another thread
// (EAGAIN), once; a negative `granted` fails none. Only a test binary that
// links px_failing_allocations (which puts its own pthread_create before the
// system's) may use it.
class ThreadStartFailure {
 public:
  explicit ThreadStartFailure(long granted);
  ~ThreadStartFailure();
  ThreadStartFailure(const ThreadStartFailure&) = delete;
  ThreadStartFailure& operator=(const ThreadStartFailure&) = delete;

  // Whether the failing start has been asked for.
  bool struck() const;

 private:
  bool armed_;
};

}  // namespace platform::testing
