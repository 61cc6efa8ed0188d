// The calibration table: reading its curves and building the white curve.
#include "calibration_table.h"

#include <algorithm>

#include "data_file_header.h"

namespace engine {
namespace {

using Curve256 = std::array<std::uint16_t, 256>;

std::uint16_t Saturate16(std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 65535)); }

// The mixed curve expanded to 4081 entries and scaled by amount / 400.
void ExpandWhiteCurve(const Curve256& u, std::int32_t amount, CalibrationCurve& out) {
  // Each step reads u[j + 1], so the loop stops at 254 and the last entry is set on its own.
  for (int j = 0; j < 255; ++j)
    for (int i = 0; i < 16; ++i) {
      const std::int64_t interpolated = (i * std::int64_t{u[j + 1]} + (16 - i) * std::int64_t{u[j]}) / 16;
      out[static_cast<std::size_t>(16 * j + i)] = Saturate16(amount * (interpolated & 0xFFFF) / 400);
    }
  out[kCurveTop] = Saturate16(std::int64_t{amount} * u[255] / 400);
}

// Scales the curve so that entry 4064 and above reach amount x 65280 / 400.
void NormaliseWhiteCurve(CalibrationCurve& curve, std::int32_t amount) {
  // Entry 4064 is 16 * 254, a knot with no interpolation in it. It is read before the loops
  // because the second one overwrites it.
  const std::uint64_t reference = curve[4064];
  // A zero reference would divide by zero below; the curve then stays as it was.
  if (reference == 0) return;
  const std::uint16_t target = Saturate16(std::int64_t{amount} * kFullInk / 400);
  // With amount 300 the target is 48960, so a reference of 40000 takes an entry of 20000 to 24480.
  for (std::size_t i = 0; i < 4064; ++i)
    curve[i] = Saturate16(static_cast<std::int64_t>(curve[i] * std::uint64_t{target} / reference));
  for (std::size_t i = 4064; i <= kCurveTop; ++i) curve[i] = target;
}

// The white curve as its mixed knots through the steps of ExpandWhiteCurve
// (amount / 400 as scale / 2^shift, which 200, 300 and 400 are), the floor
// and NormaliseWhiteCurve (its reference is entry 4064 before it), for the
// vector kernel; checked against every entry.
std::optional<CurveKnots> WhiteCurveKnots(const Curve256& mixed, std::int32_t amount, bool floorAtHalf,
                                          const CalibrationCurve& curve) {
  if (amount <= 0) return std::nullopt;
  // Looks for the smallest shift that makes amount / 400 exact: 200 gives 1 / 2, 300 gives 3 / 4
  // and 400 gives 1 / 1. An amount that is not a multiple of 25 never divides, and the test after
  // the loop turns it away.
  std::uint32_t shift = 0;
  while (shift < 16 && (std::uint64_t{static_cast<std::uint32_t>(amount)} << shift) % 400 != 0) ++shift;
  const std::uint64_t scaled = std::uint64_t{static_cast<std::uint32_t>(amount)} << shift;
  if (scaled % 400 != 0 || scaled / 400 >= 65536) return std::nullopt;
  CurveSteps steps;
  steps.scale = static_cast<std::uint32_t>(scaled / 400);
  steps.shift = shift;
  if (floorAtHalf) steps.floor = kHalfInk;
  // The steps hold only scale and floor here, so CurveEntry returns the value NormaliseWhiteCurve
  // saw as its reference. Setting ratio or topFrom earlier would change it.
  const std::uint64_t reference = CurveEntry(MakeCurveKnots(mixed.data(), steps), 4064);
  if (reference != 0) {
    const std::uint64_t target = Saturate16(std::int64_t{amount} * kFullInk / 400);
    // The ratio is rounded up so that an exact quotient does not fall one short after the shift.
    // The excess adds less than 1 / 65536 to a 16-bit value's result, too little to reach the next
    // integer with a reference of at most 65535.
    steps.ratio = ((target << 32) + reference - 1) / reference;
    steps.topFrom = 4064;
    steps.top = static_cast<std::uint16_t>(target);
  }
  return CheckCurveKnots(MakeCurveKnots(mixed.data(), steps), curve.data());
}

}  // namespace

