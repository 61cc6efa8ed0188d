// Runs of equal pixels in a line of RGB pixels: the distinct pixel of each
// run (its head) and where the run ends, found with vector compares.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct PixelRuns {
  std::vector<std::uint8_t> heads;  // the first pixel of each run, 3 bytes each
  std::vector<std::int32_t> ends;   // one past each run's last pixel
  std::int32_t count = 0;           // runs found
};

// Splits `width` pixels (3 bytes each) into runs of equal pixels. Gives up,
// with false, once the line shows too few repeats to pay: more than
// `maxRuns` runs, or (unless maxRuns allows a run per pixel) from the first
// 128 pixels on more runs than half the pixels scanned. `runs` keeps its
// storage from line to line.
[[nodiscard]] bool FindPixelRuns(const std::uint8_t* rgb, std::int32_t width, std::int32_t maxRuns,
                                 PixelRuns& runs);

// The plain loop of the same, without giving up: for tests.
void FindPixelRunsReference(const std::uint8_t* rgb, std::int32_t width, PixelRuns& runs);

// Samples a line written by SpreadRuns needs beyond its width.
inline constexpr std::int32_t kRunSpreadSlack = 128;

// out[x] = values[r] for every pixel x of run r. `out` holds the line's
// width plus kRunSpreadSlack samples; what lies beyond the width is scratch.
void SpreadRuns(const PixelRuns& runs, const std::uint16_t* values, std::uint16_t* out);

}  // namespace engine
