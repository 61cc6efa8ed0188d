// The six-sector hue model: a hue angle from which channel is largest and
// smallest, and the most saturated colour of a hue and lightness.
//
// Angles are in degrees with red at 45, yellow 105, green 165, cyan 225,
// blue 285 and magenta 345. The saturation rebuild measures a colour's
// chroma against the full colour of its hue found here.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

struct HexHue {
  double lightness = 0;  // (60 R + 30 G + 10 B) / 255, 0..100
  double hue = 0;        // 45..405 brought below 360; 0 for grey
};

HexHue RgbToHexHue(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The colour of weighted lightness `lightness`, chroma `chroma` (0..255, the
// spread between largest and smallest channel) and hue `hue`, as bytes.
std::array<std::uint8_t, 3> HexHueToRgb(double lightness, double chroma, double hue);

}  // namespace engine
