// The custom colour conversion: the engine's colour parts without a print
// job, one line of pixels at a time.
//
// A handle holds an RGB look-up table (with optional Improve and Chroma
// rebuilds), a separation into four inks, a calibration and an ink limit,
// each present only when the record asks for it. Scales: the table gives
// RGB on 0..1020 (bytes without a table are widened x 4); the separation
// gives inks on 0..4080 (mode 5: 0 or 65280); calibration (or x 16 without
// one) gives 16-bit ink amounts, 65280 being full ink. Codes: the custom
// conversion's (CustomConversionCode); the parts' own codes pass through.
#pragma once

#include <cstdint>
#include <memory>

#include "calibration_table.h"
#include "color_lut.h"
#include "engine_codes/custom_codes.h"
#include "ink_limiter.h"
#include "k315imgprcs2.h"
#include "separation_table.h"

namespace engine {

struct CustomImgPrcsHandle {
  std::unique_ptr<ColorLut> lut;
  std::unique_ptr<SeparationTable> separation;
  std::unique_ptr<CalibrationTable> calibration;
  std::unique_ptr<InkLimiter> inkLimiter;
  bool rawSeparation = false;  // separation mode 5: its values go out as they are
};

// The record's checks: 0, kCustomLutWithoutSeparation, kCustomBadImproveLevel
// or kCustomBadChromaLevel (a later failing check replaces an earlier one).
[[nodiscard]] std::int32_t ValidateCustomParam(const CustomImgPrcsParam& param);

// Builds the parts the record asks for; nullptr with the first code.
std::unique_ptr<CustomImgPrcsHandle> OpenCustomConversion(const CustomImgPrcsParam& param, std::int32_t* error);

// Converts `count` pixels (see VLCustomImgPrcs in k315imgprcs2.h). A
// missing handle writes nothing and gives 0.
[[nodiscard]] std::int32_t ConvertCustomLine(const CustomImgPrcsHandle* handle, std::int32_t count,
                                             const std::uint8_t* data, std::int16_t* out);

}  // namespace engine
