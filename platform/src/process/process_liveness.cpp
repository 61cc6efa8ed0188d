// Process and thread liveness through /proc/<pid>/stat.
#include "process_liveness.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>

namespace platform::liveness {
namespace {

// Reads a stat file: nothing when missing, a zombie or unreadable.
std::optional<std::uint64_t> StartTimeFromStat(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buf[1024];
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return std::nullopt;
  std::string_view stat(buf, static_cast<std::size_t>(n));
  // "pid (comm) state ppid ..." where comm may hold spaces and parentheses.
  const std::size_t close = stat.rfind(')');
  if (close == std::string_view::npos || close + 2 >= stat.size()) return std::nullopt;
  stat.remove_prefix(close + 2);
  if (stat[0] == 'Z' || stat[0] == 'X' || stat[0] == 'x') return std::nullopt;
  // Field 3 is the state; the start time is field 22, 19 fields further.
  for (int field = 3; field < 22; ++field) {
    const std::size_t space = stat.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    stat.remove_prefix(space + 1);
  }
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (char c : stat) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    ++digits;
  }
  if (digits == 0 || digits > 19) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint64_t> ProcessStartTime(pid_t pid) {
  return StartTimeFromStat("/proc/" + std::to_string(pid) + "/stat");
}

std::optional<std::uint64_t> ThreadStartTime(pid_t pid, pid_t tid) {
  return StartTimeFromStat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/stat");
}

bool ProcessAlive(pid_t pid, std::uint64_t startTime) {
  if (pid == SelfPid()) return startTime == SelfStartTime();
  auto t = ProcessStartTime(pid);
  return t && *t == startTime;
}

bool ThreadAlive(pid_t pid, pid_t tid, std::uint64_t startTime) {
  if (pid == SelfPid() && tid == SelfTid()) return startTime == SelfThreadStartTime();
  auto t = ThreadStartTime(pid, tid);
  return t && *t == startTime;
}

pid_t SelfPid() { return ::getpid(); }

std::uint64_t SelfPidNamespace() {
  static std::atomic<pid_t> cachedFor{0};
  static std::atomic<std::uint64_t> cached{0};
  if (cachedFor.load() != SelfPid()) {
    struct stat st{};
    cached.store(::stat("/proc/self/ns/pid", &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0);
    cachedFor.store(SelfPid());
  }
  return cached.load();
}
pid_t SelfTid() { return ::gettid(); }

std::uint64_t SelfStartTime() {
  static std::atomic<pid_t> cachedFor{0};  // a forked child has its own
  static std::atomic<std::uint64_t> cached{0};
  if (cachedFor.load() != SelfPid()) {
    // Through /proc/self: right even where /proc belongs to another PID
    // namespace than the process's own number.
    cached.store(StartTimeFromStat("/proc/self/stat").value_or(0));
    cachedFor.store(SelfPid());
  }
  return cached.load();
}

std::uint64_t SelfThreadStartTime() {
  thread_local pid_t cachedFor = 0;
  thread_local std::uint64_t cached = 0;
  if (cachedFor != SelfTid()) {
    cached = StartTimeFromStat("/proc/thread-self/stat").value_or(0);
    cachedFor = SelfTid();
  }
  return cached;
}

}  // namespace platform::liveness
