// The process-wide phase counters of the five-level white: which of the four
// white bit-planes the next partial level starts on.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Counters by direction of travel and by the number of dots of a decision.
enum class PhaseCounter : int {
  kForwardThree, kForwardTwo, kForwardOne,
  kBackwardThree, kBackwardTwo, kBackwardOne,
};

// Takes `steps` consecutive steps of a counter at once and returns the
// phase 0..3 of the first; the caller uses phase, phase + 1, ... (mod 4).
// Safe when sessions on several threads step the counters together: each
// reservation is one atomic step, so no step is lost or given out twice.
// The counters start at 0 when the engine is loaded and are never reset.
std::uint32_t ReservePhases(PhaseCounter counter, std::uint32_t steps);

// Every step a counter has taken (its phase is this mod 4), for tests.
std::uint32_t PhaseCounterSteps(PhaseCounter counter);

// Steps taken per counter, in PhaseCounter order.
using PhaseSteps = std::array<std::uint32_t, 6>;

// While a tally lives, the steps its thread reserves are added to `steps`
// too, so that work done ahead and then dropped can give them back. Tallies
// on one thread nest: the innermost counts.
class PhaseTally {
 public:
  explicit PhaseTally(PhaseSteps& steps);
  ~PhaseTally();
  PhaseTally(const PhaseTally&) = delete;
  PhaseTally& operator=(const PhaseTally&) = delete;

 private:
  PhaseSteps* outer_;
};

// Takes back steps reserved before: the counters go on as if they had
// never been taken.
void ReturnPhases(const PhaseSteps& steps);

}  // namespace engine
