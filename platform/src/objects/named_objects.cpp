// Named mutexes and events over the shared table of the system root.
#include "platform/objects/named_objects.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "named_object_table.h"
#include "platform/base/faults.h"
#include "platform/base/last_error.h"
#include "../process/process_liveness.h"

namespace platform {

using named_objects_detail::Holder;
using named_objects_detail::Kind;
using named_objects_detail::kHoldersPerObject;
using named_objects_detail::kSlots;
using named_objects_detail::Mapping;
using named_objects_detail::Slot;
using named_objects_detail::Table;
using named_objects_detail::TableLock;

// Reaches the private parts of a handle.
struct NamedObjectAccess {
  // The handle keeps a slot index together with the serial the object had at that moment. The
  // index finds the slot quickly and the serial shows later whether the slot still holds the same
  // object.
  static NamedObject Make(std::shared_ptr<Mapping> mapping, std::uint32_t slot, std::uint64_t serial,
                          std::string name) {
    NamedObject o;
    o.mapping_ = std::move(mapping);
    o.slot_ = slot;
    o.serial_ = serial;
    o.name_ = std::move(name);
    return o;
  }
  // The handle's slot when the handle is open and its object still the same.
  static Slot* SlotOf(const NamedObject& o) {
    // A freed slot has serial 0 and a reused one gets a new serial, so a stale handle yields null
    // instead of another object. The answer stays true only while the table's lock is held.
    if (!o.mapping_) return nullptr;
    Slot& s = o.mapping_->table->slots[o.slot_];
    return s.serial == o.serial_ ? &s : nullptr;
  }
  static Table* TableOf(const NamedObject& o) { return o.mapping_ ? o.mapping_->table : nullptr; }
  static Mapping* MappingOf(const NamedObject& o) { return o.mapping_.get(); }
};

namespace {

// Longest sleep between two rounds of a wait. A process that dies bumps no generation, so waiters
// must come back by themselves and sweep to notice an abandoned mutex.
constexpr std::uint32_t kPollMs = 20;
// A wait of a shorter time-out still waits this long for a lock that is
// merely busy, so that a wait of 0 on a signalled object finds it.
constexpr std::uint32_t kLockGraceMs = 50;
using named_objects_detail::CallDeadline;
using named_objects_detail::Deadline;

std::string_view ObjectName(std::string_view name) {
  // Only this exact, case-sensitive prefix is dropped, and only once: "Local\Foo" and "Foo" name
  // the same object, while any other prefix stays part of the name.
  if (name.starts_with("Local\\")) name.remove_prefix(6);
  return name;
}

bool NameIs(const Slot& s, std::string_view name) {
  // The lengths are compared first, so memcmp stays within the stored name and a mere prefix does
  // not match. The serial test keeps free slots from matching.
  return s.serial != 0 && s.nameLength == name.size() && std::memcmp(s.name, name.data(), name.size()) == 0;
}

std::uint32_t HandleCount(const Slot& s) {
  std::uint32_t n = 0;
  for (const Holder& h : s.holders) n += h.count;
  return n;
}

bool SameNamespace(std::uint64_t pidNamespace) {
  // A namespace of 0 is treated as the caller's own, which sends the check to the local process
  // lookup instead of the token.
  return pidNamespace == 0 || pidNamespace == liveness::SelfPidNamespace();
}

// Whether a process that holds a handle or owns a mutex still runs: looked
// up in /proc in the caller's PID namespace, else by its token.
bool ProcessAlive(const Mapping& m, std::uint64_t pidNamespace, pid_t pid, std::uint64_t startTime) {
  const liveness::ProcessId id{pidNamespace, pid, startTime};
  if (!SameNamespace(pidNamespace)) return liveness::TokenHeld(m.tokenFolder, id);
  if (liveness::ProcessAlive(pid, startTime)) return true;
  liveness::TokenHeld(m.tokenFolder, id);  // removes the token it left
  return false;
}

bool OwnerAlive(const Mapping& m, const Slot& s) {
  // In the caller's own namespace the very thread is checked, so a mutex is abandoned when its
  // thread ends even if the process lives on.
  if (SameNamespace(s.ownerNamespace)) return liveness::ThreadAlive(s.ownerPid, s.ownerTid, s.ownerStart);
  // Another namespace's thread cannot be looked up: its process stands for it.
  for (const Holder& h : s.holders)
    if (h.count && h.pid == s.ownerPid && h.pidNamespace == s.ownerNamespace)
      return ProcessAlive(m, h.pidNamespace, h.pid, h.startTime);
  return false;  // its process holds no handle any more
}

// Drops the handles of dead processes, frees objects nobody holds, and
// abandons mutexes whose owner thread has ended. True when anything changed.
bool SweepDeadHolders(const Mapping& m) {
  Table& t = *m.table;
  bool changed = false;
  for (Slot& s : t.slots) {
    if (s.serial == 0) continue;
    // Holders go first: the object can only be freed once dead entries no longer count, and
    // OwnerAlive relies on the remaining entries when the owner is in another namespace.
    for (Holder& h : s.holders) {
      if (h.count && !ProcessAlive(m, h.pidNamespace, h.pid, h.startTime)) {
        h = Holder{};
        changed = true;
      }
    }
    if (HandleCount(s) == 0) {
      // Zeroing sets the serial to 0, which marks the slot free and makes any handle still
      // carrying the old serial fail in SlotOf.
      std::memset(&s, 0, sizeof s);
      changed = true;
      continue;
    }
    if (s.kind == Kind::Mutex && s.ownerPid && !OwnerAlive(m, s)) {
      // Pid 0 makes the mutex free to take, while the abandoned flag stays until Take reports it
      // to the next owner.
      s.ownerPid = s.ownerTid = 0;
      s.ownerStart = s.ownerNamespace = 0;
      s.recursion = 0;
      s.abandoned = 1;
      changed = true;
    }
  }
  return changed;
}

// Adds a handle of the calling process; false when the object has no room.
bool AddHolder(Slot& s) {
  const pid_t pid = liveness::SelfPid();
  const std::uint64_t pidNamespace = liveness::SelfPidNamespace();
  Holder* free = nullptr;
  // The search runs through the whole array before a free entry is used, as the process's own
  // entry may lie behind a gap. With a free entry first and its own entry of count 2 second, the
  // count becomes 3 and no second entry arises.
  for (Holder& h : s.holders) {
    if (h.count && h.pid == pid && h.pidNamespace == pidNamespace) {
      ++h.count;
      return true;
    }
    if (!h.count && !free) free = &h;
  }
  if (!free) return false;
  *free = Holder{pid, 1, liveness::SelfStartTime(), pidNamespace};
  return true;
}

bool OwnedByCaller(const Slot& s) {
  // Pid and tid are only unique within one PID namespace, so the namespace has to match as well.
  return s.ownerPid == liveness::SelfPid() && s.ownerTid == liveness::SelfTid() &&
         s.ownerNamespace == liveness::SelfPidNamespace();
}

// Precondition: the mutex is free or already the caller's, as Ready checks. Any other owner would
// simply be overwritten.
void TakeMutex(Slot& s) {
  if (OwnedByCaller(s)) {
    ++s.recursion;
    return;
  }
  s.ownerPid = liveness::SelfPid();
  s.ownerTid = liveness::SelfTid();
  s.ownerStart = liveness::SelfThreadStartTime();
  s.ownerNamespace = liveness::SelfPidNamespace();
  s.recursion = 1;
}

std::uint32_t LastErrorOf(ObjectStatus status, bool create) {
  switch (status) {
    case ObjectStatus::Created: return ERROR_SUCCESS;
    // Creating an object that exists still succeeds and returns a handle; the last error is how
    // the caller learns that it was not new.
    case ObjectStatus::Opened: return create ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
    case ObjectStatus::NotFound: return ERROR_FILE_NOT_FOUND;
    case ObjectStatus::WrongKind: return ERROR_INVALID_HANDLE;
    case ObjectStatus::InvalidName: return ERROR_INVALID_NAME;
    case ObjectStatus::TableFull: return ERROR_NOT_ENOUGH_MEMORY;
    case ObjectStatus::DiskFull: return ERROR_DISK_FULL;
    case ObjectStatus::Busy: return ERROR_BUSY;
    case ObjectStatus::Failed: break;
  }
  return ERROR_ACCESS_DENIED;
}

ObjectResult FindOrCreate(std::string_view fullName, Kind kind, bool create, bool initialState, bool manualReset);

// Opens or creates an object and sets the thread's last error as the system does.
ObjectResult OpenOrCreate(std::string_view fullName, Kind kind, bool create, bool initialState, bool manualReset) {
  ObjectResult result = FindOrCreate(fullName, kind, create, initialState, manualReset);
  // The last error is set on success too, so a value left by an earlier call cannot be mistaken
  // for this one's.
  SetLastError(LastErrorOf(result.status, create));
  return result;
}

ObjectResult FindOrCreate(std::string_view fullName, Kind kind, bool create, bool initialState, bool manualReset) {
  ObjectResult result;
  result.status = ObjectStatus::Failed;
  const std::string_view name = ObjectName(fullName);
  // The limit applies after the prefix is removed. It is below kNameCapacity, so the copy into the
  // slot fits.
  if (name.empty() || name.size() > kMaxObjectNameBytes) {
    result.status = ObjectStatus::InvalidName;
    return result;
  }
  if (FaultActive(Fault::ObjectCreate, fullName)) return result;
  // The status doubles as the failure output. On success it is still Failed, which is then the
  // answer for the early returns below.
  auto mapping = named_objects_detail::MapCurrentTable(result.status);
  if (!mapping) return result;
  // A mapping found in the cache may have been inherited through fork, in which case the child
  // still needs a token of its own.
  if (!mapping->EnsureToken()) return result;
  Table& t = *mapping->table;
  TableLock lock(t, CallDeadline());
  if (!lock.held()) {
    if (lock.timedOut()) result.status = ObjectStatus::Busy;
    return result;
  }
  // Sweeping before the search means that a name held only by dead processes is free again, so
  // creating it gives a new object, not the old state.
  bool changed = SweepDeadHolders(*mapping);
  Slot* found = nullptr;
  Slot* free = nullptr;
  // Free slots lie between used ones, so the search goes on past the first free slot until the
  // name is found or the table ends.
  for (Slot& s : t.slots) {
    if (NameIs(s, name)) {
      found = &s;
      break;
    }
    if (s.serial == 0 && !free) free = &s;
  }
  if (found) {
    if (found->kind != kind) {
      result.status = ObjectStatus::WrongKind;
    } else if (!AddHolder(*found)) {
      // Here the object itself has no room for another process; the same status below means that
      // no slot is left.
      result.status = ObjectStatus::TableFull;
    } else {
      result.status = ObjectStatus::Opened;
      result.object = NamedObjectAccess::Make(mapping, static_cast<std::uint32_t>(found - t.slots), found->serial,
                                              std::string(fullName));
    }
  } else if (!create) {
    result.status = ObjectStatus::NotFound;
  } else if (!free) {
    result.status = ObjectStatus::TableFull;
  } else {
    // The zeroed slot has no owner and no holders, so TakeMutex starts at recursion 1 and
    // AddHolder is sure to find room.
    std::memset(free, 0, sizeof *free);
    free->kind = kind;
    free->nameLength = static_cast<std::uint32_t>(name.size());
    std::memcpy(free->name, name.data(), name.size());
    free->manualReset = manualReset;
    free->signalled = kind == Kind::Event && initialState;
    if (kind == Kind::Mutex && initialState) TakeMutex(*free);
    AddHolder(*free);
    // The serial comes last because it is what marks the slot as used. Serials start at 1, so a
    // live object does not get the 0 of a free slot.
    free->serial = t.nextSerial++;
    changed = true;
    result.status = ObjectStatus::Created;
    result.object = NamedObjectAccess::Make(mapping, static_cast<std::uint32_t>(free - t.slots), free->serial,
                                            std::string(fullName));
  }
  // Merely adding a handle to an existing object wakes nobody, since it cannot satisfy a wait.
  if (changed) named_objects_detail::NotifyChange(t);
  return result;
}

// Whether a wait on `s` by the calling thread would be satisfied now.
bool Ready(const Slot& s) {
  // A mutex the caller already owns counts as ready, so waiting on it again deepens the recursion
  // instead of deadlocking.
  return s.kind == Kind::Event ? s.signalled != 0 : (s.ownerPid == 0 || OwnedByCaller(s));
}

// Takes a ready object; true when it was an abandoned mutex.
bool Take(Slot& s) {
  if (s.kind == Kind::Event) {
    // An auto-reset event is used up by the wait that takes it; a manual-reset one stays signalled
    // for the other waiters.
    if (!s.manualReset) s.signalled = 0;
    return false;
  }
  // Must be read before TakeMutex, which fills in the owner.
  const bool abandoned = s.abandoned != 0 && s.ownerPid == 0;
  s.abandoned = 0;
  TakeMutex(s);
  return abandoned;
}

}  // namespace

NamedObject::~NamedObject() { Close(); }

NamedObject::NamedObject(NamedObject&& other) noexcept
    : mapping_(std::move(other.mapping_)), slot_(other.slot_), serial_(other.serial_), name_(std::move(other.name_)) {
  other.mapping_.reset();
}

NamedObject& NamedObject::operator=(NamedObject&& other) noexcept {
  if (this != &other) {
    // The handle held so far is given back first, or its count would stay in the table. The
    // self-assignment test keeps this from closing the very handle being moved.
    Close();
    mapping_ = std::move(other.mapping_);
    slot_ = other.slot_;
    serial_ = other.serial_;
    name_ = std::move(other.name_);
    other.mapping_.reset();
  }
  return *this;
}

void NamedObject::Close() {
  if (!mapping_) return;
  Table& t = *mapping_->table;
  {
    // Should the table stay locked, the handle stays counted until this
    // process ends.
    TableLock lock(t, CallDeadline());
    Slot* s = NamedObjectAccess::SlotOf(*this);
    if (lock.held() && s) {
      for (Holder& h : s->holders) {
        if (h.count && h.pid == liveness::SelfPid()) {
          // Two handles in one process share an entry: the first close takes the count from 2 to
          // 1, the second clears the entry for reuse.
          if (--h.count == 0) h = Holder{};
          break;
        }
      }
      // The last handle takes the object with it, including an event's state or a mutex's
      // ownership.
      if (HandleCount(*s) == 0) std::memset(s, 0, sizeof *s);
      named_objects_detail::NotifyChange(t);
    }
  }
  // Only after the block above: this may be the last reference and unmap the table, and the lock
  // being released lies in that memory.
  mapping_.reset();
}

ObjectResult CreateNamedMutex(std::string_view name, bool initiallyOwned) {
  return OpenOrCreate(name, Kind::Mutex, true, initiallyOwned, false);
}

// The two state arguments are read only when an object is created, so they have no effect here.
ObjectResult OpenNamedMutex(std::string_view name) { return OpenOrCreate(name, Kind::Mutex, false, false, false); }

ObjectResult CreateNamedEvent(std::string_view name, EventReset reset, bool initiallySignalled) {
  return OpenOrCreate(name, Kind::Event, true, initiallySignalled, reset == EventReset::Manual);
}

ObjectResult OpenNamedEvent(std::string_view name) { return OpenOrCreate(name, Kind::Event, false, false, false); }

namespace {

// Runs `change` on the handle's object under the lock, waking waiters when
// it answers true.
template <typename Change>
bool ChangeObject(const NamedObject& o, Kind kind, Change change) {
  Table* t = NamedObjectAccess::TableOf(o);
  if (!t) return false;
  TableLock lock(*t, CallDeadline());
  Slot* s = NamedObjectAccess::SlotOf(o);
  if (!lock.held() || !s || s->kind != kind) return false;
  // A refused change leaves the generation alone, so waiters are not woken for nothing.
  if (!change(*s)) return false;
  named_objects_detail::NotifyChange(*t);
  return true;
}

}  // namespace

bool ReleaseNamedMutex(const NamedObject& mutex) {
  return ChangeObject(mutex, Kind::Mutex, [](Slot& s) {
    if (!OwnedByCaller(s)) return false;
    // A mutex taken three times needs three releases: the first two leave recursion at 2 and 1,
    // the third clears the owner and makes it free.
    if (--s.recursion == 0) {
      s.ownerPid = s.ownerTid = 0;
      s.ownerStart = 0;
    }
    return true;
  });
}

bool SetNamedEvent(const NamedObject& event) {
  return ChangeObject(event, Kind::Event, [](Slot& s) {
    // Signals are not counted: setting an event that is already signalled changes nothing, and an
    // auto-reset event then still satisfies one wait.
    s.signalled = 1;
    return true;
  });
}

bool ResetNamedEvent(const NamedObject& event) {
  return ChangeObject(event, Kind::Event, [](Slot& s) {
    s.signalled = 0;
    return true;
  });
}

WaitResult WaitForObject(const NamedObject& object, std::uint32_t timeoutMs) {
  const NamedObject* one[] = {&object};
  return WaitForObjects(one, false, timeoutMs);
}

WaitResult WaitForObjects(std::span<const NamedObject* const> objects, bool waitAll, std::uint32_t timeoutMs) {
  WaitResult result;
  if (objects.empty() || !objects[0]) return result;
  Table* t = NamedObjectAccess::TableOf(*objects[0]);
  // One lock and one futex word serve the whole wait, so all objects must lie in the same mapped
  // table. A closed handle has no table and is turned away here.
  for (const NamedObject* o : objects)
    if (!o || !t || NamedObjectAccess::TableOf(*o) != t) return result;
  for (const NamedObject* o : objects)
    if (FaultActive(Fault::WaitTimeout, o->name())) return WaitResult{WaitStatus::Timeout, 0};

  const auto start = std::chrono::steady_clock::now();
  const bool forever = timeoutMs == kWaitForever;
  // A time-out of 0 gives the lock 50 ms, one of 200 ms gives it 200. The deadline is fixed once,
  // so further rounds do not extend it.
  const Deadline lockDeadline = start + std::chrono::milliseconds(std::max(timeoutMs, kLockGraceMs));
  // This reference does not keep the mapping alive; the handles must stay open until the wait
  // returns.
  const Mapping& mapping = *NamedObjectAccess::MappingOf(*objects[0]);
  for (;;) {
    std::uint32_t seen = 0;
    {
      // The lock is never held across the wait below; waiting for it keeps
      // to the time-out too.
      TableLock lock(*t, forever ? CallDeadline() : lockDeadline);
      if (!lock.held()) {
        if (!lock.timedOut()) return result;
        // An endless wait tries again with a fresh deadline when the lock stays busy.
        if (forever) continue;
        return WaitResult{WaitStatus::Timeout, 0};
      }
      bool changed = SweepDeadHolders(mapping);
      std::vector<Slot*> slots;
      for (const NamedObject* o : objects) {
        Slot* s = NamedObjectAccess::SlotOf(*o);
        if (!s) return result;
        slots.push_back(s);
      }
      std::optional<WaitResult> done;
      if (waitAll) {
        // Nothing is taken until all objects are ready, and both steps happen under one lock, so a
        // wait for all never holds just a part of them.
        if (std::all_of(slots.begin(), slots.end(), [](const Slot* s) { return Ready(*s); })) {
          done = WaitResult{WaitStatus::Signalled, 0};
          // Take runs for every object even after an abandoned one was found; the result names the
          // first abandoned index.
          for (std::size_t i = 0; i < slots.size(); ++i)
            if (Take(*slots[i]) && done->status == WaitStatus::Signalled) done = WaitResult{WaitStatus::Abandoned, i};
        }
      } else {
        // The lowest ready index wins and only that object is taken.
        for (std::size_t i = 0; i < slots.size() && !done; ++i)
          if (Ready(*slots[i])) done = WaitResult{Take(*slots[i]) ? WaitStatus::Abandoned : WaitStatus::Signalled, i};
      }
      if (done) changed = true;
      if (changed) named_objects_detail::NotifyChange(*t);
      if (done) return *done;
      // Read under the lock and after this thread's own bump. A change made once the lock is
      // released moves the generation past this value, so the futex wait returns at once and the
      // wake-up is not lost.
      seen = __atomic_load_n(&t->generation, __ATOMIC_SEQ_CST);
    }
    std::uint32_t waitMs = kPollMs;
    if (timeoutMs != kWaitForever) {
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      // Tested only after a full look at the objects, so a time-out of 0 still takes whatever is
      // ready.
      if (elapsed >= static_cast<std::int64_t>(timeoutMs)) return WaitResult{WaitStatus::Timeout, 0};
      // Elapsed is below the time-out here, so the subtraction cannot wrap. With a time-out of 50
      // and 40 ms gone, the sleep is 10 ms instead of 20.
      waitMs = std::min<std::uint32_t>(kPollMs, timeoutMs - static_cast<std::uint32_t>(elapsed));
    }
    // The reason for waking does not matter, whether change, time-out or interruption: the next
    // round checks everything again.
    named_objects_detail::WaitForChange(*t, seen, waitMs);
  }
}

}  // namespace platform
