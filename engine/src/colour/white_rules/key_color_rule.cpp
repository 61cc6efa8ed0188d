// The key-colour rule object: creation, the current row and the white curve.
#include "key_color_rule.h"

#include <algorithm>
#include <cmath>

#include "color_stage.h"

namespace engine {

// Turns the key-colour settings into one rule object and ties it to the colour stage. The stage's
// three callbacks and its keyRule pointer share that object, so the row set through keyColorLine
// is the one keyColor and pureWhiteReset then work from. A row therefore has to be set before
// either can change a plane, and the stage's calibration has to be in place before attaching, as
// its white curve is fetched then.
std::unique_ptr<KeyColorRule> CreateKeyColorRule(const KeyColorOptions& options) {
  auto rule = std::make_unique<KeyColorRule>();
  rule->keyOn = options.keyOn;
  rule->keyR = static_cast<std::uint8_t>(options.keyRgb & 0xFF);
  rule->keyG = static_cast<std::uint8_t>((options.keyRgb >> 8) & 0xFF);
  rule->keyB = static_cast<std::uint8_t>((options.keyRgb >> 16) & 0xFF);
  // Beyond a radius of 65536 every squared distance (at most 3 x 255^2)
  // takes fade entry 0 of both radii, so a larger setting is bounded there
  // and its squares cannot overflow.
  constexpr std::int32_t kRadiusBound = 65536;
  const std::int64_t r = std::clamp(options.radius, -kRadiusBound, kRadiusBound);
  // For r = 10 this gives 30 and a square of 900; for r = -10, -29.5 truncates to -29 and the
  // square is 841, while the ink square is 100 for both.
  const auto w = static_cast<std::int64_t>(std::trunc(3.0 * static_cast<double>(r) + 0.5));
  rule->inkRadiusSquared = r * r;
  rule->whiteRadiusSquared = w * w;
  rule->start = std::max(options.start, 0);
  rule->width = std::max(options.width, 0);
  rule->whiteInkMode = options.whiteInkMode;
  rule->rowCopy = options.rowCopy;
  if (rule->rowCopy) rule->ownRow.assign(static_cast<std::size_t>(rule->width) * 3, 0);
  return rule;
}

std::int32_t SetKeyColorLine(KeyColorRule* rule, std::span<const std::uint8_t> rgbRow) {
  if (!rule) return kKeyColourBadLine;
  if (rgbRow.empty()) {
    rule->row = nullptr;
    return 0;
  }
  const std::size_t bytes = static_cast<std::size_t>(rule->width) * 3;
  // Checked before the rule changes, so a row that is too short leaves the previous one current.
  if (rgbRow.size() < bytes) return kKeyColourBadLine;
  if (rule->rowCopy) {
    std::copy_n(rgbRow.begin(), bytes, rule->ownRow.begin());
    rule->row = rule->ownRow.data();
  } else {
    // Only the pointer is kept: the caller's pixels must stay alive and unchanged until the rule
    // has been applied.
    rule->row = rgbRow.data();
  }
  return 0;
}

void SetKeyWhiteCurve(KeyColorRule& rule, std::span<const std::uint16_t> whiteCurve) { rule.whiteCurve = whiteCurve; }

}  // namespace engine

namespace engine {

std::int32_t AttachKeyColorRule(ColorStage& stage, const ImgProcessSettings& settings) {
  std::shared_ptr<KeyColorRule> rule = CreateKeyColorRule({.keyOn = settings.keyColorOn != 0,
                                                           .keyRgb = settings.keyColorRgb,
                                                           .radius = settings.keyColorRadius,
                                                           .start = stage.start,
                                                           .width = stage.width,
                                                           .rowCopy = stage.whiteOnlyGrey,
                                                           .whiteInkMode = stage.whiteInkMode});
  // The rule keeps a view of the curve, so the calibration must outlive its use; with no curve,
  // FadeWhite starts from W's own value.
  if (stage.keyWhiteCurves)
    if (const CalibrationCurve* curve = GetWhiteCurve(stage.calibration.get())) SetKeyWhiteCurve(*rule, *curve);
  const std::size_t rowBytes = static_cast<std::size_t>(rule->width) * 3;
  stage.keyColorLine = [rule, rowBytes](const std::uint8_t* rgb) {
    return SetKeyColorLine(rule.get(), std::span(rgb, rowBytes));
  };
  stage.keyColor = [rule](const ColorRow& row) { return ApplyKeyColorRule(rule.get(), row.planes, row.rowLength); };
  stage.pureWhiteReset = [rule](const ColorRow& row) { return ClearPureWhite(rule.get(), row.planes, row.rowLength); };
  stage.keyRule = rule;
  return 0;
}

}  // namespace engine
