// L*a*b* (D50) and L*C*h of 8-bit RGB through a gamma of 2.2, and back.
//
// The saturation rebuild measures and moves the chroma of a grid colour in
// this space. Every step works in double precision; the constants are the
// ones the colour tables were made with and must not be "improved".
#pragma once

#include <array>
#include <cstdint>

namespace engine {

struct Lab {
  double l = 0;  // L*, 0..100
  double a = 0;  // a*, -128..128
  double b = 0;  // b*, -128..128
};

struct Lch {
  double l = 0;  // L*
  double c = 0;  // C*, chroma
  double h = 0;  // hue angle in degrees, 0..360
};

struct Xyz {
  double x = 0;
  double y = 0;
  double z = 0;
};

// XYZ (white Xn 0.96422, Yn 1, Zn 0.82521) to L*a*b*, L* clamped to 0..100
// and a*, b* to -128..128.
Lab XyzToLab(const Xyz& xyz);
// L*a*b* to XYZ; the inputs are clamped as XyzToLab clamps its outputs.
Xyz LabToXyz(const Lab& lab);

// Bytes R, G, B -> L*, C*, h.
Lch RgbToLch(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// L*, C*, h -> R, G, B on the 10-bit scale: multiples of 4 in 0..1020.
std::array<std::uint16_t, 3> LchToRgb(const Lch& lch);

}  // namespace engine
