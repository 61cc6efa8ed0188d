// The per-pixel ink look-up of ApplyInkLutLine in two forms: the plain
// reference loop and the vector kernel (Highway, the processor's widest
// instructions chosen at run time), which gives the same values for every
// pixel and table.
//
// Both write planes[p][start + i] for pixel i of `count` (RGB bytes), for
// the first `planes` planes (4 or 5) of a grid of `stride` (4 or 5) values
// per entry: the tetrahedral look-up, then the ink rules: a pure primary
// (a channel at 255) has no black and loses its least present ink (Y before
// M before C on a tie) unless the pixel is grey; with five planes
// (254, 254, 254) writes full white (4080) and leaves the inks as they were,
// or sets them to 0 with WhiteOnlyInks::kCleared (planes not cleared before).
// Preconditions: the grid holds kGridEntries x stride values; planes > 0
// ... stride <= 5; every plane holds start .. start + count - 1.
#pragma once

#include <cstdint>

namespace engine {

// What a white-only pixel (254, 254, 254) leaves in the ink planes.
enum class WhiteOnlyInks { kKept, kCleared };

void InkLutLineReference(const std::uint16_t* grid, int planes, int stride, const std::uint8_t* rgb,
                         std::uint16_t* const* out, std::int32_t count, std::int32_t start,
                         WhiteOnlyInks whiteOnlyInks = WhiteOnlyInks::kKept);
void InkLutLineVector(const std::uint16_t* grid, int planes, int stride, const std::uint8_t* rgb,
                      std::uint16_t* const* out, std::int32_t count, std::int32_t start,
                      WhiteOnlyInks whiteOnlyInks = WhiteOnlyInks::kKept);

}  // namespace engine
