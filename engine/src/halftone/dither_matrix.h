// Ordered dither: four clustered-dot threshold screens, one per colour plane,
// tiled over the page with a brick shift.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine_codes/halftone_codes.h"
#include "plane_buffer.h"

namespace engine {

// The screens of planes K, Y, C, M for one row resolution. Each matrix
// holds `tileHeight` x `tileWidth` thresholds 0..254, row-major, and is
// shared read-only data; each tile row starts `shift` columns further right
// than the one above it.
struct DitherMatrixSet {
  std::array<const std::uint8_t*, 4> matrix{};
  std::array<std::int32_t, 4> shift{};
  std::array<std::int32_t, 4> tileHeight{};
  std::array<std::int32_t, 4> tileWidth{};
};

// The set for a row resolution: yResolutionIndex 0 (600 dpi rows) takes the
// fine screens, 1 and 2 (450 and 300 dpi) the coarse ones; the column
// resolution has no effect. Nothing for any other row resolution.
std::unique_ptr<DitherMatrixSet> CreateDitherMatrixSet(std::int32_t yResolutionIndex);

// Dithers planes K, Y, C, M (0..3) of `input` into planes 0..3 of `output` as
// packed bits (first pixel in bit 7, unused low bits of the last byte 0): a dot
// where the sample's top byte exceeds the threshold. rowIndex is the line's
// number since the halftoner was built. Returns 0, or kDitherNoSet without a
// set. Preconditions: `input` is wide with at least 4 planes of `width`
// samples, `output` has at least 4 planes of (width + 7) / 8 bytes.
[[nodiscard]] std::int32_t DitherRow(const DitherMatrixSet* set, const PlaneRow& input, PlaneRow& output,
                                     std::int32_t width, std::int32_t rowIndex);

}  // namespace engine
