// Calibration: ink values 0..4080 through per-ink curves into 16-bit ink
// amounts (65280 = full ink), and the mixed white curve of a session.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "calibration_kernels.h"
#include "engine_codes/colour_codes.h"
#include "ink_planes.h"

namespace engine {

inline constexpr int kCurveTop = 4080;  // the last index of an expanded curve
inline constexpr std::uint16_t kHalfInk = 32640;
inline constexpr std::uint16_t kFullInk = 65280;

using CalibrationCurve = std::array<std::uint16_t, kCurveTop + 1>;

struct CalibrationTable {
  // Indexed by plane: K, Y, C, M, then the white curve (type-10 files only).
  std::array<CalibrationCurve, 5> curve{};
  bool hasWhite = false;
  // The knots of each curve that is their linear expansion (FindTableKnots),
  // for the vector kernel; a curve without them is looked up entry by entry.
  std::array<std::optional<CurveKnots>, 5> knots{};
};

// Finds every curve's knots; run once the curves are final, as
// CreateCalibrationTable does (a curve changed afterwards would be
// calibrated through its old knots).
void FindTableKnots(CalibrationTable& table);

// The white curve of a type-10 file; without it the file is of type 6.
struct CalibrationWhite {
  std::int32_t amount = 0;      // whiteAmount: 200, 300, 400
  std::int32_t curveLevel = 0;  // whiteCurveLevel: 0..40
  bool belowHalfInk = false;    // whiteInkMode 1: white is not raised to half ink
};

// Reads a type-10 file (with `white`) or a type-6 file. nullptr with
// kCalibrationNotOpened, kCalibrationBadHeader or kCalibrationShortCurve.
std::unique_ptr<CalibrationTable> CreateCalibrationTable(std::string_view path,
                                                         const std::optional<CalibrationWhite>& white,
                                                         std::int32_t* error);

// K, Y, C, M of pixels start .. start + count - 1 through their curves.
// badTable is the caller's code for no table (kCalibrationBadLine4 or
// kCalibrationBadStageLine). A value above 4080 takes the curve's last entry.
[[nodiscard]] std::int32_t CalibrateLine4(const CalibrationTable* table, const InkPlanes& planes, std::int32_t count,
                                          std::int32_t start, std::int32_t badTable = kCalibrationBadStageLine);
// The same with W through the white curve: kCalibrationBadLine5 for no table or
// no white.
[[nodiscard]] std::int32_t CalibrateLine5(const CalibrationTable* table, const InkPlanes& planes, std::int32_t count,
                                          std::int32_t start);
// The white curve, or none.
const CalibrationCurve* GetWhiteCurve(const CalibrationTable* table);

// Curve building steps, shared with the white adjustments.
// 256 values to 4081 entries: entry 16j + i = (i v[j+1] + (16 - i) v[j]) / 16.
void ExpandCurve16(const std::array<std::uint16_t, 256>& v, CalibrationCurve& out);
// The white curve for `level` from the five file curves of levels 0..40.
std::array<std::uint16_t, 256> MixWhiteCurves(const std::array<std::array<std::uint16_t, 256>, 5>& curves,
                                              std::int32_t level);

}  // namespace engine
