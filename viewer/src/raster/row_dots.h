// The dots of one decoded raster row added into a density row of the
// preview: one preview pixel per row byte, `stride` bytes apart (1 for the
// white buffer, 4 for one plane of the C, M, Y, K buffer), each pixel's
// count wrapping at 256 as a byte does. Two forms that give the same bytes
// and sums: the plain reference loop and the vector kernel (Highway, the
// processor's widest instructions chosen at run time).
#pragma once

#include <cstddef>
#include <cstdint>

namespace viewer {

// Adds the set bits of line[i] to density[i * stride] for i < count and
// returns the sum of the set bits. `stride` is 1 or 4; density holds
// (count - 1) * stride + 1 bytes.
std::uint64_t AddRowDotsReference(const std::uint8_t* line, std::size_t count, std::uint8_t* density,
                                  std::size_t stride);
std::uint64_t AddRowDots(const std::uint8_t* line, std::size_t count, std::uint8_t* density, std::size_t stride);

}  // namespace viewer
