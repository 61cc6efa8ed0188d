// The ink limit: the four colour inks of a pixel held to a total of
// inkLimitPercent of one full ink, black protected by the black factor.
#pragma once

#include <cstdint>
#include <memory>

#include "engine_codes/colour_codes.h"
#include "ink_planes.h"

namespace engine {

struct InkLimiter {
  std::int32_t inkLimit = 0;  // percent x 65280 / 100 (x 255 / 100 in the 8-bit form)
  float blackFactor = 1.0f;
};

// kInkLimitBadParameter for a percent outside 0..400 or a factor outside
// 1.0..1000.0. The 8-bit form (sixteenBit 0) always uses the factor 1.
std::unique_ptr<InkLimiter> CreateInkLimiter(std::int32_t percent, bool sixteenBit, float blackFactor,
                                             std::int32_t* error);

// Limits pixels 0 .. count - 1 of K, Y, C, M. kInkLimitBadLine for no limiter.
[[nodiscard]] std::int32_t LimitInkLine(const InkLimiter* limiter, const InkPlanes& planes, std::int32_t count);

}  // namespace engine
