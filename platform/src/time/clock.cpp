// The real clock and the switch to a replacement.
#include "platform/time/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

// Supplies wall-clock seconds, a millisecond tick and sleeping through one pointer that starts at
// the real clock. The free functions load it on each call, so a clock given to SetClock serves
// callers from their next call on.
class RealClock final : public Clock {
 public:
  std::int64_t UnixSeconds() override {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
  }
  // Steady time does not jump when the system time is set, so differences between ticks stay
  // usable.
  std::uint64_t TickMs() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count());
  }
  void SleepMs(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

RealClock gRealClock;
std::atomic<Clock*> gClock{&gRealClock};

}  // namespace

std::int64_t UnixSeconds() { return gClock.load()->UnixSeconds(); }
std::uint64_t TickMs() { return gClock.load()->TickMs(); }
void SleepMs(std::uint32_t ms) { gClock.load()->SleepMs(ms); }

// Null brings the real clock back, so the pointer is never null. A replacement is not owned and
// must outlive its use.
void SetClock(Clock* clock) { gClock.store(clock ? clock : &gRealClock); }

}  // namespace platform
