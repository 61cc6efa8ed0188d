// The simple ink model behind the default colour data set.
//
// RGB (each 0..1) to ink amounts (each 0..1, written as 0..4080):
//   complements     c = 1 - R, m = 1 - G, y = 1 - B; grey component g = min(c, m, y)
//   black (GCR)     K = g^2: none in light colours, all of it at black
//   colour inks     C = c - K, M = m - K, Y = y - K (the grey that black
//                   took over is removed from the colours)
//   without black   K = 0, C = c, M = m, Y = y (the WCMY tables)
//   white           W = min(1, 2 v) with v = max(R, G, B): a full under-base
//                   under light and saturated colours (v >= 1/2), falling off
//                   linearly to none at black
// Curves: calibration is identity-like (a mild dot-gain correction, power
// 1.1 for C, M, Y and 1.05 for K); white curves rise faster at higher levels
// (powers 1.6, 1.3, 1.0, 0.8, 0.6 for levels 0..40); grey balance uses
// C = 0.9 t, M = Y = 0.8 t, K = t^2 of the grey amount t, scaled by the ink
// volume; contrast (Improve) curves are S-curves x - s sin(2 pi x) / 2 pi with
// s = 0.35 level / 40; saturation (Chroma) curves are powers 1 / (1 + level /
// 80) of the chroma ratio; the ink limit is 180 % (200 % when printing
// twice) with black kept (factor 1.0).
#pragma once

#include <array>
#include <cstdint>

namespace datafiles {

// Calibration powers (dot-gain correction) of the colour inks and of black,
// and the ink limit in percent of one full ink (once and twice printed).
inline constexpr double kColorCalibrationPower = 1.1;
inline constexpr double kBlackCalibrationPower = 1.05;
inline constexpr int kInkLimitPercent = 180;
inline constexpr int kDoublePrintInkLimitPercent = 200;

struct Inks {
  double k, y, c, m, w;
};

// Ink amounts of an RGB colour (each channel 0..1); withBlack selects GCR.
Inks InkOf(double r, double g, double b, bool withBlack);

// 256-entry curves (index = 8-bit input).
using Curve = std::array<std::uint16_t, 256>;
Curve CalibrationCurve(double power, double scale);  // 0..65280
Curve GrayCurve(double factor, bool black, double volume);  // 0..4080
Curve ImproveCurve(int level);                       // 0..1020
Curve ChromaCurve(int level);                        // 0..1020, quarter units

}  // namespace datafiles
