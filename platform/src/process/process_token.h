// A process's liveness token: a file it keeps locked while it runs.
//
// A process in another PID namespace cannot be looked up by number in this
// one's /proc, so it leaves a token that any namespace can test: the file
// "<ns>.<pid>.<start>" in a folder of the system root (the PID namespace's
// inode, the process id and start time as that namespace sees them), with a
// POSIX write lock on it. The kernel drops the lock when the process ends,
// however it ends; a token without its lock belongs to a dead process.
// The lock is the process's own (a forked child has none), and closing any
// descriptor of the file in that process drops it: only the token's owner
// keeps it open, and a process never tests its own token.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "../base/unique_fd.h"

namespace platform::liveness {

struct ProcessId {
  std::uint64_t pidNamespace;
  pid_t pid;
  std::uint64_t startTime;
};

// The calling process's token in one folder, held while the object lives.
class ProcessToken {
 public:
  ProcessToken() = default;
  ~ProcessToken();
  ProcessToken(const ProcessToken&) = delete;
  ProcessToken& operator=(const ProcessToken&) = delete;

  // Makes the token of the calling process in `folder`, once per process
  // (again in a forked child); false when it cannot be made.
  bool Ensure(const std::filesystem::path& folder);

 private:
  void Drop();
  UniqueFd fd_;
  pid_t pid_ = 0;
  std::filesystem::path file_;
};

// Whether the process of `id` still holds its token in `folder`; a token
// found without its lock is removed.
bool TokenHeld(const std::filesystem::path& folder, const ProcessId& id);

// Removes the tokens of `folder` whose processes have ended.
void RemoveDeadTokens(const std::filesystem::path& folder, const ProcessId& self);

}  // namespace platform::liveness
