// Integer trilinear interpolation of type-1 tables (3 channels per entry):
// the 8-bit input kernel with its precomputed weight table, and the 16-bit
// input kernel.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Eight weights per fraction triple (fR x 16 + fG) x 16 + fB, fractions in
// sixteenths of a cell, for the corners (+1,+1,+1), (+1,+1,0), (+1,0,+1),
// (0,+1,+1), (+1,0,0), (0,+1,0), (0,0,+1), (0,0,0). Each entry sums to 4096.
struct TrilinearWeightTable {
  std::int32_t weight[4096][8];
};

std::unique_ptr<TrilinearWeightTable> MakeTrilinearWeightTable();

// 8-bit input. `grid` holds 3 values per entry (bytes or uint16); `weights`
// may be null (the weights are then worked out per pixel, same result).
// Grid points give their entry, grey input interpolates the diagonal's first
// channel, other cells take the weight table (shift by 12) or, in the last
// interval, exact weights and a division.
void TrilinearLookup8(const std::uint8_t* grid, const TrilinearWeightTable* weights, const std::uint8_t rgb[3],
                      std::uint32_t out[3]);
void TrilinearLookup8(const std::uint16_t* grid, const TrilinearWeightTable* weights, const std::uint8_t rgb[3],
                      std::uint32_t out[3]);

// 16-bit input on grid coordinates 4112k (65535 for k = 16).
void TrilinearLookup16(const std::uint16_t* grid, const std::uint16_t rgb[3], std::uint32_t out[3]);

}  // namespace engine
