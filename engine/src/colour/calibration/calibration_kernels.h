// A calibration curve applied to one plane in two forms: the plain reference
// loop (a table look-up per sample) and the vector kernel, which gives the
// same values. Where the processor permutes bytes across a whole 512-bit
// vector (Highway's AVX3_DL target, chosen at run time), a curve that is the
// linear expansion of its every 16th entry (as ExpandCurve16 builds it) is
// worked out in the lanes from those entries, held in registers; any other
// curve, and any other processor, runs the plain loop.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

inline constexpr int kCurveKnots = 256;

// A curve of 4081 entries whose entry 16j + i is (i v[j+1] + (16 - i) v[j]) / 16
// for its knots v[j] = entry 16j (j = 0..255; entry 4080 is v[255]): the
// knots' low and high bytes, and those of the knot after each (none after
// the last, where i is always 0), as the vector kernel looks them up.
struct CurveKnots {
  alignas(64) std::uint8_t low[kCurveKnots];
  alignas(64) std::uint8_t high[kCurveKnots];
  alignas(64) std::uint8_t nextLow[kCurveKnots];
  alignas(64) std::uint8_t nextHigh[kCurveKnots];
};

// The knots of a curve of 4081 entries when the curve is their expansion.
std::optional<CurveKnots> FindCurveKnots(const std::uint16_t* curve);

// plane[i] = curve[min(plane[i], 4080)] for i < count. knots, when not
// null, are FindCurveKnots(curve).
void CalibratePlaneReference(const std::uint16_t* curve, std::uint16_t* plane, std::int32_t count);
void CalibratePlaneVector(const std::uint16_t* curve, const CurveKnots* knots, std::uint16_t* plane,
                          std::int32_t count);

}  // namespace engine
