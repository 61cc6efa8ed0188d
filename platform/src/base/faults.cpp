// Process-wide failure switches.
#include "platform/base/faults.h"

#include <array>
#include <mutex>
#include <optional>

namespace platform {
namespace {

// Keeps one switch per fault kind, behind one mutex that each function takes. A switch is on while
// it holds a part, and it applies to subjects that contain that part. Testing a switch also
// counts, so a matching FaultActive call can change what the next one answers.
struct Switch {
  std::optional<std::string> part;
  unsigned remaining = 0;  // calls left to fail; 0: no limit
  unsigned passing = 0;    // matching calls left to pass first
};

std::mutex gFaultMutex;
std::array<Switch, static_cast<std::size_t>(Fault::kCount)> gFaults;

}  // namespace

void InjectFault(Fault fault, std::string subjectPart, unsigned times, unsigned after) {
  std::lock_guard lock(gFaultMutex);
  gFaults[static_cast<std::size_t>(fault)] = Switch{std::move(subjectPart), times, after};
}

void ClearFault(Fault fault) {
  std::lock_guard lock(gFaultMutex);
  gFaults[static_cast<std::size_t>(fault)] = Switch{};
}

void ClearFaults() {
  std::lock_guard lock(gFaultMutex);
  for (auto& f : gFaults) f = Switch{};
}

bool FaultActive(Fault fault, std::string_view subject) {
  std::lock_guard lock(gFaultMutex);
  Switch& s = gFaults[static_cast<std::size_t>(fault)];
  if (!s.part || subject.find(*s.part) == std::string_view::npos) return false;
  // With times 2 and after 1, four matching calls answer false, true, true, false.
  if (s.passing > 0) {
    --s.passing;
    return false;
  }
  // The last counted failure switches the fault off yet still answers true.
  if (s.remaining > 0 && --s.remaining == 0) s.part.reset();
  return true;
}

}  // namespace platform
