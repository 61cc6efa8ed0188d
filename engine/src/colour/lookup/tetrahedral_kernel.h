// The GridInterpolator: integer tetrahedral interpolation of 16-bit grids
// through the fixed TetrahedralWeightTable.
//
// Per channel the base index is v >> 4 (255 gives 15) and the fraction index
// v & 15, or 16 for 255. The fractions sorted f1 >= f2 >= f3 pick the four
// corners on the path from (0,0,0) that adds the axes in that order; their
// weights are 16 - f1, f1 - f2, f2 - f3 and f3 sixteenths, each stored as
// trunc(sixteenths x 65536 / 24) (a full weight is 43690). The divisor is the
// sum of the stored weights, so a rounding loss of up to 3 in 43690 spreads
// evenly over the result instead of biasing it.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

// One entry as the table defines it: the divisor and the weights of the
// corners (0,0,0), (0,+1,0), (0,0,+1), (0,+1,+1), (+1,0,0), (+1,+1,0),
// (+1,0,+1), (+1,+1,+1) (offsets in r, g, b).
struct TetrahedralWeights {
  std::uint32_t divisor;
  std::uint16_t weight[8];
};

// Entry (fR, fG, fB), each fraction index 0..16.
const TetrahedralWeights& TetrahedralWeightEntry(int fR, int fG, int fB);

// The same entry in the kernel's form: the four path corners as entry
// offsets (dr x 289 + dg x 17 + db), their weights, and the divisor as a
// multiplier: for every sum n <= 65535 x divisor, (n x reciprocal) >> 47
// equals n / divisor exactly (the error term n x (reciprocal x divisor -
// 2^47) stays below 2^47).
struct TetrahedralStep {
  std::uint16_t offset[4];
  std::uint16_t weight[4];
  std::uint64_t reciprocal;
  std::uint32_t divisor;
};
inline constexpr int kReciprocalShift = 47;

const TetrahedralStep& TetrahedralStepEntry(int fR, int fG, int fB);

// The table's entry number of a pixel, and the entry of its base cell.
inline int TetrahedralFraction(int v) { return v == 255 ? 16 : (v & 15); }
inline int TetrahedralEntryOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (r >> 4) * 289 + (g >> 4) * 17 + (b >> 4);
}

const TetrahedralStep* TetrahedralSteps();  // 17 x 17 x 17, (fR x 17 + fG) x 17 + fB

// Looks up one pixel in a grid of `Channels` uint16 values per entry.
// Preconditions: grid holds 4913 entries; steps is TetrahedralSteps() (taken
// once by the caller's loop).
template <int Channels>
inline void GridLookup(const TetrahedralStep* steps, const std::uint16_t* grid, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b, std::uint16_t out[Channels]) {
  const TetrahedralStep& step =
      steps[(TetrahedralFraction(r) * 17 + TetrahedralFraction(g)) * 17 + TetrahedralFraction(b)];
  const std::uint16_t* base = grid + TetrahedralEntryOf(r, g, b) * Channels;
  const std::uint16_t* c0 = base + step.offset[0] * Channels;
  const std::uint16_t* c1 = base + step.offset[1] * Channels;
  const std::uint16_t* c2 = base + step.offset[2] * Channels;
  const std::uint16_t* c3 = base + step.offset[3] * Channels;
  for (int ch = 0; ch < Channels; ++ch) {
    const std::uint32_t sum = step.weight[0] * std::uint32_t{c0[ch]} + step.weight[1] * std::uint32_t{c1[ch]} +
                              step.weight[2] * std::uint32_t{c2[ch]} + step.weight[3] * std::uint32_t{c3[ch]};
    out[ch] = static_cast<std::uint16_t>((sum * step.reciprocal) >> kReciprocalShift);
  }
}

// The same for any channel count 1..5 (table rebuilds, not per pixel).
void GridLookupAny(const std::uint16_t* grid, int channels, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   std::uint16_t* out);

}  // namespace engine
