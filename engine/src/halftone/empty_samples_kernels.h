// The white choke's index of a row's empty samples in two forms: the plain
// reference loop and the vector kernel (Highway, the processor's widest
// instructions chosen at run time), which gives the same indexes for every
// row. The choke runs the vector kernel.
#pragma once

#include <cstdint>

namespace engine {

// In `left`, a column without an empty sample at or left of it.
inline constexpr std::int32_t kNoEmptyLeft = -(1 << 30);

// For the samples 0 .. width - 1 (width >= 0): left[c] the nearest column at
// or left of c whose sample is 0 (kNoEmptyLeft when there is none), right[c]
// the nearest one at or right of c (width when there is none);
// left[width] = right[width] = width. Both hold width + 1 entries.
void IndexEmptySamplesReference(const std::uint16_t* samples, std::int32_t width, std::int32_t* left,
                                std::int32_t* right);
void IndexEmptySamplesVector(const std::uint16_t* samples, std::int32_t width, std::int32_t* left,
                             std::int32_t* right);

}  // namespace engine
