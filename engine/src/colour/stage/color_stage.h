// The colour stage: everything a row goes through after the look-up table
// (calibration, key colour and pure white, transparency, white adjustment,
// ink limit, layer mask), built once per session from the settings.
//
// Row order with white on (ConvertLineWhite), each absent part skipped:
//   1. key-colour rule                  (keyColor slot)
//   2. calibration of K, Y, C, M, and of W unless the key rule mapped it;
//      then, in whiteInkMode 2 without the key's white mapping, the
//      pure-white reset                 (pureWhiteReset slot)
//   3. transparency                     (transparency slot)
//   4. white adjustment of W            (whiteAdjust slot)
//   5. ink limit of K, Y, C, M over the row's full length
//   6. layer mask                       (layerMask slot)
// With white off (ConvertLineInk): calibration of K, Y, C, M, transparency,
// ink limit.
//
// The slots are filled by the Attach functions of the parts' own files when
// the settings ask for the part.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "calibration_table.h"
#include "engine_codes/colour_codes.h"
#include "ink_limiter.h"
#include "ink_planes.h"
#include "job_layers.h"
#include "k315imgprcs2.h"
#include "plane_buffer.h"

namespace engine {

struct KeyColorRule;
struct WhiteAdjustTable;
struct RepeatCache;

// What a row part sees of the current row.
struct ColorRow {
  const std::uint8_t* rgb;  // the row's pixels, 3 bytes each; nullptr for a row without pixels
  std::int32_t width;       // pixels of the page in the row
  InkPlanes planes;         // K, Y, C, M (and W)
  std::int32_t start;       // plane position of the first pixel
  std::int32_t rowLength;   // full length of the plane rows
  std::int32_t pageRow;     // page row number
};
// One part's work on a row: 0 or the part's negative code.
using ColorRowStep = std::function<std::int32_t(const ColorRow&)>;

struct ColorStage {
  // Flags from the settings.
  bool whiteOn = false;
  std::int32_t whiteInkMode = 0;
  bool keyWhiteCurves = false;  // white on and keyColorOn: the key rule maps W through the white curve
  bool whiteOnlyGrey = false;   // White Only: the pipeline greys the row after SetKeyColorLine
  std::int32_t width = 0;
  std::int32_t start = 0;
  std::vector<std::uint16_t> lineBuffer;  // width x 3 values, for the direct path

  // Always built. The calibration is shared with the stages of other
  // workers (CreateWorkerColorStage) and only read once built.
  std::shared_ptr<CalibrationTable> calibration;
  std::unique_ptr<InkLimiter> inkLimiter;

  // Parts built by their own files; empty when absent.
  std::function<std::int32_t(const std::uint8_t* rgb)> keyColorLine;  // takes each row before grey conversion
  ColorRowStep keyColor;
  ColorRowStep pureWhiteReset;
  ColorRowStep transparency;
  ColorRowStep whiteAdjust;
  ColorRowStep layerMask;

  // What the slots above work with, for the ink front's conversion of a
  // row's distinct pixels (repeat_cache.h): set with keyColor and
  // pureWhiteReset, and with whiteAdjust.
  std::shared_ptr<KeyColorRule> keyRule;
  std::shared_ptr<const WhiteAdjustTable> whiteAdjustTable;
  // That conversion's state, the last row converted: the stage's own.
  std::shared_ptr<RepeatCache> repeats;
  bool repeatsEvenIfFew = false;  // tests: convert from distinct pixels however few repeat
};

// Builds the stage for the job's layers from the settings' files and levels;
// rows hold `width` pixels from plane position `start`. With White Only the
// line pipeline turns rows into grey after SetKeyColorLine. nullptr with the
// calibration codes, kInkLimitBadParameter, or a part's code.
std::unique_ptr<ColorStage> CreateColorStage(const ImgProcessSettings& settings, const JobLayers& layers,
                                             std::int32_t width, std::int32_t start, std::int32_t* error);

// A stage for another worker thread converting rows of the same session:
// the tables of `stage` shared (calibration, white adjustment), its own row
// state (key-colour rule, line buffer). Not for a stage with side-file
// readers, which read row after row: nullptr with kColourStageBadRow.
std::unique_ptr<ColorStage> CreateWorkerColorStage(const ColorStage& stage, const ImgProcessSettings& settings,
                                                   std::int32_t* error);

// Hands the row's pixels (as drawn) to the key-colour rule.
// kColourStageBadKeyLine for no stage.
[[nodiscard]] std::int32_t SetKeyColorLine(ColorStage* stage, const std::uint8_t* rgb);

// The row order after the look-up table (called by ApplyInkFront). The plane
// row holds at least 5 (white on) or 4 wide planes and start + width <= its
// length. rgb may be nullptr for a row without pixels: its planes stay 0 and
// only the layer mask runs. 0, the first negative code, or kColourStageBadRow
// for no stage or a row of the wrong shape.
[[nodiscard]] std::int32_t ConvertLineWhite(ColorStage* stage, const std::uint8_t* rgb, std::int32_t width,
                                            PlaneRow& row, std::int32_t start, std::int32_t pageRow);
[[nodiscard]] std::int32_t ConvertLineInk(ColorStage* stage, const std::uint8_t* rgb, std::int32_t width, PlaneRow& row,
                                          std::int32_t start, std::int32_t pageRow);

// The row path of separation modes 5 and 6, which have no separation table: the
// planes are cleared; a row without pixels succeeds, a row with pixels fails
// with kSeparationBadLine (kLutBadRgbLine first with white on in whiteInkMode
// 2, which asks for a type-1 table). kColourStageBadDirect for no stage.
[[nodiscard]] std::int32_t ConvertLineDirect(ColorStage* stage, const std::uint8_t* rgb, std::int32_t width,
                                             PlaneRow& row, std::int32_t start, std::int32_t pageRow);

// --- Attach points of the parts built in their own files -------------------
// Each fills its slot(s) of the stage when the settings ask for the part and
// returns 0, or the part's negative code.

// sideFileMode 2: the transparency reader.
[[nodiscard]] std::int32_t AttachTransparency(ColorStage& stage, const ImgProcessSettings& settings);
// White on: the key-colour rule (keyColorLine, keyColor, pureWhiteReset).
[[nodiscard]] std::int32_t AttachKeyColorRule(ColorStage& stage, const ImgProcessSettings& settings);
// White on and a layerMaskPath: the layer-mask reader.
[[nodiscard]] std::int32_t AttachLayerMask(ColorStage& stage, const ImgProcessSettings& settings);
// The highlight layer: the white adjustment table.
[[nodiscard]] std::int32_t AttachWhiteAdjust(ColorStage& stage, const ImgProcessSettings& settings);

}  // namespace engine
