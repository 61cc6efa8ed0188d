// L*a*b* (D50) and L*C*h of 8-bit RGB through a gamma of 2.2, and back.
#include "lab_colour.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kWhiteX = 0.96422;
constexpr double kWhiteZ = 0.82521;
constexpr double kEpsilon = 0.008856;  // below it the cube root gives way to a line
constexpr double kKappa = 903.29;
// With kOffset this line meets the cube root at kEpsilon: 7.787 * 0.008856 + 0.137931 and
// cbrt(0.008856) are both about 0.2069, so LabF has no visible jump there.
constexpr double kLinearSlope = 7.787;
constexpr double kOffset = 16.0 / 116.0;

double LabF(double t) { return t > kEpsilon ? std::cbrt(t) : kLinearSlope * t + kOffset; }

// The branch is chosen on the cube, so kEpsilon serves both directions: f = 0.5 gives 0.125, while
// f = 0.15 has a cube of 0.003375 and takes the line, giving about 0.00155. A negative f also
// takes the line and stays negative.
double LabFInverse(double f) {
  const double cube = f * f * f;
  return cube > kEpsilon ? cube : (f - kOffset) / kLinearSlope;
}

// One linear channel back to 8 bits, then to the 10-bit scale.
std::uint16_t EncodeChannel(double linear) {
  if (!(linear > 0)) return 0;  // negative (out of gamut) and NaN alike
  // Adding 0.5 before truncating rounds to the nearest byte: linear 0.5 gives 186.08, so 186,
  // returned as 744.
  const double v = std::trunc(std::pow(linear, 1.0 / 2.2) * 255.0 + 0.5);
  return static_cast<std::uint16_t>(std::clamp(v, 0.0, 255.0) * 4);
}

}  // namespace

Lab XyzToLab(const Xyz& xyz) {
  const double x = xyz.x / kWhiteX;
  const double y = xyz.y;
  const double z = xyz.z / kWhiteZ;
  Lab lab;
  lab.l = y > kEpsilon ? 116.0 * std::cbrt(y) - 16.0 : kKappa * y;
  lab.a = 500.0 * (LabF(x) - LabF(y));
  lab.b = 200.0 * (LabF(y) - LabF(z));
  lab.l = std::clamp(lab.l, 0.0, 100.0);
  lab.a = std::clamp(lab.a, -128.0, 128.0);
  lab.b = std::clamp(lab.b, -128.0, 128.0);
  return lab;
}

Xyz LabToXyz(const Lab& in) {
  const double l = std::clamp(in.l, 0.0, 100.0);
  const double a = std::clamp(in.a, -128.0, 128.0);
  const double b = std::clamp(in.b, -128.0, 128.0);
  Xyz xyz;
  // The threshold is kKappa * kEpsilon, the L* at which XyzToLab changes branch, and 1560896 is
  // 116 cubed.
  xyz.y = l > 7.99954 ? (l + 16.0) * (l + 16.0) * (l + 16.0) / 1560896.0 : l / kKappa;
  const double fy = LabF(xyz.y);
  const double fx = fy + a / 500.0;
  const double fz = fy - b / 200.0;
  xyz.x = kWhiteX * LabFInverse(fx);
  xyz.z = kWhiteZ * LabFInverse(fz);
  return xyz;
}

Lch RgbToLch(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8) {
  const double r = std::pow(r8 / 255.0, 2.2);
  const double g = std::pow(g8 / 255.0, 2.2);
  const double b = std::pow(b8 / 255.0, 2.2);
  Xyz xyz;
  xyz.x = 0.436066 * r + 0.385147 * g + 0.143066 * b;
  xyz.y = 0.222488 * r + 0.716873 * g + 0.060608 * b;
  xyz.z = 0.013916 * r + 0.097076 * g + 0.714096 * b;
  const Lab lab = XyzToLab(xyz);
  Lch lch;
  lch.l = lab.l;
  lch.c = std::sqrt(lab.a * lab.a + lab.b * lab.b);
  lch.h = std::atan2(lab.b, lab.a) * 180.0 / kPi;
  // atan2 covers -180..180, so -90 becomes 270.
  if (lch.h < 0) lch.h += 360.0;
  return lch;
}

std::array<std::uint16_t, 3> LchToRgb(const Lch& lch) {
  const double h = lch.h * kPi / 180.0;
  // LabToXyz clamps a* and b* separately, so a large chroma can turn the hue as well: C* 200 at 30
  // degrees becomes a* 128, b* 100, about 38 degrees.
  const Xyz xyz = LabToXyz(Lab{lch.l, lch.c * std::cos(h), lch.c * std::sin(h)});
  const double r = 3.134107157 * xyz.x - 1.617390402 * xyz.y - 0.490630639 * xyz.z;
  const double g = -0.978784152 * xyz.x + 1.916278419 * xyz.y + 0.033453389 * xyz.z;
  const double b = 0.07198222 * xyz.x - 0.228984673 * xyz.y + 1.405385403 * xyz.z;
  return {EncodeChannel(r), EncodeChannel(g), EncodeChannel(b)};
}

}  // namespace engine
