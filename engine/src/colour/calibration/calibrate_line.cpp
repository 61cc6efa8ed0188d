// Calibration of a row's planes: each value through its plane's curve, by the
// vector kernel with the curve's knots where the table found them.
//
// Preconditions: every plane holds positions start .. start + count - 1.
// Values above 4080 (only a damaged table can produce them) take the last
// curve entry instead of reading past the curve.
#include <algorithm>

#include "calibration_kernels.h"
#include "calibration_table.h"

namespace engine {
namespace {

[[nodiscard]] std::int32_t CalibratePlanes(const CalibrationTable& table, const InkPlanes& planes, int planeCount,
                                           std::int32_t count, std::int32_t start) {
  for (std::size_t p = 0; p < static_cast<std::size_t>(planeCount); ++p) {
    const auto& knots = table.knots[p];
    CalibratePlaneVector(table.curve[p].data(), knots ? &*knots : nullptr, planes.plane[p] + start, count);
  }
  return 0;
}

}  // namespace

// A table look-up per sample, unrolled so that the look-ups of several
// samples overlap (vector gathers were no faster).
void CalibratePlaneReference(const std::uint16_t* curve, std::uint16_t* plane, std::int32_t count) {
#pragma GCC unroll 8
  for (std::int32_t i = 0; i < count; ++i) plane[i] = curve[std::min<std::uint32_t>(plane[i], kCurveTop)];
}

std::optional<CurveKnots> FindCurveKnots(const std::uint16_t* curve) {
  for (int j = 0; j + 1 < kCurveKnots; ++j)
    for (int i = 1; i < 16; ++i)
      if (curve[16 * j + i] != (i * std::uint32_t{curve[16 * j + 16]} + (16 - i) * std::uint32_t{curve[16 * j]}) / 16)
        return std::nullopt;
  CurveKnots knots{};
  for (int j = 0; j < kCurveKnots; ++j) {
    const std::uint16_t knot = curve[16 * j];
    const std::uint16_t next = j + 1 < kCurveKnots ? curve[16 * j + 16] : 0;
    knots.low[j] = static_cast<std::uint8_t>(knot);
    knots.high[j] = static_cast<std::uint8_t>(knot >> 8);
    knots.nextLow[j] = static_cast<std::uint8_t>(next);
    knots.nextHigh[j] = static_cast<std::uint8_t>(next >> 8);
  }
  return knots;
}

void FindTableKnots(CalibrationTable& table) {
  for (std::size_t p = 0; p < table.curve.size(); ++p) table.knots[p] = FindCurveKnots(table.curve[p].data());
}

std::int32_t CalibrateLine4(const CalibrationTable* table, const InkPlanes& planes, std::int32_t count,
                            std::int32_t start, std::int32_t badTable) {
  if (table == nullptr || planes.count < 4) return badTable;
  return CalibratePlanes(*table, planes, 4, count, start);
}

std::int32_t CalibrateLine5(const CalibrationTable* table, const InkPlanes& planes, std::int32_t count,
                            std::int32_t start) {
  if (table == nullptr || !table->hasWhite || planes.count < 5) return kCalibrationBadLine5;
  return CalibratePlanes(*table, planes, 5, count, start);
}

}  // namespace engine
