// Allocations that fail on request, for the tests of out-of-memory paths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::testing {

// While it lives, the calling thread's next `granted` allocations of at
// least `minSize` bytes succeed and the one after throws std::bad_alloc,
// once; a negative `granted` fails none. Only a test binary that links
// px_failing_allocations (which replaces the global operator new) may use it.
class AllocationFailure {
 public:
  explicit AllocationFailure(long granted, std::size_t minSize = 0);
  ~AllocationFailure();
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;

  // Whether the failing allocation has been asked for.
  bool struck() const;

 private:
  bool armed_;
};

// For a failure whose place among the threads of a process does not matter
// (a whole program's run): while it lives, every thread's allocations are
// counted, except those of threads that hold a SparedThread. The next
// `granted` succeed; the one after fails, and with `fromThereOn` every one
// after it too, until its end; a negative `granted` fails none and only
// counts. At most one lives at a time. The same
// binaries only (px_failing_allocations).
class ProcessAllocationFailure {
 public:
  ProcessAllocationFailure(long granted, bool fromThereOn);
  ~ProcessAllocationFailure();
  ProcessAllocationFailure(const ProcessAllocationFailure&) = delete;
  ProcessAllocationFailure& operator=(const ProcessAllocationFailure&) = delete;

  // Whether the (first) failing allocation has been asked for.
  bool struck() const;
  // The allocations counted so far, the failed ones among them.
  std::uint64_t counted() const;
};

// While it lives, the calling thread's allocations are neither counted nor
// failed by a ProcessAllocationFailure (a test's own thread).
class SparedThread {
 public:
  SparedThread();
  ~SparedThread();
  SparedThread(const SparedThread&) = delete;
  SparedThread& operator=(const SparedThread&) = delete;
};

}  // namespace platform::testing
