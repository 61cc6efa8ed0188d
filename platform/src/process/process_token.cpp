// Liveness tokens: files locked by their processes, tested from any PID namespace.
#include "process_token.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>

#include "process_liveness.h"

namespace platform::liveness {
namespace {

std::atomic<std::uint32_t> gTokenCounter{0};

std::string TokenName(const ProcessId& id) {
  char name[80];
  std::snprintf(name, sizeof name, "%llu.%d.%llu", static_cast<unsigned long long>(id.pidNamespace), id.pid,
                static_cast<unsigned long long>(id.startTime));
  return name;
}

bool LockWhole(int fd) {
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_SETLK, &lock) == 0;
}

// Whether another process holds a lock on the open file.
bool LockedByAnother(int fd) {
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Tests the token `file` (never the caller's own); removes it when dead.
bool TestToken(const std::filesystem::path& file) {
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) return false;
  if (LockedByAnother(fd.get())) return true;
  ::unlink(file.c_str());
  return false;
}

}  // namespace

ProcessToken::~ProcessToken() { Drop(); }

void ProcessToken::Drop() {
  if (fd_.get() >= 0 && pid_ == SelfPid()) ::unlink(file_.c_str());
  fd_.reset();
}

bool ProcessToken::Ensure(const std::filesystem::path& folder) {
  if (fd_.get() >= 0 && pid_ == SelfPid()) return true;
  fd_.reset();  // a forked child's copy holds no lock (and the file is its parent's)
  const ProcessId self{SelfPidNamespace(), SelfPid(), SelfStartTime()};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  RemoveDeadTokens(folder, self);
  // Locked under a name of its own before it takes the token's name, so
  // that no one ever sees the token without its lock.
  const std::filesystem::path temp =
      folder / ("new-" + TokenName(self) + "-" + std::to_string(gTokenCounter.fetch_add(1)));
  UniqueFd fd(::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) return false;
  const std::filesystem::path file = folder / TokenName(self);
  if (!LockWhole(fd.get()) || ::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  fd_.reset(fd.release());  // never closed and reopened: that would drop the lock
  pid_ = self.pid;
  file_ = file;
  return true;
}

bool TokenHeld(const std::filesystem::path& folder, const ProcessId& id) {
  return TestToken(folder / TokenName(id));
}

// The folder is read here rather than through the standard library's walk,
// which allocates where it cannot throw: running out of memory throws
// std::bad_alloc to the caller.
void RemoveDeadTokens(const std::filesystem::path& folder, const ProcessId& self) {
  const std::string own = TokenName(self);
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == ".." || name == own || name.starts_with("new-")) continue;
    TestToken(folder / name);
  }
}

}  // namespace platform::liveness
