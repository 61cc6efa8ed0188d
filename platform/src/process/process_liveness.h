// Whether a process or thread seen earlier still runs, from /proc.
//
// A process or thread is known by its id and its start time (clock ticks
// after boot), so that a reused id does not pass for the one that died. A
// zombie (ended, not yet reaped) counts as ended. These look-ups hold only
// for processes of the caller's own PID namespace; another namespace's
// processes are tested through their tokens (process_token.h).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace platform::liveness {

// The start time of a running process / thread; nothing when it has ended.
std::optional<std::uint64_t> ProcessStartTime(pid_t pid);
std::optional<std::uint64_t> ThreadStartTime(pid_t pid, pid_t tid);

bool ProcessAlive(pid_t pid, std::uint64_t startTime);
bool ThreadAlive(pid_t pid, pid_t tid, std::uint64_t startTime);

// The calling process and thread, with their start times.
pid_t SelfPid();
pid_t SelfTid();
// The inode of the calling process's PID namespace (0 when unknown).
std::uint64_t SelfPidNamespace();
std::uint64_t SelfStartTime();
std::uint64_t SelfThreadStartTime();

}  // namespace platform::liveness
