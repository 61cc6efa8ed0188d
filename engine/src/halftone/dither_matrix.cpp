// Ordered dither with the engine's clustered-dot screens.
#include "dither_matrix.h"

namespace engine {
namespace {

#include "dither_screens_coarse.inc"
#include "dither_screens_fine.inc"

// Each list is in plane order K, Y, C, M, which DitherRow indexes, so entry p of all four
// describes one screen.
constexpr DitherMatrixSet kFineSet = {
    {kFineK, kFineY, kFineC, kFineM},
    {kFineKShift, kFineYShift, kFineCShift, kFineMShift},
    {kFineKHeight, kFineYHeight, kFineCHeight, kFineMHeight},
    {kFineKWidth, kFineYWidth, kFineCWidth, kFineMWidth},
};

constexpr DitherMatrixSet kCoarseSet = {
    {kCoarseK, kCoarseY, kCoarseC, kCoarseM},
    {kCoarseKShift, kCoarseYShift, kCoarseCShift, kCoarseMShift},
    {kCoarseKHeight, kCoarseYHeight, kCoarseCHeight, kCoarseMHeight},
    {kCoarseKWidth, kCoarseYWidth, kCoarseCWidth, kCoarseMWidth},
};

// One plane of one row. The column walks the matrix row and wraps, so the
// loop needs no division.
void DitherPlane(const std::uint8_t* matrixRow, std::int32_t tileWidth, std::int32_t startColumn,
                 const std::uint16_t* in, std::uint8_t* out, std::int32_t width) {
  // The start must lie below tileWidth, because the wrap in the loop tests for equality only.
  std::int32_t column = startColumn;
  std::uint32_t byte = 0;
  for (std::int32_t x = 0; x < width; ++x) {
    // The test is strict: a sample below 256 has top byte 0 and never prints, and threshold 254
    // lets only top byte 255 through.
    const std::uint32_t dot = (in[x] >> 8) > matrixRow[column] ? 1u : 0u;
    byte |= dot << (7 - (x & 7));
    if ((x & 7) == 7) {
      out[x >> 3] = static_cast<std::uint8_t>(byte);
      byte = 0;
    }
    if (++column == tileWidth) column = 0;
  }
  // At width 10 the loop stores byte 0 at x = 7, and this stores pixels 8 and 9 in bits 7 and 6 of
  // byte 1.
  if (width & 7) out[width >> 3] = static_cast<std::uint8_t>(byte);
}

}  // namespace

std::unique_ptr<DitherMatrixSet> CreateDitherMatrixSet(std::int32_t yResolutionIndex) {
  const DitherMatrixSet* chosen = nullptr;
  if (yResolutionIndex == 0)
    chosen = &kFineSet;
  else if (yResolutionIndex == 1 || yResolutionIndex == 2)
    chosen = &kCoarseSet;
  if (!chosen) return nullptr;
  // The copy duplicates the pointers, not the thresholds, so the caller owns only the struct.
  return std::make_unique<DitherMatrixSet>(*chosen);
}

std::int32_t DitherRow(const DitherMatrixSet* set, const PlaneRow& input, PlaneRow& output, std::int32_t width,
                       std::int32_t rowIndex) {
  if (!set) return kDitherNoSet;
  if (width <= 0) return 0;
  const std::uint32_t row = static_cast<std::uint32_t>(rowIndex);
  for (int p = 0; p < 4; ++p) {
    const std::uint32_t h = static_cast<std::uint32_t>(set->tileHeight[p]);
    const std::uint32_t w = static_cast<std::uint32_t>(set->tileWidth[p]);
    const std::uint32_t s = static_cast<std::uint32_t>(set->shift[p]);
    const std::uint32_t m = row % h;
    // With W = 10 and S = 3, tile row 1 starts at column 7 and tile row 2 at 14 mod 10 = 4, so
    // matrix column 0 falls on pixel 3, then on pixel 6.
    const std::uint32_t tile = row / h;
    // ((W - S) * tile) mod W without overflow for any row number.
    const std::uint32_t startColumn = static_cast<std::uint32_t>((static_cast<std::uint64_t>(w - s) * tile) % w);
    DitherPlane(set->matrix[p] + m * w, static_cast<std::int32_t>(w), static_cast<std::int32_t>(startColumn),
                input.widePlane(p), output.bytePlane(p), width);
  }
  return 0;
}

}  // namespace engine
