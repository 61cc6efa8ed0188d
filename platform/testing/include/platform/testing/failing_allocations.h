// Allocations that fail on request, for the tests of out-of-memory paths.
#pragma once

#include <cstddef>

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

}  // namespace platform::testing
