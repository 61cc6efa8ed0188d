// The colour stage: building it from the settings and its row order.
#include "color_stage.h"
#include "engine_codes/custom_codes.h"

#include <new>

namespace engine {
namespace {

bool RowFits(const PlaneRow& row, bool white, std::int32_t width, std::int32_t start) {
  return row.wide() && row.planeCount() >= (white ? 5 : 4) && width >= 0 && start >= 0 &&
         start <= row.rowWidth() - width;
}

ColorRow MakeRow(const std::uint8_t* rgb, std::int32_t width, PlaneRow& row, bool white, std::int32_t start,
                 std::int32_t pageRow) {
  return {rgb, width, InkPlanesOf(row, white), start, row.rowWidth(), pageRow};
}

std::int32_t Run(const ColorRowStep& step, const ColorRow& row) { return step ? step(row) : 0; }

}  // namespace

std::unique_ptr<ColorStage> CreateColorStage(const ImgProcessSettings& s, std::int32_t width, bool whiteOnlyGrey,
                                             std::int32_t start, std::int32_t* error) {
  std::unique_ptr<ColorStage> stage(new (std::nothrow) ColorStage);
  if (!stage) {
    *error = kColourStageNoMemory;
    return nullptr;
  }
  stage->whiteOn = s.white.whiteOn != 0;
  if (stage->whiteOn) {
    stage->whiteInkMode = s.white.whiteInkMode;
    stage->keyWhiteCurves = s.keyColorOn != 0;
  }
  stage->whiteOnlyGrey = whiteOnlyGrey;
  stage->width = width;
  stage->start = start;
  try {
    stage->lineBuffer.resize(static_cast<std::size_t>(width > 0 ? width : 0) * 3);
  } catch (const std::bad_alloc&) {
    *error = kColourStageNoLineMemory;
    return nullptr;
  }

  auto fail = [&](std::int32_t code) {
    *error = code;
    return nullptr;
  };
  std::int32_t code = 0;
  stage->calibration = CreateCalibrationTable(s.calibrationPath, stage->whiteOn, s.white.whiteAmount,
                                              s.white.whiteCurveLevel, s.white.whiteInkMode == 1, &code);
  if (!stage->calibration) return fail(code);
  stage->inkLimiter = CreateInkLimiter(s.inkLimitPercent, true, s.blackFactor, &code);
  if (!stage->inkLimiter) return fail(code);
  if (s.sideFileMode == 2)
    if ((code = AttachTransparency(*stage, s)) < 0) return fail(code);
  if (!stage->whiteOn) {
    *error = 0;
    return stage;
  }
  if ((code = AttachKeyColorRule(*stage, s)) < 0) return fail(code);
  if (s.layerMaskPath[0] != '\0')
    if ((code = AttachLayerMask(*stage, s)) < 0) return fail(code);
  if (s.white.highlightLevel != 0)
    if ((code = AttachWhiteAdjust(*stage, s)) < 0) return fail(code);
  *error = 0;
  return stage;
}

std::int32_t FreeColorStage(std::unique_ptr<ColorStage> stage) {
  if (!stage) return kColourStageBadFree;
  const std::int32_t limiter = FreeInkLimiter(std::move(stage->inkLimiter));
  const std::int32_t calibration = FreeCalibrationTable(std::move(stage->calibration));
  stage.reset();
  if (limiter < 0) return limiter;
  return calibration < 0 ? calibration : 0;
}

std::int32_t SetKeyColorLine(ColorStage* stage, const std::uint8_t* rgb) {
  if (stage == nullptr) return kColourStageBadKeyLine;
  return stage->keyColorLine && rgb != nullptr ? stage->keyColorLine(rgb) : 0;
}

std::int32_t ConvertLineWhite(ColorStage* stage, const std::uint8_t* rgb, std::int32_t width, PlaneRow& row,
                              std::int32_t start, std::int32_t pageRow) {
  if (stage == nullptr || !RowFits(row, true, width, start)) return kColourStageBadRow;
  const ColorRow r = MakeRow(rgb, width, row, true, start, pageRow);
  if (rgb == nullptr) return Run(stage->layerMask, r);

  std::int32_t code = Run(stage->keyColor, r);
  if (code < 0) return code;
  if (stage->keyWhiteCurves) {
    code = CalibrateLine4(stage->calibration.get(), r.planes, width, start);
  } else {
    code = CalibrateLine5(stage->calibration.get(), r.planes, width, start);
    if (code >= 0 && stage->whiteInkMode == 2) code = Run(stage->pureWhiteReset, r);
  }
  if (code < 0) return code;
  if ((code = Run(stage->transparency, r)) < 0) return code;
  if ((code = Run(stage->whiteAdjust, r)) < 0) return code;
  if ((code = LimitInkLine(stage->inkLimiter.get(), r.planes, r.rowLength)) < 0) return code;
  return Run(stage->layerMask, r);
}

std::int32_t ConvertLineInk(ColorStage* stage, const std::uint8_t* rgb, std::int32_t width, PlaneRow& row,
                            std::int32_t start, std::int32_t pageRow) {
  if (stage == nullptr || !RowFits(row, false, width, start)) return kColourStageBadRow;
  if (rgb == nullptr) return 0;
  const ColorRow r = MakeRow(rgb, width, row, false, start, pageRow);
  std::int32_t code = CalibrateLine4(stage->calibration.get(), r.planes, width, start);
  if (code < 0) return code;
  if ((code = Run(stage->transparency, r)) < 0) return code;
  return LimitInkLine(stage->inkLimiter.get(), r.planes, r.rowLength);
}

std::int32_t ConvertLineDirect(ColorStage* stage, const std::uint8_t* rgb, std::int32_t width, PlaneRow& row,
                               std::int32_t start, std::int32_t /*pageRow*/) {
  if (stage == nullptr) return kColourStageBadDirect;
  if (!RowFits(row, false, width, start)) return kColourStageBadDirect;
  row.clearPlanes();
  if (rgb == nullptr || width <= 0) return 0;
  // Which separation table these modes would use is not settled; they keep
  // refusing rows with pixels rather than guessing one.
  if (stage->whiteOn && stage->whiteInkMode == 2) return kLutBadRgbLine;
  return kSeparationBadLine;
}

}  // namespace engine
