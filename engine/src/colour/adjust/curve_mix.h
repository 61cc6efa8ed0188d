// Mixing a curve for a level 0..40 from five curves for the levels 0, 10,
// 20, 30 and 40 (the contrast and saturation steps).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data_file_header.h"

namespace engine {

inline constexpr std::int32_t kMaxCurveLevel = 40;

// One curve of a colour data file: 256 values indexed by an 8-bit input.
using Curve256 = std::array<std::uint16_t, kCurveEntries>;

// Level n between 10d and 10(d + 1): ((n - 10d) x c[d + 1] + (10(d + 1) - n)
// x c[d]) / 10 per entry, truncated; a multiple of 10 gives its curve itself.
// Precondition: 0 <= level <= kMaxCurveLevel.
Curve256 MixDecadeCurves(const std::array<Curve256, 5>& curves, std::int32_t level);

}  // namespace engine
