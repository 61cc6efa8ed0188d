// The test binary's own operator new, which fails where a test asks it to.
#include "platform/testing/failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t tCountedSize = 0;  // blocks smaller than this are never failed
thread_local long tAllocationsLeft = -1;    // counted blocks still granted; -1: none fails
thread_local bool tSpared = false;          // this thread's blocks are outside the process's count

// The process-wide count: armed, the number of the failing allocation (from
// 0), whether every later one fails too, and the allocations counted.
std::atomic<bool> gProcessArmed{false};
std::atomic<long> gProcessFailingAt{-1};
std::atomic<bool> gProcessFromThereOn{false};
std::atomic<std::uint64_t> gProcessCounted{0};

bool ProcessFails() {
  if (!gProcessArmed.load(std::memory_order_acquire) || tSpared) return false;
  const std::uint64_t number = gProcessCounted.fetch_add(1, std::memory_order_relaxed);
  const long at = gProcessFailingAt.load(std::memory_order_relaxed);
  if (at < 0) return false;
  const auto failing = static_cast<std::uint64_t>(at);
  return number == failing || (number > failing && gProcessFromThereOn.load(std::memory_order_relaxed));
}
}  // namespace

// The replacement pairs malloc with free itself; the compiler, seeing
// operator delete inlined after operator new, would take it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (size >= tCountedSize && tAllocationsLeft >= 0 && tAllocationsLeft-- == 0) throw std::bad_alloc();
  if (ProcessFails()) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace platform::testing {

AllocationFailure::AllocationFailure(long granted, std::size_t minSize) : armed_(granted >= 0) {
  tCountedSize = minSize;
  tAllocationsLeft = granted >= 0 ? granted : -1;
}

AllocationFailure::~AllocationFailure() {
  tAllocationsLeft = -1;
  tCountedSize = 0;
}

bool AllocationFailure::struck() const { return armed_ && tAllocationsLeft < 0; }

ProcessAllocationFailure::ProcessAllocationFailure(long granted, bool fromThereOn) {
  gProcessCounted = 0;
  gProcessFailingAt = granted;
  gProcessFromThereOn = fromThereOn;
  gProcessArmed.store(true, std::memory_order_release);
}

ProcessAllocationFailure::~ProcessAllocationFailure() {
  gProcessArmed.store(false, std::memory_order_release);
  gProcessFailingAt = -1;
}

bool ProcessAllocationFailure::struck() const {
  const long at = gProcessFailingAt.load();
  return at >= 0 && gProcessCounted.load() > static_cast<std::uint64_t>(at);
}

std::uint64_t ProcessAllocationFailure::counted() const { return gProcessCounted.load(); }

SparedThread::SparedThread() { tSpared = true; }

SparedThread::~SparedThread() { tSpared = false; }

}  // namespace platform::testing
