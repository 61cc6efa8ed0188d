// The shared table of named objects of one system root, as mapped in memory.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/objects/named_objects.h"
#include "../process/process_token.h"

namespace platform::named_objects_detail {

inline constexpr std::uint32_t kTableMagic = 0x4F4B5850;  // "PXKO"
inline constexpr std::uint32_t kTableVersion = 2;
inline constexpr const char* kTableFileName = "objects.2";  // a table of another layout has another name
inline constexpr std::uint32_t kSlots = kMaxNamedObjects;
inline constexpr std::uint32_t kHoldersPerObject = kMaxProcessesPerObject;
inline constexpr std::uint32_t kNameCapacity = 256;
static_assert(kNameCapacity > kMaxObjectNameBytes);

enum class Kind : std::uint32_t { Mutex = 1, Event = 2 };

// A process, as its own PID namespace knows it (process_token.h).
struct Holder {
  std::int32_t pid;
  std::uint32_t count;      // handles this process holds
  std::uint64_t startTime;
  std::uint64_t pidNamespace;
};
static_assert(sizeof(Holder) == 24);

struct Slot {
  std::uint64_t serial;     // 0: free; else unique for the object's life
  Kind kind;
  std::uint32_t nameLength;
  char name[kNameCapacity];
  // Mutex: the owner thread (pid 0 when free) and its recursion count.
  std::int32_t ownerPid;
  std::int32_t ownerTid;
  std::uint64_t ownerStart;
  std::uint64_t ownerNamespace;
  std::uint32_t recursion;
  std::uint32_t abandoned;  // the owner ended without releasing it
  // Event.
  std::uint32_t manualReset;
  std::uint32_t signalled;
  Holder holders[kHoldersPerObject];
};
static_assert(sizeof(Slot) == 312 + kHoldersPerObject * sizeof(Holder));

struct Table {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t size;
  std::uint32_t generation;  // futex word: bumped on every change
  std::uint64_t nextSerial;
  pthread_mutex_t lock;      // process-shared, robust
  Slot slots[kSlots];
};

// One process's mapping of a root's table, with the process's liveness
// token in the root (for holders in other PID namespaces).
struct Mapping {
  Table* table = nullptr;
  std::filesystem::path tokenFolder;
  std::mutex tokenMutex;
  liveness::ProcessToken token;
  ~Mapping();
  // Makes sure the calling process has its token (a forked child makes its own).
  bool EnsureToken();
};

using Deadline = std::chrono::steady_clock::time_point;

// The lock time-out of calls that do not wait on objects (create, open,
// set, close): SetNamedObjectLockTimeoutMs.
Deadline CallDeadline();

// The mapping of the current root's table, made (and the table initialised)
// on first use. Nothing when it cannot be opened; `failure` then tells why
// (DiskFull, Busy or Failed).
std::shared_ptr<Mapping> MapCurrentTable(ObjectStatus& failure);

// Holds the table's lock, waiting for it until the deadline; a lock left by
// a dead process is taken over.
class TableLock {
 public:
  TableLock(Table& table, Deadline deadline);
  ~TableLock();
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
  bool held() const { return held_; }
  // Not held because another process kept the lock beyond the deadline.
  bool timedOut() const { return timedOut_; }

 private:
  Table& table_;
  bool held_ = false;
  bool timedOut_ = false;
};

// Wakes every waiter of the table (call with the lock held after a change).
void NotifyChange(Table& table);
// Sleeps until the generation moves on from `seen` or `timeoutMs` passes.
void WaitForChange(Table& table, std::uint32_t seen, std::uint32_t timeoutMs);

}  // namespace platform::named_objects_detail
