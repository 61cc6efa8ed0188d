// The colour group's line loop: four one-bit planes diffused side by side,
// one plane per vector lane, with the same results as DiffuseOneBitLine run
// on each plane.
#pragma once

#include <array>
#include <cstdint>

#include "error_diffusion.h"

namespace engine {

struct DiffusionGroup {
  // The states of a grouped diffuser's planes 0..3: lanes of one block
  // (states[p]->cells is states[0]->cells + p, stride 8), the same row
  // offsets and direction.
  std::array<DiffusionState*, kDiffusionGroupPlanes> states{};
  std::array<const std::uint16_t*, kDiffusionGroupPlanes> in{};  // width samples each
  std::array<std::uint8_t*, kDiffusionGroupPlanes> out{};        // (width + 7) / 8 bytes each
};

// One line of the group, plane p from threshold position starts[p]; each
// state flips its direction, exchanges its rows and keeps its seed
// position, as DiffuseOneBitLine does. Preconditions as there.
void DiffuseOneBitGroupLine(const DiffusionGroup& group, std::int32_t width,
                            const std::array<std::int32_t, kDiffusionGroupPlanes>& starts);

}  // namespace engine
