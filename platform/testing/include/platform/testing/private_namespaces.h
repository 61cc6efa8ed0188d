// Private namespaces for helper processes: a small file system of their own
// (a full disk on demand) and a PID namespace (a process that another PID
// namespace sees under another number).
//
// Only for a helper process (helper_process.h) before it starts a thread:
// the host allows these to a single-threaded process only. Each call says
// false when the host allows no such namespace; the test then skips.
#pragma once

#include <cstddef>
#include <filesystem>

namespace platform::testing {

// Enters a new mount namespace (inside a new user namespace when the process
// lacks the right to do so in its own), with mounts that stay private to it.
bool EnterPrivateMountNamespace();

// Mounts an empty memory file system of `bytes` (rounded up to pages) on the
// folder `at`, hiding what it held; again on the same folder, it resizes.
bool MountSmallFileSystem(const std::filesystem::path& at, std::size_t bytes);
bool ResizeSmallFileSystem(const std::filesystem::path& at, std::size_t bytes);

// Enters new user, mount and PID namespaces: the next process this one
// forks is process 1 of the new PID namespace.
bool EnterPrivatePidNamespace();

// In process 1 of a new PID namespace: mounts that namespace's own /proc,
// as a container does, and asks for SIGKILL when the parent ends.
bool MountOwnProc();

}  // namespace platform::testing
