// The scan of one pass before it is emitted: margins, blank rows, dot counts.
#pragma once

#include <cstdint>
#include <span>

#include "dot_table.h"
#include "plane_buffer.h"

namespace engine {

// What the scan finds out about a pass.
struct PassScan {
  std::int32_t left = 0;   // bytes without a dot at the start of every row and plane
  std::int32_t right = 0;  // bytes without a dot at the end
  bool blank = true;       // no row of the pass carries a dot (left and right unused)
};

// Scans the 128 nozzle rows of the pass whose nozzle 0 is ring row `base`,
// nozzle k being ring row (base + k * size) mod ring rows. Rows marked blank
// stay out of everything; rows without a dot are marked blank; the dots
// (set bits) of every other row are added per plane to dots[plane][nozzle]
// and to dots[plane][kDotTotal].
//
// Preconditions: an 8-bit ring; 0 <= base < rows; 1 <= size <= rows;
// dots holds a table for every plane of the ring.
PassScan ScanPass(PlaneBuffer& ring, std::int32_t base, std::int32_t size, std::span<DotTable> dots);

}  // namespace engine
