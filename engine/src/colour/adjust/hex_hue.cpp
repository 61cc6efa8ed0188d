// The six-sector hue model of the saturation rebuild.
#include "hex_hue.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Limited to 0..255 and truncated; NaN gives 0.
std::uint8_t ToByte(double v) { return v > 0 ? static_cast<std::uint8_t>(std::min(v, 255.0)) : 0; }

}  // namespace

HexHue RgbToHexHue(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8) {
  const double r = r8, g = g8, b = b8;
  HexHue out;
  out.lightness = (60.0 * r + 30.0 * g + 10.0 * b) / 255.0;
  if (r8 == g8 && g8 == b8) return out;
  double hue;
  if (r >= g) {
    if (b <= g)
      hue = 45.0 + 60.0 * (g - b) / (r - b);  // R largest, B smallest
    else if (b >= r)
      hue = 285.0 + 60.0 * (r - g) / (b - g);  // B largest, G smallest
    else
      hue = 405.0 - 60.0 * (b - g) / (r - g);  // R largest, G smallest
  } else {
    if (b <= r)
      hue = 165.0 - 60.0 * (r - b) / (g - b);  // G largest, B smallest
    else if (b < g)
      hue = 165.0 + 60.0 * (b - r) / (g - r);  // G largest, R smallest
    else
      hue = 285.0 - 60.0 * (g - r) / (b - r);  // B largest, R smallest
  }
  if (hue > 360.0) hue -= 360.0;
  out.hue = hue;
  return out;
}

std::array<std::uint8_t, 3> HexHueToRgb(double lightness, double chroma, double hue) {
  if (hue < 45.0) hue += 360.0;
  // Per sector: the angle into it, the weights of the middle and smallest
  // channel, and which output channels are largest, middle and smallest.
  struct Sector {
    double t;
    double middleWeight;
    double smallestWeight;
    int largest, middle, smallest;
  };
  Sector s;
  if (hue <= 105.0)
    s = {hue - 45.0, 30, 10, 0, 1, 2};
  else if (hue <= 165.0)
    s = {165.0 - hue, 60, 10, 1, 0, 2};
  else if (hue <= 225.0)
    s = {hue - 165.0, 10, 60, 1, 2, 0};
  else if (hue <= 285.0)
    s = {285.0 - hue, 30, 60, 2, 1, 0};
  else if (hue <= 345.0)
    s = {hue - 285.0, 60, 30, 2, 0, 1};
  else
    s = {405.0 - hue, 10, 30, 0, 2, 1};

  const double rise = chroma * s.t / 60.0;
  const double largest =
      (255.0 * lightness - (rise - chroma) * s.middleWeight + chroma * s.smallestWeight) / 100.0 + 0.5;
  const double smallest = largest - chroma + 0.5;
  const double middle = rise + smallest + 0.5;

  std::array<std::uint8_t, 3> rgb{};
  rgb[static_cast<std::size_t>(s.largest)] = ToByte(largest);
  rgb[static_cast<std::size_t>(s.middle)] = ToByte(middle);
  rgb[static_cast<std::size_t>(s.smallest)] = ToByte(smallest);
  return rgb;
}

}  // namespace engine