// The weights sum to 16, so the sum is at most 16 * 65535 and fits 32 bits. Knots 100 and 116 at i
// = 4 give (464 + 1200) / 16 = 104.
void ExpandCurve16(const Curve256& v, CalibrationCurve& out) {
  for (int j = 0; j < 255; ++j)
    for (int i = 0; i < 16; ++i)
      out[static_cast<std::size_t>(16 * j + i)] =
          static_cast<std::uint16_t>((i * std::uint32_t{v[j + 1]} + (16 - i) * std::uint32_t{v[j]}) / 16);
  out[kCurveTop] = v[255];
}

Curve256 MixWhiteCurves(const std::array<Curve256, 5>& w, std::int32_t level) {
  if (level > 40) return w[0];
  // Levels up to 10 mix curves 0 and 1, 11..20 curves 1 and 2, and so on.
  const int upper = level <= 10 ? 1 : (level <= 20 ? 2 : (level <= 30 ? 3 : 4));
  // n is the weight in tenths of the upper curve: level 25 mixes curves 2 and 3 with n = 5, and
  // level 20 has n = 10, which is curve 2 alone.
  const std::int64_t n = level - 10 * (upper - 1);
  Curve256 out{};
  for (std::size_t k = 0; k < 256; ++k)
    out[k] = Saturate16((n * w[static_cast<std::size_t>(upper)][k] + (10 - n) * w[static_cast<std::size_t>(upper - 1)][k]) / 10);
  return out;
}

// The caller owns the returned table. Every failure sets *error and returns nullptr, and the
// partly filled table is freed with its unique_ptr.
std::unique_ptr<CalibrationTable> CreateCalibrationTable(std::string_view path,
                                                         const std::optional<CalibrationWhite>& white,
                                                         std::int32_t* error) {
  auto table = std::make_unique<CalibrationTable>();
  const bool withWhite = white.has_value();
  DataFileBody file;
  if (const std::int32_t code = file.Open(path, {kCalibrationSignature, withWhite ? 10 : 6, 16},
                                          {kCalibrationNotOpened, kCalibrationBadHeader, kCalibrationShortCurve});
      code < 0) {
    *error = code;
    return nullptr;
  }
  // The file holds C, M, Y, K; the table is indexed by plane.
  constexpr int kPlaneOfFileCurve[4] = {kPlaneC, kPlaneM, kPlaneY, kPlaneK};
  for (int plane : kPlaneOfFileCurve) {
    Curve256 curve;
    if (!file.TakeCurve(curve)) {
      *error = kCalibrationShortCurve;
      return nullptr;
    }
    ExpandCurve16(curve, table->curve[static_cast<std::size_t>(plane)]);
  }
  // Held outside the table until the end, because FindTableKnots writes all five knot slots and
  // would overwrite it.
  std::optional<CurveKnots> whiteKnots;
  if (withWhite) {
    std::array<Curve256, 5> whiteCurves;
    for (Curve256& curve : whiteCurves)
      if (!file.TakeCurve(curve)) {
        *error = kCalibrationShortCurve;
        return nullptr;
      }
    CalibrationCurve& curve = table->curve[kPlaneW];
    const Curve256 mixed = MixWhiteCurves(whiteCurves, white->curveLevel);
    ExpandWhiteCurve(mixed, white->amount, curve);
    // The floor comes before the normalisation, which scales the raised entries too: with
    // reference 40000 and target 48960, an entry at 32640 ends at 39951. WhiteCurveKnots relies on
    // the same order.
    if (!white->belowHalfInk)
      for (std::uint16_t& entry : curve) entry = std::max(entry, kHalfInk);
    NormaliseWhiteCurve(curve, white->amount);
    table->hasWhite = true;
    whiteKnots = WhiteCurveKnots(mixed, white->amount, !white->belowHalfInk, curve);
  }
  FindTableKnots(*table);
  // The plain expansion is preferred when it fits, as it needs no steps. Otherwise the stepped
  // knots are used, and if those failed their check too, the slot stays empty and white is looked
  // up entry by entry.
  if (!table->knots[kPlaneW]) table->knots[kPlaneW] = whiteKnots;
  *error = 0;
  return table;
}

// The pointer leads into the table and is valid only while the table lives.
const CalibrationCurve* GetWhiteCurve(const CalibrationTable* table) {
  return table && table->hasWhite ? &table->curve[kPlaneW] : nullptr;
}

}  // namespace engine
