// The colour stage: building it from the settings and its row order.
#include "color_stage.h"

#include "engine_codes/custom_codes.h"

namespace engine {
namespace {

// Comparing start with rowWidth - width keeps the sum start + width from overflowing. For a row of
// 100 samples and a width of 10, start 90 passes and 91 fails; a width above the row length makes
// the difference negative, which no start >= 0 can meet.
bool RowFits(const PlaneRow& row, bool white, std::int32_t width, std::int32_t start) {
  return row.wide() && row.planeCount() >= (white ? 5 : 4) && width >= 0 && start >= 0 &&
         start <= row.rowWidth() - width;
}

ColorRow MakeRow(const std::uint8_t* rgb, std::int32_t width, PlaneRow& row, bool white, std::int32_t start,
                 std::int32_t pageRow) {
  return {rgb, width, InkPlanesOf(row, white), start, row.rowWidth(), pageRow};
}

// An empty slot counts as success, so the row orders below can call each part without asking
// whether it was attached.
[[nodiscard]] std::int32_t Run(const ColorRowStep& step, const ColorRow& row) { return step ? step(row) : 0; }

}  // namespace

// The flags are set first because the Attach functions read them from the stage, as
// AttachTransparency does with whiteOn. On a failure the half-built stage is released with
// everything attached so far, and the caller gets only the code.
std::unique_ptr<ColorStage> CreateColorStage(const ImgProcessSettings& s, const JobLayers& layers, std::int32_t width,
                                             std::int32_t start, std::int32_t* error) {
  auto stage = std::make_unique<ColorStage>();
  stage->whiteOn = layers.white;
  if (stage->whiteOn) {
    stage->whiteInkMode = s.white.whiteInkMode;
    stage->keyWhiteCurves = s.keyColorOn != 0;
  }
  stage->whiteOnlyGrey = layers.whiteOnly;
  stage->width = width;
  stage->start = start;
  // A negative width would turn into a huge size_t, so it gives an empty buffer instead.
  stage->lineBuffer.resize(static_cast<std::size_t>(width > 0 ? width : 0) * 3);

  auto fail = [&](std::int32_t code) {
    *error = code;
    return nullptr;
  };
  std::int32_t code = 0;
  std::optional<CalibrationWhite> white;
  // Without white the optional stays empty, which is how CreateCalibrationTable learns that there
  // is no white to calibrate.
  if (stage->whiteOn) white = CalibrationWhite{s.white.whiteAmount, s.white.whiteCurveLevel, s.white.whiteInkMode == 1};
  stage->calibration = CreateCalibrationTable(s.calibrationPath, white, &code);
  if (!stage->calibration) return fail(code);
  stage->inkLimiter = CreateInkLimiter(s.inkLimitPercent, true, s.blackFactor, &code);
  if (!stage->inkLimiter) return fail(code);
  // Attached before the return for white off, since both row orders run transparency.
  if (s.sideFileMode == 2)
    if ((code = AttachTransparency(*stage, s)) < 0) return fail(code);
  if (!stage->whiteOn) {
    *error = 0;
    return stage;
  }
  if ((code = AttachKeyColorRule(*stage, s)) < 0) return fail(code);
  if (s.layerMaskPath[0] != '\0')
    if ((code = AttachLayerMask(*stage, s)) < 0) return fail(code);
  if (layers.highlight)
    if ((code = AttachWhiteAdjust(*stage, s)) < 0) return fail(code);
  *error = 0;
  return stage;
}

std::unique_ptr<ColorStage> CreateWorkerColorStage(const ColorStage& model, const ImgProcessSettings& s,
                                                   std::int32_t* error) {
  *error = 0;
  // A copied transparency or layerMask slot would hold the same reader as the model, and two
  // workers would then advance it together.
  if (model.transparency || model.layerMask || !model.calibration || !model.inkLimiter) {
    *error = kColourStageBadRow;
    return nullptr;
  }
  auto stage = std::make_unique<ColorStage>();
  stage->whiteOn = model.whiteOn;
  stage->whiteInkMode = model.whiteInkMode;
  stage->keyWhiteCurves = model.keyWhiteCurves;
  stage->whiteOnlyGrey = model.whiteOnlyGrey;
  stage->width = model.width;
  stage->start = model.start;
  stage->lineBuffer.resize(model.lineBuffer.size());
  stage->calibration = model.calibration;
  // Unlike the calibration, the limiter is copied, so no two stages work on the same object.
  stage->inkLimiter = std::make_unique<InkLimiter>(*model.inkLimiter);
  stage->whiteAdjust = model.whiteAdjust;  // the copy shares the table
  stage->whiteAdjustTable = model.whiteAdjustTable;
  // The key rule is rebuilt from the settings instead of copied, because it keeps the row handed
  // over by SetKeyColorLine. The settings must therefore be those the model was built from.
  if (model.keyColorLine)
    if (const std::int32_t code = AttachKeyColorRule(*stage, s); code < 0) {
      *error = code;
      return nullptr;
    }
  return stage;
}

std::int32_t SetKeyColorLine(ColorStage* stage, const std::uint8_t* rgb) {
  if (stage == nullptr) return kColourStageBadKeyLine;
  return stage->keyColorLine && rgb != nullptr ? stage->keyColorLine(rgb) : 0;
}

std::int32_t ConvertLineWhite(ColorStage* stage, const std::uint8_t* rgb, std::int32_t width, PlaneRow& row,
                              std::int32_t start, std::int32_t pageRow) {
  if (stage == nullptr || !RowFits(row, true, width, start)) return kColourStageBadRow;
  const ColorRow r = MakeRow(rgb, width, row, true, start, pageRow);
  // The mask step gets no page row number and its reader goes row by row, so a row without pixels
  // must still pass through it or later rows would meet the wrong mask line.
  if (rgb == nullptr) return Run(stage->layerMask, r);

  // Runs before calibration, so the rule works on the planes as the look-up left them.
  std::int32_t code = Run(stage->keyColor, r);
  if (code < 0) return code;
  // The key rule has already put W through the white curve here; CalibrateLine5 would apply the
  // curve a second time.
  if (stage->keyWhiteCurves) {
    code = CalibrateLine4(stage->calibration.get(), r.planes, width, start);
  } else {
    code = CalibrateLine5(stage->calibration.get(), r.planes, width, start);
    if (code >= 0 && stage->whiteInkMode == 2) code = Run(stage->pureWhiteReset, r);
  }
  if (code < 0) return code;
  if ((code = Run(stage->transparency, r)) < 0) return code;
  if ((code = Run(stage->whiteAdjust, r)) < 0) return code;
  // Transparency is also handed the full row length, so the limit takes rowLength, not width, and
  // covers samples outside the pixels too.
  if ((code = LimitInkLine(stage->inkLimiter.get(), r.planes, r.rowLength)) < 0) return code;
  return Run(stage->layerMask, r);
}

std::int32_t ConvertLineInk(ColorStage* stage, const std::uint8_t* rgb, std::int32_t width, PlaneRow& row,
                            std::int32_t start, std::int32_t pageRow) {
  if (stage == nullptr || !RowFits(row, false, width, start)) return kColourStageBadRow;
  // This order has no layer mask, so nothing is left to do; the planes are not touched and stay as
  // ApplyInkFront cleared them.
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
  // Cleared before the refusal below, so a refused row holds no ink from earlier use.
  row.clearPlanes();
  if (rgb == nullptr || width <= 0) return 0;
  // Which separation table these modes would use is not settled; they keep
  // refusing rows with pixels rather than guessing one.
  if (stage->whiteOn && stage->whiteInkMode == 2) return kLutBadRgbLine;
  return kSeparationBadLine;
}

}  // namespace engine
