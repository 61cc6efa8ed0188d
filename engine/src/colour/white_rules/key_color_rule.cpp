// The key-colour rule object: creation, the current row and the white curve.
#include "key_color_rule.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "color_stage.h"

namespace engine {

std::unique_ptr<KeyColorRule> CreateKeyColorRule(bool keyOn, std::uint32_t keyRgb, std::int32_t radius,
                                                 std::int32_t start, std::int32_t width, bool rowCopy,
                                                 std::int32_t whiteInkMode, std::int32_t& err) {
  std::unique_ptr<KeyColorRule> rule(new (std::nothrow) KeyColorRule);
  if (!rule) {
    err = kKeyColourNoMemory;
    return nullptr;
  }
  rule->keyOn = keyOn;
  rule->keyR = static_cast<std::uint8_t>(keyRgb & 0xFF);
  rule->keyG = static_cast<std::uint8_t>((keyRgb >> 8) & 0xFF);
  rule->keyB = static_cast<std::uint8_t>((keyRgb >> 16) & 0xFF);
  // Beyond a radius of 65536 every squared distance (at most 3 x 255^2)
  // takes fade entry 0 of both radii, so a larger setting is bounded there
  // and its squares cannot overflow.
  constexpr std::int32_t kRadiusBound = 65536;
  const std::int64_t r = std::clamp(radius, -kRadiusBound, kRadiusBound);
  const auto w = static_cast<std::int64_t>(std::trunc(3.0 * static_cast<double>(r) + 0.5));
  rule->inkRadiusSquared = r * r;
  rule->whiteRadiusSquared = w * w;
  rule->start = start < 0 ? 0 : start;
  rule->width = width < 0 ? 0 : width;
  rule->whiteInkMode = whiteInkMode;
  rule->rowCopy = rowCopy;
  if (rowCopy) {
    try {
      rule->ownRow.assign(static_cast<std::size_t>(rule->width) * 3, 0);
    } catch (const std::bad_alloc&) {
      err = kKeyColourNoRowMemory;
      return nullptr;
    }
  }
  err = 0;
  return rule;
}

std::int32_t SetKeyColorLine(KeyColorRule* rule, std::span<const std::uint8_t> rgbRow) {
  if (!rule) return kKeyColourBadLine;
  if (rgbRow.empty()) {
    rule->row = nullptr;
    return 0;
  }
  const std::size_t bytes = static_cast<std::size_t>(rule->width) * 3;
  if (rgbRow.size() < bytes) return kKeyColourBadLine;
  if (rule->rowCopy) {
    std::copy_n(rgbRow.begin(), bytes, rule->ownRow.begin());
    rule->row = rule->ownRow.data();
  } else {
    rule->row = rgbRow.data();
  }
  return 0;
}

std::int32_t SetKeyWhiteCurve(KeyColorRule* rule, std::span<const std::uint16_t> whiteCurve) {
  if (!rule) return kKeyColourBadWhiteCurve;
  rule->whiteCurve = whiteCurve;
  return 0;
}

std::int32_t FreeKeyColorRule(std::unique_ptr<KeyColorRule> rule) { return rule ? 0 : kKeyColourBadFree; }

}  // namespace engine

namespace engine {

std::int32_t AttachKeyColorRule(ColorStage& stage, const ImgProcessSettings& settings) {
  std::int32_t code = 0;
  std::shared_ptr<KeyColorRule> rule =
      CreateKeyColorRule(settings.keyColorOn != 0, settings.keyColorRgb, settings.keyColorRadius, stage.start,
                         stage.width, stage.whiteOnlyGrey, stage.whiteInkMode, code);
  if (!rule) return code;
  if (stage.keyWhiteCurves)
    if (const CalibrationCurve* curve = GetWhiteCurve(stage.calibration.get())) SetKeyWhiteCurve(rule.get(), *curve);
  const std::size_t rowBytes = static_cast<std::size_t>(rule->width) * 3;
  stage.keyColorLine = [rule, rowBytes](const std::uint8_t* rgb) {
    return SetKeyColorLine(rule.get(), std::span(rgb, rowBytes));
  };
  stage.keyColor = [rule](const ColorRow& row) { return ApplyKeyColorRule(rule.get(), row.planes, row.rowLength); };
  stage.pureWhiteReset = [rule](const ColorRow& row) { return ClearPureWhite(rule.get(), row.planes, row.rowLength); };
  return 0;
}

}  // namespace engine
