// The pseudo-random generator from which error diffusion draws the start of
// its threshold tables on every line.
#pragma once

#include <cstdint>

namespace engine {

// Next number 0..32767 of the calling thread's linear congruential
// generator: state = state x 214013 + 2531011 (mod 2^32), result bits
// 16..30 of the state. Every thread starts with state 1; the engine never
// seeds it, so a line's start depends on what the thread drew before.
std::int32_t NextDiffusionRandom();

// The calling thread's generator state, for tests that replay it.
std::uint32_t DiffusionRandomState();
void SetDiffusionRandomState(std::uint32_t state);

// A threshold-table start 0..4095 from the next random number.
inline std::int32_t NextThresholdStart() { return NextDiffusionRandom() * 4095 / 32767; }

}  // namespace engine
