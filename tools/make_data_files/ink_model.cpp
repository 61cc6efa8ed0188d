// The ink model of the default colour data set (see ink_model.h).
#include "ink_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datafiles {
namespace {

std::uint16_t Round16(double v, double top) { return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * top)); }

}  // namespace

Inks InkOf(double r, double g, double b, bool withBlack) {
  const double c = 1 - r, m = 1 - g, y = 1 - b;
  const double grey = std::min({c, m, y});
  // For inputs in 0..1 the square never exceeds grey, so the subtractions below cannot go
  // negative. Mid grey 0.5 gives K = 0.25, C = M = Y = 0.25 and W = 1.
  const double k = withBlack ? grey * grey : 0.0;
  const double v = std::max({r, g, b});
  return {k, y - k, c - k, m - k, std::min(1.0, 2 * v)};
}

Curve CalibrationCurve(double power, double scale) {
  Curve curve{};
  for (int j = 0; j < 256; ++j) curve[static_cast<std::size_t>(j)] = Round16(scale * std::pow(j / 255.0, power), 65280);
  return curve;
}

Curve GrayCurve(double factor, bool black, double volume) {
  Curve curve{};
  for (int j = 0; j < 256; ++j) {
    const double t = j / 255.0;
    curve[static_cast<std::size_t>(j)] = Round16(volume * (black ? t * t : factor * t), 4080);
  }
  return curve;
}

Curve ImproveCurve(int level) {
  const double s = 0.35 * level / 40.0;
  Curve curve{};
  for (int j = 0; j < 256; ++j) {
    const double x = j / 255.0;
    // The slope is 1 - s cos(2 pi x), so the curve keeps rising while s stays below 1.
    curve[static_cast<std::size_t>(j)] = Round16(x - s * std::sin(2 * std::numbers::pi * x) / (2 * std::numbers::pi), 1020);
  }
  return curve;
}

Curve ChromaCurve(int level) {
  const double power = 1.0 / (1.0 + level / 80.0);
  Curve curve{};
  for (int j = 0; j < 256; ++j) curve[static_cast<std::size_t>(j)] = Round16(std::pow(j / 255.0, power), 1020);
  return curve;
}

}  // namespace datafiles
