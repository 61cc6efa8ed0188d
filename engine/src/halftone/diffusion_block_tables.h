// The diffusion's tables as the vector loops read them: in the chain's
// units, each continued by its first entries so that a block's run of
// steps is read in one go from any position.
#pragma once

#include <cstdint>

#include "diffusion_tables.h"

namespace engine {

// Pixels per block of the vector loops: one output byte.
inline constexpr std::int32_t kDiffusionBlock = 8;

// What a pixel's value is compared with where its ink is worked out pixel
// by pixel: it makes a dot at or above. Full ink makes a dot whatever the
// value, no ink never (cells stay within about +-2^25, so value minus
// either stays inside the 32-bit range); otherwise the threshold t x 65536.
inline constexpr std::int32_t kAlwaysDot = -(1 << 30);
inline constexpr std::int32_t kNoInkMark = 1 << 30;

struct DiffusionBlockTables {
  std::uint8_t thresholdBytes[kThresholdTableSize + 16];
  std::int32_t thresholds[kThresholdTableSize + kDiffusionBlock];  // t x 65536
  std::int32_t seeds[kSeedTableSize + kDiffusionBlock];            // s x 65536
};

// Built on first use.
const DiffusionBlockTables& DiffusionTablesOfBlocks();

}  // namespace engine
