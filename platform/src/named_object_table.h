// The shared table of named objects of one system root, as mapped in memory.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace platform::named_objects_detail {

inline constexpr std::uint32_t kTableMagic = 0x4F4B5850;  // "PXKO"
inline constexpr std::uint32_t kTableVersion = 1;
inline constexpr std::uint32_t kSlots = 256;
inline constexpr std::uint32_t kHoldersPerObject = 16;
inline constexpr std::uint32_t kNameCapacity = 256;

enum class Kind : std::uint32_t { Mutex = 1, Event = 2 };

struct Holder {
  std::int32_t pid;
  std::uint32_t count;      // handles this process holds
  std::uint64_t startTime;
};

struct Slot {
  std::uint64_t serial;     // 0: free; else unique for the object's life
  Kind kind;
  std::uint32_t nameLength;
  char name[kNameCapacity];
  // Mutex: the owner thread (pid 0 when free) and its recursion count.
  std::int32_t ownerPid;
  std::int32_t ownerTid;
  std::uint64_t ownerStart;
  std::uint32_t recursion;
  std::uint32_t abandoned;  // the owner ended without releasing it
  // Event.
  std::uint32_t manualReset;
  std::uint32_t signalled;
  Holder holders[kHoldersPerObject];
};

struct Table {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t size;
  std::uint32_t generation;  // futex word: bumped on every change
  std::uint64_t nextSerial;
  pthread_mutex_t lock;      // process-shared, robust
  Slot slots[kSlots];
};

// One process's mapping of a root's table.
struct Mapping {
  Table* table = nullptr;
  ~Mapping();
};

// The mapping of the current root's table, made (and the table initialised)
// on first use; nothing when it cannot be opened.
std::shared_ptr<Mapping> MapCurrentTable();

// Holds the table's lock; a lock left by a dead process is taken over.
class TableLock {
 public:
  explicit TableLock(Table& table);
  ~TableLock();
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
  bool held() const { return held_; }

 private:
  Table& table_;
  bool held_ = false;
};

// Wakes every waiter of the table (call with the lock held after a change).
void NotifyChange(Table& table);
// Sleeps until the generation moves on from `seen` or `timeoutMs` passes.
void WaitForChange(Table& table, std::uint32_t seen, std::uint32_t timeoutMs);

}  // namespace platform::named_objects_detail
