// Private mount and PID namespaces for helper processes.
#include "platform/testing/private_namespaces.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>

namespace platform::testing {
namespace {

// Gives a helper process its own mounts and process ids, so a test can mount small file systems
// without touching the machine. A process lacking the privilege gets it by becoming root of a new
// user namespace. Text goes out in a single write because the kernel accepts an id map once,
// whole.
bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Enters a new user namespace (plus `more`) in which the caller is root,
// mapped to its own user and group outside.
bool UnshareAsUser(int more) {
  // Read before unshare; afterwards the ids are unmapped and show as the overflow id.
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | more) != 0) return false;
  // Without privilege, the kernel refuses a gid_map until setgroups is denied.
  WriteProcFile("/proc/self/setgroups", "deny");
  // "0 1000 1" maps one id: root inside, user 1000 outside.
  return WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Stops later mounts from propagating outside.
bool MakeMountsPrivate() { return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0; }

std::string SizeOption(std::size_t bytes) { return "size=" + std::to_string(bytes); }

}  // namespace

bool EnterPrivateMountNamespace() {
  if (::unshare(CLONE_NEWNS) != 0 && !UnshareAsUser(CLONE_NEWNS)) return false;
  return MakeMountsPrivate();
}

bool MountSmallFileSystem(const std::filesystem::path& at, std::size_t bytes) {
  return ::mount("px315-small", at.c_str(), "tmpfs", 0, SizeOption(bytes).c_str()) == 0;
}

bool ResizeSmallFileSystem(const std::filesystem::path& at, std::size_t bytes) {
  // A remount changes the limit and keeps the files.
  return ::mount("px315-small", at.c_str(), "tmpfs", MS_REMOUNT, SizeOption(bytes).c_str()) == 0;
}

// The caller keeps its pid; its next child becomes pid 1 of the namespace.
bool EnterPrivatePidNamespace() { return UnshareAsUser(CLONE_NEWNS | CLONE_NEWPID) && MakeMountsPrivate(); }

bool MountOwnProc() {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  return ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0;
}

}  // namespace platform::testing
