// Clocks for tests: fixed wall time, and sleeps that advance it at once;
// or sleeps that really pass, shortened, for waits on another process.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/time/clock.h"

namespace platform::testing {

class FakeClock final : public Clock {
 public:
  explicit FakeClock(std::int64_t unixSeconds = 1700000000) : ms_(unixSeconds * 1000) {}
  std::int64_t UnixSeconds() override { return ms_.load() / 1000; }
  std::uint64_t TickMs() override { return static_cast<std::uint64_t>(ms_.load()); }
  void SleepMs(std::uint32_t ms) override { ms_ += ms; }
  void SetUnixSeconds(std::int64_t s) { ms_ = s * 1000; }
  void AdvanceMs(std::int64_t ms) { ms_ += ms; }

 private:
  std::atomic<std::int64_t> ms_;
};

// A fake clock whose sleeps also pass in real time, divided by `divisor`:
// code that polls another process (a simulated printer) gives it real time
// to answer, yet a wait of seconds costs a fraction of them.
class ScaledClock final : public Clock {
 public:
  explicit ScaledClock(std::uint32_t divisor, std::int64_t unixSeconds = 1700000000)
      : divisor_(divisor == 0 ? 1 : divisor), fake_(unixSeconds) {}
  std::int64_t UnixSeconds() override { return fake_.UnixSeconds(); }
  std::uint64_t TickMs() override { return fake_.TickMs(); }
  void SleepMs(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms / divisor_));
    fake_.SleepMs(ms);
  }

 private:
  std::uint32_t divisor_;
  FakeClock fake_;
};

}  // namespace platform::testing
