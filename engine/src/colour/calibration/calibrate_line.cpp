// Calibration of a row's planes: each value through its plane's curve.
//
// Preconditions: every plane holds positions start .. start + count - 1.
// Values above 4080 (only a damaged table can produce them) take the last
// curve entry instead of reading past the curve.
#include <algorithm>

#include "calibration_table.h"

namespace engine {
namespace {

// A table look-up per sample: vector gathers were no faster than these
// plain loads on the processors we measured, so the loop stays scalar,
// unrolled so that the look-ups of several samples overlap.
void CalibratePlane(const CalibrationCurve& curve, std::uint16_t* plane, std::int32_t count) {
#pragma GCC unroll 8
  for (std::int32_t i = 0; i < count; ++i)
    plane[i] = curve[std::min<std::uint32_t>(plane[i], kCurveTop)];
}

[[nodiscard]] std::int32_t CalibratePlanes(const CalibrationTable& table, const InkPlanes& planes, int planeCount,
                                           std::int32_t count, std::int32_t start) {
  for (int p = 0; p < planeCount; ++p)
    CalibratePlane(table.curve[static_cast<std::size_t>(p)], planes.plane[static_cast<std::size_t>(p)] + start,
                   count);
  return 0;
}

}  // namespace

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
