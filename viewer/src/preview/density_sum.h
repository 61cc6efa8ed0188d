// The sum of one plane of a density buffer: every byte of the white buffer,
// or one byte in four of the C, M, Y, K buffer. Two forms that give the same
// sums: the plain loop and the vector kernel (Highway, the processor's
// widest instructions chosen at run time).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace viewer {

// Sum of density[i] for i = first, first + stride, ... below density.size();
// `stride` is 1 or 4 and `first` below it.
std::uint64_t SumDensityPlaneReference(std::span<const std::uint8_t> density, std::size_t first, std::size_t stride);
std::uint64_t SumDensityPlane(std::span<const std::uint8_t> density, std::size_t first, std::size_t stride);

}  // namespace viewer
