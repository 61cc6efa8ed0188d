// Named kernel objects shared by processes: mutexes and events.
//
// Objects are found by name ("Global\PX-208_MessageEvent"); "Global\" names
// and plain names are distinct, "Local\" is the same as no prefix. Names
// compare exactly, as the system compares them. Every system root has its
// own object namespace, so parallel tests never meet.
//
// How it works: the objects of a root live in one shared table, the file
// <root>/kernel/objects.2 mapped into every process that uses them, its
// space reserved on disk before it is mapped (a full disk gives DiskFull,
// never a crash). A process-shared, robust pthread mutex guards the table
// (a process that dies while holding it leaves it usable); no call holds it
// across a wait, and every call waits for it only so long: a wait no longer
// than its own time-out (give or take a short grace for a lock that is
// merely busy), every other call no longer than the lock time-out
// (SetNamedObjectLockTimeoutMs, default 5000 ms), after which it fails with
// Busy. So a process stopped while it holds the lock (SIGSTOP, a debugger)
// holds up the others only that long. Every change bumps a generation word
// and wakes the waiters through a futex on it; a waiter rechecks its objects
// on each wake-up and at least every 20 ms, so it also notices processes
// that died without telling anyone. Each object counts its handles per
// process (process id, start time and PID namespace); an object lives while
// any living process holds a handle, and a process that dies drops its
// handles. A process of the caller's PID namespace is looked up in /proc;
// one of another namespace (a container's) by the token it keeps locked in
// <root>/kernel/processes while it has the table mapped. A mutex records
// its owner thread; when that thread or its process ends without releasing
// it, the mutex is abandoned: the next waiter gets it with
// WaitStatus::Abandoned (for an owner in another PID namespace, only the end
// of its process is seen).
//
// Limits: kMaxNamedObjects objects per root and kMaxProcessesPerObject
// processes holding handles on one object; beyond them Create and Open
// answer TableFull (last error ERROR_NOT_ENOUGH_MEMORY).
//
// Waits use real time (the other side is another process, whose time the
// fake clock of a test cannot drive); tests keep their time-outs short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/wait_forever.h"

namespace platform {

inline constexpr std::size_t kMaxObjectNameBytes = 255;
inline constexpr std::uint32_t kMaxNamedObjects = 256;
inline constexpr std::uint32_t kMaxProcessesPerObject = 16;

enum class EventReset { Manual, Automatic };

namespace named_objects_detail {
struct Mapping;
}

// A handle on a named object; closed when destroyed.
class NamedObject {
 public:
  NamedObject() = default;
  ~NamedObject();
  NamedObject(NamedObject&& other) noexcept;
  NamedObject& operator=(NamedObject&& other) noexcept;
  NamedObject(const NamedObject&) = delete;
  NamedObject& operator=(const NamedObject&) = delete;

  bool valid() const { return mapping_ != nullptr; }
  const std::string& name() const { return name_; }
  void Close();

 private:
  friend struct NamedObjectAccess;
  std::shared_ptr<named_objects_detail::Mapping> mapping_;
  std::uint32_t slot_ = 0;
  std::uint64_t serial_ = 0;
  std::string name_;
};

enum class ObjectStatus {
  Created,      // a new object
  Opened,       // the object already existed ("already exists")
  NotFound,     // open only, and there is no such object
  WrongKind,    // the name belongs to an object of the other kind
  InvalidName,  // empty or longer than kMaxObjectNameBytes
  TableFull,    // too many objects, or too many processes on one object
  Failed,       // the table cannot be used (or an injected ObjectCreate fault)
  DiskFull,     // no room on the disk for the table (ERROR_DISK_FULL)
  Busy,         // another process kept the table locked beyond the lock time-out (ERROR_BUSY)
};

struct ObjectResult {
  NamedObject object;  // valid for Created and Opened
  ObjectStatus status = ObjectStatus::Failed;
  bool alreadyExisted() const { return status == ObjectStatus::Opened; }
};

// Create: opens the object when it exists (the other arguments are then
// ignored, as they were set by its creator), else creates it. Both set the
// thread's last error (last_error.h): ERROR_ALREADY_EXISTS when Create
// opened an existing object, ERROR_FILE_NOT_FOUND when Open found none.
ObjectResult CreateNamedMutex(std::string_view name, bool initiallyOwned);
ObjectResult OpenNamedMutex(std::string_view name);
ObjectResult CreateNamedEvent(std::string_view name, EventReset reset, bool initiallySignalled);
ObjectResult OpenNamedEvent(std::string_view name);

// False when the handle is not a mutex owned by the calling thread (or the
// table stayed locked beyond the lock time-out).
bool ReleaseNamedMutex(const NamedObject& mutex);
// False when the handle is not an event (or the table stayed locked).
bool SetNamedEvent(const NamedObject& event);
bool ResetNamedEvent(const NamedObject& event);

enum class WaitStatus {
  Signalled,  // the object (index) was signalled, or all were
  Abandoned,  // mutex `index` was acquired after its owner ended
  Timeout,
  Failed,     // a closed or invalid handle, or no objects
};

struct WaitResult {
  WaitStatus status = WaitStatus::Failed;
  std::size_t index = 0;
};

// Waits until the object is signalled (a mutex is free or owned by the
// calling thread, an event is set) and takes it: a mutex becomes owned by
// the calling thread, an automatic-reset event is reset. A time-out of 0
// only tests.
WaitResult WaitForObject(const NamedObject& object, std::uint32_t timeoutMs);
// Any: the first signalled object in order. All: waits until every object
// is signalled at once and takes them all together.
WaitResult WaitForObjects(std::span<const NamedObject* const> objects, bool waitAll, std::uint32_t timeoutMs);

// How long calls other than waits wait for the table's lock (real time).
void SetNamedObjectLockTimeoutMs(std::uint32_t ms);

}  // namespace platform
