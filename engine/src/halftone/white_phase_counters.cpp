// The process-wide phase counters of the five-level white, kept atomic.
#include "white_phase_counters.h"

#include <atomic>

namespace engine {
namespace {
// The phase is the step count mod 4; 2^32 is a multiple of 4, so the count
// may wrap freely.
std::atomic<std::uint32_t> gCounters[6];
thread_local PhaseSteps* gTally = nullptr;
}  // namespace

PhaseTally::PhaseTally(PhaseSteps& steps) : outer_(gTally) { gTally = &steps; }
PhaseTally::~PhaseTally() { gTally = outer_; }

void ReturnPhases(const PhaseSteps& steps) {
  for (std::size_t c = 0; c < steps.size(); ++c)
    if (steps[c]) gCounters[c].fetch_sub(steps[c], std::memory_order_relaxed);
}

std::uint32_t ReservePhases(PhaseCounter counter, std::uint32_t steps) {
  if (gTally) (*gTally)[static_cast<std::size_t>(counter)] += steps;
  return gCounters[static_cast<int>(counter)].fetch_add(steps, std::memory_order_relaxed) & 3u;
}

std::uint32_t PhaseCounterSteps(PhaseCounter counter) {
  return gCounters[static_cast<int>(counter)].load(std::memory_order_relaxed);
}

}  // namespace engine
