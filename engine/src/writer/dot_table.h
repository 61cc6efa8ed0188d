// Per-nozzle dot counts of one plane, as the pass scans fill them.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

inline constexpr int kNozzles = 128;

// Entries 0..127 count the dots of each nozzle row; entry 128 (kDotTotal)
// is the plane's total over the page.
inline constexpr int kDotTotal = kNozzles;
using DotTable = std::array<std::uint32_t, kNozzles + 1>;

}  // namespace engine
