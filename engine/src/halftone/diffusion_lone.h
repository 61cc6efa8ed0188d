// A lone plane's line loop: the one-bit diffusion of one plane, and the
// three-level white over two bit-planes, with the same results as
// DiffuseOneBitLine and DiffuseThreeLevelLine (diffusion_line.h), the plain
// references.
#pragma once

#include <cstdint>

#include "error_diffusion.h"

namespace engine {

// One line of one plane, one bit per dot. Preconditions as
// DiffuseOneBitLine's; any layout of the state (alone or in a group).
void DiffuseOneBitLoneLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* out, std::int32_t width,
                           std::int32_t start);

// One line of the three-level white: `first` gets a dot from level 1 on,
// `second` at level 2. Preconditions as DiffuseThreeLevelLine's.
void DiffuseThreeLevelLoneLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* first,
                               std::uint8_t* second, std::int32_t width, std::int32_t start);

}  // namespace engine
