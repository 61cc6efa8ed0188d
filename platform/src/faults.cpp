// Process-wide failure switches.
#include "platform/faults.h"

#include <array>
#include <mutex>
#include <optional>

namespace platform {
namespace {

// Holds an optional text for each fault kind, guarded by one mutex. A fault stays active, for
// subjects containing its text, until it is cleared or given another text.
std::mutex gFaultMutex;
std::array<std::optional<std::string>, static_cast<std::size_t>(Fault::kCount)> gFaults;

}  // namespace

void InjectFault(Fault fault, std::string subjectPart) {
  std::lock_guard lock(gFaultMutex);
  gFaults[static_cast<std::size_t>(fault)] = std::move(subjectPart);
}

void ClearFault(Fault fault) {
  std::lock_guard lock(gFaultMutex);
  gFaults[static_cast<std::size_t>(fault)].reset();
}

void ClearFaults() {
  std::lock_guard lock(gFaultMutex);
  for (auto& f : gFaults) f.reset();
}

bool FaultActive(Fault fault, std::string_view subject) {
  std::lock_guard lock(gFaultMutex);
  const auto& part = gFaults[static_cast<std::size_t>(fault)];
  // An unset text matches nothing, while an empty one is found in every subject.
  return part && subject.find(*part) != std::string_view::npos;
}

}  // namespace platform
