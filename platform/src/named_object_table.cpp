// The shared table of named objects: mapping, robust lock and futex wake-ups.
#include "named_object_table.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/system_root.h"
#include "unique_fd.h"

namespace platform::named_objects_detail {
namespace {

std::mutex gMappingsMutex;
std::map<std::string, std::weak_ptr<Mapping>> gMappings;  // by table file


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

std::shared_ptr<Mapping> MapFile(const std::filesystem::path& file) {
  UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (fd.get() < 0) return nullptr;
  // The first process initialises the table; the file lock keeps others out
  // meanwhile (and is dropped by the kernel should that process die).
  while (::flock(fd.get(), LOCK_EX) != 0)
    if (errno != EINTR) return nullptr;
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0) return nullptr;
  const bool fresh = st.st_size == 0;
  if (fresh && ::ftruncate(fd.get(), sizeof(Table)) != 0) return nullptr;
  if (!fresh && st.st_size != static_cast<off_t>(sizeof(Table))) return nullptr;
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

std::shared_ptr<Mapping> MapCurrentTable() {
  const std::filesystem::path folder = SystemRoot() / "kernel";
  const std::filesystem::path file = folder / "objects";
  std::lock_guard lock(gMappingsMutex);
  if (auto it = gMappings.find(file.string()); it != gMappings.end())
    if (auto existing = it->second.lock()) return existing;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto mapping = MapFile(file);
  if (mapping) gMappings[file.string()] = mapping;
  return mapping;
}

TableLock::TableLock(Table& table) : table_(table) {
  const int rc = pthread_mutex_lock(&table_.lock);
  if (rc == 0) {
    held_ = true;
  } else if (rc == EOWNERDEAD) {
    // A process died holding the lock; the table's fields are each written
    // whole, so it is usable as it stands.
    pthread_mutex_consistent(&table_.lock);
    held_ = true;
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
