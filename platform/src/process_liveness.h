// Whether a process or thread seen earlier still runs, from /proc.
//
// A process or thread is known by its id and its start time (clock ticks
// after boot), so that a reused id does not pass for the one that died. A
// zombie (ended, not yet reaped) counts as ended.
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
std::uint64_t SelfStartTime();
std::uint64_t SelfThreadStartTime();

}  // namespace platform::liveness
