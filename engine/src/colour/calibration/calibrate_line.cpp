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

CurveKnots MakeCurveKnots(const std::uint16_t* values, const CurveSteps& steps) {
  CurveKnots knots{};
  for (int j = 0; j < kCurveKnots; ++j) {
    const std::uint16_t knot = values[j];
    const std::uint16_t next = j + 1 < kCurveKnots ? values[j + 1] : 0;
    knots.low[j] = static_cast<std::uint8_t>(knot);
    knots.high[j] = static_cast<std::uint8_t>(knot >> 8);
    knots.nextLow[j] = static_cast<std::uint8_t>(next);
    knots.nextHigh[j] = static_cast<std::uint8_t>(next >> 8);
  }
  knots.steps = steps;
  return knots;
}

std::uint16_t CurveEntry(const CurveKnots& knots, int at) {
  const int j = at >> 4, i = at & 15;
  const std::uint32_t knot = knots.low[j] | std::uint32_t{knots.high[j]} << 8;
  const std::uint32_t next = knots.nextLow[j] | std::uint32_t{knots.nextHigh[j]} << 8;
  const CurveSteps& steps = knots.steps;
  if (at >= steps.topFrom) return steps.top;
  std::uint32_t v = (static_cast<std::uint32_t>(i) * next + static_cast<std::uint32_t>(16 - i) * knot) >> 4;
  v = std::min<std::uint32_t>((v * steps.scale) >> steps.shift, 65535);
  v = std::max<std::uint32_t>(v, steps.floor);
  if (steps.ratio != 0) v = static_cast<std::uint32_t>(std::min<std::uint64_t>((v * steps.ratio) >> 32, 65535));
  return static_cast<std::uint16_t>(v);
}

std::optional<CurveKnots> CheckCurveKnots(const CurveKnots& knots, const std::uint16_t* curve) {
  for (int at = 0; at <= kCurveTop; ++at)
    if (CurveEntry(knots, at) != curve[at]) return std::nullopt;
  return knots;
}

std::optional<CurveKnots> FindCurveKnots(const std::uint16_t* curve) {
  std::uint16_t values[kCurveKnots];
  for (int j = 0; j < kCurveKnots; ++j) values[j] = curve[16 * j];
  return CheckCurveKnots(MakeCurveKnots(values), curve);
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
