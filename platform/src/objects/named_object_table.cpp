// The shared table of named objects: mapping, timed robust lock and futex wake-ups.
#include "named_object_table.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <system_error>
#include <thread>

#include "platform/files/system_root.h"
#include "../base/unique_fd.h"

namespace platform::named_objects_detail {
namespace {

std::mutex gMappingsMutex;
std::map<std::string, std::weak_ptr<Mapping>> gMappings;  // by table file
std::atomic<std::uint32_t> gLockTimeoutMs{5000};

bool InitialiseTable(Table& t) {
  std::memset(&t, 0, sizeof t);
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return false;
  pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
  const int rc = pthread_mutex_init(&t.lock, &attr);
  pthread_mutexattr_destroy(&attr);
  if (rc != 0) return false;
  t.nextSerial = 1;
  t.size = sizeof(Table);
  t.version = kTableVersion;
  __atomic_store_n(&t.magic, kTableMagic, __ATOMIC_RELEASE);
  return true;
}

ObjectStatus SpaceFailure(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG ? ObjectStatus::DiskFull : ObjectStatus::Failed;
}

// Takes the file lock that keeps others out while the first process sets the
// table up, waiting no longer than the lock time-out.
ObjectStatus LockFile(int fd) {
  const Deadline deadline = CallDeadline();
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return ObjectStatus::Failed;
    if (std::chrono::steady_clock::now() >= deadline) return ObjectStatus::Busy;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ObjectStatus::Created;
}

std::shared_ptr<Mapping> MapFile(const std::filesystem::path& file, ObjectStatus& failure) {
  failure = ObjectStatus::Failed;
  UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (fd.get() < 0) {
    failure = SpaceFailure(errno);
    return nullptr;
  }
  // The first process initialises the table; the file lock keeps others out
  // meanwhile (and is dropped by the kernel should that process die).
  if (ObjectStatus s = LockFile(fd.get()); s != ObjectStatus::Created) {
    failure = s;
    return nullptr;
  }
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0) return nullptr;
  if (st.st_size != 0 && st.st_size != static_cast<off_t>(sizeof(Table))) return nullptr;
  // The whole table gets its space on disk before it is mapped: a page that
  // finds no room when first touched would kill the process (SIGBUS).
  if (const int rc = ::posix_fallocate(fd.get(), 0, sizeof(Table)); rc != 0) {
    if (st.st_size == 0) (void)::ftruncate(fd.get(), 0);  // the next process starts afresh
    failure = SpaceFailure(rc);
    return nullptr;
  }
  void* p = ::mmap(nullptr, sizeof(Table), PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
  if (p == MAP_FAILED) return nullptr;
  auto mapping = std::make_shared<Mapping>();
  mapping->table = static_cast<Table*>(p);
  Table& t = *mapping->table;
  // No magic: new, or its creator died before finishing; nobody used it.
  if (t.magic != kTableMagic && !InitialiseTable(t)) return nullptr;
  if (t.version != kTableVersion || t.size != sizeof(Table)) return nullptr;
  ::flock(fd.get(), LOCK_UN);
  return mapping;
}

long Futex(std::uint32_t* word, int op, std::uint32_t value, const timespec* timeout) {
  return ::syscall(SYS_futex, word, op, value, timeout, nullptr, 0);
}

}  // namespace

Mapping::~Mapping() {
  if (table) ::munmap(table, sizeof(Table));
}

bool Mapping::EnsureToken() {
  std::lock_guard lock(tokenMutex);
  return token.Ensure(tokenFolder);
}

Deadline CallDeadline() { return std::chrono::steady_clock::now() + std::chrono::milliseconds(gLockTimeoutMs.load()); }

std::shared_ptr<Mapping> MapCurrentTable(ObjectStatus& failure) {
  const std::filesystem::path folder = SystemRoot() / "kernel";
  const std::filesystem::path file = folder / kTableFileName;
  std::lock_guard lock(gMappingsMutex);
  if (auto it = gMappings.find(file.string()); it != gMappings.end())
    if (auto existing = it->second.lock()) return existing;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto mapping = MapFile(file, failure);
  if (!mapping) return nullptr;
  mapping->tokenFolder = folder / "processes";
  if (!mapping->EnsureToken()) {
    failure = ObjectStatus::Failed;
    return nullptr;
  }
  gMappings[file.string()] = mapping;
  return mapping;
}

TableLock::TableLock(Table& table, Deadline deadline) : table_(table) {
  // The wait is measured on the monotonic clock: a change of the wall clock
  // neither stretches nor cuts it.
  const auto left = std::max(deadline - std::chrono::steady_clock::now(), Deadline::duration::zero());
  timespec until{};
  ::clock_gettime(CLOCK_MONOTONIC, &until);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() + until.tv_nsec;
  until.tv_sec += static_cast<time_t>(ns / 1000000000);
  until.tv_nsec = static_cast<long>(ns % 1000000000);
  const int rc = pthread_mutex_clocklock(&table_.lock, CLOCK_MONOTONIC, &until);
  if (rc == 0) {
    held_ = true;
  } else if (rc == EOWNERDEAD) {
    // A process died holding the lock; the table's fields are each written
    // whole, so it is usable as it stands.
    pthread_mutex_consistent(&table_.lock);
    held_ = true;
  } else {
    timedOut_ = rc == ETIMEDOUT;
  }
}

TableLock::~TableLock() {
  if (held_) pthread_mutex_unlock(&table_.lock);
}

void NotifyChange(Table& table) {
  __atomic_add_fetch(&table.generation, 1, __ATOMIC_SEQ_CST);
  Futex(&table.generation, FUTEX_WAKE, INT_MAX, nullptr);
}

void WaitForChange(Table& table, std::uint32_t seen, std::uint32_t timeoutMs) {
  const timespec timeout{static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000000L};
  Futex(&table.generation, FUTEX_WAIT, seen, &timeout);
}

}  // namespace platform::named_objects_detail

namespace platform {

void SetNamedObjectLockTimeoutMs(std::uint32_t ms) { named_objects_detail::gLockTimeoutMs.store(ms); }

}  // namespace platform
