// A calibration curve applied to one plane in two forms: the plain reference
// loop (a table look-up per sample) and the vector kernel, which gives the
// same values. Where the processor permutes bytes across a whole 512-bit
// vector (Highway's AVX3_DL target, chosen at run time), a curve that is the
// linear expansion of its every 16th entry (as ExpandCurve16 builds it), or
// of knots through a few steps after (as the white curve is built), is
// worked out in the lanes from those knots, held in registers; any other
// curve, and any other processor, runs the plain loop.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

inline constexpr int kCurveKnots = 256;

// What follows the interpolation of the knots, each step left out at its
// default: a value v is scaled, v = min((v x scale) >> shift, 65535), raised
// to a floor, v = max(v, floor), and with a ratio other than 0 multiplied,
// v = min((v x ratio) >> 32, 65535); entries from topFrom on are `top`.
// (The session's white curve is its mixed knots through these steps.)
struct CurveSteps {
  std::uint32_t scale = 1;  // below 65536
  std::uint32_t shift = 0;  // below 32
  std::uint16_t floor = 0;
  std::uint64_t ratio = 0;  // below 2^48
  std::int32_t topFrom = 4081;
  std::uint16_t top = 0;
  bool operator==(const CurveSteps&) const = default;
};

// A curve of 4081 entries whose entry 16j + i is the interpolation
// (i v[j+1] + (16 - i) v[j]) / 16 of its knots v[j] (j = 0..255; entry 4080
// is v[255]) through its steps: the knots' low and high bytes, and those of
// the knot after each (none after the last, where i is always 0), as the
// vector kernel looks them up.
struct CurveKnots {
  alignas(64) std::uint8_t low[kCurveKnots];
  alignas(64) std::uint8_t high[kCurveKnots];
  alignas(64) std::uint8_t nextLow[kCurveKnots];
  alignas(64) std::uint8_t nextHigh[kCurveKnots];
  CurveSteps steps;
};

// The knots of 256 values, with the given steps.
CurveKnots MakeCurveKnots(const std::uint16_t* values, const CurveSteps& steps = {});
// Entry `at` (0..4080) of the curve the knots describe.
std::uint16_t CurveEntry(const CurveKnots& knots, int at);
// The knots, when every one of the curve's 4081 entries is theirs.
std::optional<CurveKnots> CheckCurveKnots(const CurveKnots& knots, const std::uint16_t* curve);
// The knots of a curve of 4081 entries when the curve is their plain
// expansion (entries 0, 16, ..., 4080; no steps).
std::optional<CurveKnots> FindCurveKnots(const std::uint16_t* curve);

// plane[i] = curve[min(plane[i], 4080)] for i < count. knots, when not
// null, are FindCurveKnots(curve).
void CalibratePlaneReference(const std::uint16_t* curve, std::uint16_t* plane, std::int32_t count);
void CalibratePlaneVector(const std::uint16_t* curve, const CurveKnots* knots, std::uint16_t* plane,
                          std::int32_t count);

}  // namespace engine
