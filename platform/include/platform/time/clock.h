// The one clock of the machine: wall time, monotonic ticks and sleeping.
//
// Everything that reads the time or waits goes through here, so that tests
// can fix the time and make waits cost nothing (testing/fake_clock.h).
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t UnixSeconds() = 0;   // seconds since 1970-01-01 UTC
  virtual std::uint64_t TickMs() = 0;       // monotonic milliseconds
  virtual void SleepMs(std::uint32_t ms) = 0;
};

std::int64_t UnixSeconds();
std::uint64_t TickMs();
void SleepMs(std::uint32_t ms);

// Replaces the clock of the process; nullptr restores the real one. The
// caller keeps ownership and must restore before the clock dies.
void SetClock(Clock* clock);

}  // namespace platform
