// The per-line loops of the error diffusion, one per output kind.
//
// Each runs one line of one plane in the state's next direction, flips the
// direction, exchanges the two error rows and keeps the seed position.
// `start` is the threshold-table position of the line's first table step.
// Preconditions: 0 <= width <= the width the state was built for; `in` holds
// width samples; every output plane has room for (width + 7) / 8 bytes.
#pragma once

#include <array>
#include <cstdint>

#include "error_diffusion.h"

namespace engine {

// One bit per dot.
void DiffuseOneBitLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* out, std::int32_t width,
                       std::int32_t start);

// Three levels over two bit-planes: `first` gets a dot from level 1 on,
// `second` at level 2.
void DiffuseThreeLevelLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* first,
                           std::uint8_t* second, std::int32_t width, std::int32_t start);

// Five levels over four bit-planes. `levels` is scratch room for width
// decisions; the planes of partial levels come from the phase counters.
void DiffuseFiveLevelLine(DiffusionState& state, const std::uint16_t* in, const std::array<std::uint8_t*, 4>& out,
                          std::int32_t width, std::int32_t start, std::uint8_t* levels);

}  // namespace engine
