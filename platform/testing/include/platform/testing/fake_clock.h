// A clock for tests: fixed wall time, and sleeps that advance it at once.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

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

}  // namespace platform::testing
