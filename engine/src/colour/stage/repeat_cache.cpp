// Rows converted from their distinct pixels, and the last such row kept.
#include "repeat_cache.h"

#include <cstring>
#include <span>
#include <vector>

#include "calibration_table.h"
#include "ink_limiter.h"
#include "ink_planes.h"
#include "key_color_rule.h"
#include "pixel_runs.h"
#include "pure_white_kernels.h"
#include "white_adjust_table.h"

namespace engine {

struct RepeatCache {
  PixelRuns runs;
  std::vector<std::uint16_t> heads;  // the runs' values, plane after plane
  // The last row converted here: its pixels, its values (plane after plane,
  // each of the width and the spread's slack) and what it depended on.
  std::vector<std::uint8_t> rgb;
  std::vector<std::uint16_t> planes;
  bool valid = false;
  const ColorLut* lut = nullptr;
  bool keyRow = false;
};

namespace {

// Whether every part the row order runs on this row works on each pixel's
// RGB alone, from the stage's own pixels and plane positions.
bool PixelWise(const ColorStage& stage, bool white, const std::uint8_t* rgb, std::int32_t width, std::int32_t start) {
  if (width <= 0 || width != stage.width || start != stage.start || stage.whiteOn != white) return false;
  if (stage.transparency || stage.whiteOnlyGrey || !stage.calibration || !stage.inkLimiter) return false;
  if (!white) return true;
  if (stage.keyColor || stage.pureWhiteReset) {
    // The rule works on the row it was handed: the converted pixels or none.
    if (!stage.keyRule) return false;
    const KeyColorRule& rule = *stage.keyRule;
    if (rule.start != start || rule.width != width || (rule.row != nullptr && rule.row != rgb)) return false;
  }
  if (stage.whiteAdjust) {
    const WhiteAdjustTable* table = stage.whiteAdjustTable.get();
    if (!table || table->start != start || table->width != width) return false;
  }
  return true;
}

// The ink front's look-up and the stage's row order (ConvertLineWhite,
// ConvertLineInk) on a line of `count` pixels at positions 0 .. count - 1.
// 0 or the first negative code.
std::int32_t ConvertPixels(const ColorLut& lut, bool white, const ColorStage& stage, const std::uint8_t* rgb,
                           const InkPlanes& planes, std::int32_t count, bool keyRow) {
  std::int32_t code = ApplyInkLutLine(&lut, rgb, std::span(planes.plane.data(), static_cast<std::size_t>(planes.count)),
                                      count, 0, WhiteOnlyInks::kCleared);
  if (code < 0) return code;
  if (!white) {
    if ((code = CalibrateLine4(stage.calibration.get(), planes, count, 0)) < 0) return code;
    return LimitInkLine(stage.inkLimiter.get(), planes, count);
  }
  if (stage.keyColor && keyRow) ApplyKeyColorPixels(*stage.keyRule, rgb, planes, 0, count);
  if (stage.keyWhiteCurves) {
    code = CalibrateLine4(stage.calibration.get(), planes, count, 0);
  } else {
    code = CalibrateLine5(stage.calibration.get(), planes, count, 0);
    if (code >= 0 && stage.whiteInkMode == 2 && stage.pureWhiteReset && keyRow)
      PureWhiteVector(rgb, planes.plane[kPlaneW], count, false);
  }
  if (code < 0) return code;
  if (stage.whiteAdjust) AdjustWhitePixels(*stage.whiteAdjustTable, rgb, planes.plane[kPlaneW], count);
  return LimitInkLine(stage.inkLimiter.get(), planes, count);
}

}  // namespace

bool ConvertRepeatedRow(const ColorLut& lut, bool white, ColorStage& stage, const std::uint8_t* rgb,
                        std::int32_t width, PlaneRow& row, std::int32_t start, std::int32_t pageRow,
                        std::int32_t* code) {
  if (!PixelWise(stage, white, rgb, width, start)) {
    if (stage.repeats) stage.repeats->valid = false;
    return false;
  }
  if (!stage.repeats) stage.repeats = std::make_shared<RepeatCache>();
  RepeatCache& cache = *stage.repeats;
  const int planeCount = white ? 5 : 4;
  const bool keyRow = white && stage.keyRule && stage.keyRule->row != nullptr;
  const auto bytes = static_cast<std::size_t>(width) * 3;
  const auto lineLength = static_cast<std::size_t>(width) + kRunSpreadSlack;
  const bool repeat = cache.valid && cache.lut == &lut && cache.keyRow == keyRow && cache.rgb.size() == bytes &&
                      std::memcmp(cache.rgb.data(), rgb, bytes) == 0;
  if (!repeat) {
    cache.valid = false;
    const std::int32_t maxRuns = stage.repeatsEvenIfFew ? width : width / 2;
    if (!FindPixelRuns(rgb, width, maxRuns, cache.runs)) return false;
    const auto runs = static_cast<std::size_t>(cache.runs.count);
    if (cache.heads.size() < runs * planeCount) cache.heads.resize(runs * planeCount);
    InkPlanes heads;
    heads.count = planeCount;
    for (int p = 0; p < planeCount; ++p) heads.plane[static_cast<std::size_t>(p)] = cache.heads.data() + p * runs;
    // A part's failure is left to the plain way, which reports it.
    if (ConvertPixels(lut, white, stage, cache.runs.heads.data(), heads, cache.runs.count, keyRow) < 0) return false;
    cache.planes.resize(lineLength * planeCount);
    for (int p = 0; p < planeCount; ++p)
      SpreadRuns(cache.runs, heads.plane[static_cast<std::size_t>(p)], cache.planes.data() + p * lineLength);
    cache.rgb.assign(rgb, rgb + bytes);
    cache.valid = true;
    cache.lut = &lut;
    cache.keyRow = keyRow;
  }
  row.clearAround(start, width, planeCount);
  for (int p = 0; p < planeCount; ++p)
    std::memcpy(row.widePlane(p) + start, cache.planes.data() + p * lineLength, static_cast<std::size_t>(width) * 2);
  *code = 0;
  if (white && stage.layerMask)
    *code = stage.layerMask(ColorRow{rgb, width, InkPlanesOf(row, true), start, row.rowWidth(), pageRow});
  return true;
}

}  // namespace engine
