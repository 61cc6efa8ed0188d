// The vector calibration of a plane whose curve is the linear expansion of
// its knots (calibration_kernels.h): 64 samples at a time, each sample's knot
// j = min(v, 4080) >> 4 as a byte, the knots' bytes looked up in registers
// (two-table byte permutes over 128 entries, the half chosen by bit 7 of j),
// then (i v[j+1] + (16 - i) v[j]) / 16 with i = v & 15 in 16-bit lanes, the
// 20-bit sum's halves from the low and high products; the knots' steps, if
// any, follow in 32-bit lanes. Highway 1.0 has no
// byte permute across a whole vector, so this target's loop is written with
// the AVX-512 VBMI instructions themselves; every other target runs the
// plain loop. The last samples of a plane go through the plain loop.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "calibration_vector.cpp"
#ifndef HWY_WANT_AVX3_DL
#define HWY_WANT_AVX3_DL  // compile the target with byte permutes across the vector
#endif
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "calibration_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_AVX3_DL
// Bytes table[j] of a 256-byte table held in four vectors; `upper` has the
// lanes whose j has bit 7 set.
HWY_INLINE __m512i LookUpBytes(const __m512i (&table)[4], __m512i j, __mmask64 upper) {
  const __m512i lower = _mm512_permutex2var_epi8(table[0], j, table[1]);
  const __m512i higher = _mm512_permutex2var_epi8(table[2], j, table[3]);
  return _mm512_mask_blend_epi8(upper, lower, higher);
}

// (i a + (16 - i) b) >> 4 for 16-bit a, b and i = 0..15: the sum is below
// 2^20, so its bits 4..19 are the result, made of the low and high halves of
// the two products and the carry between the low halves.
HWY_INLINE __m512i Interpolate(__m512i i, __m512i a, __m512i b) {
  const __m512i rest = _mm512_sub_epi16(_mm512_set1_epi16(16), i);
  const __m512i lowA = _mm512_mullo_epi16(i, a);
  const __m512i low = _mm512_add_epi16(lowA, _mm512_mullo_epi16(rest, b));
  __m512i high = _mm512_add_epi16(_mm512_mulhi_epu16(i, a), _mm512_mulhi_epu16(rest, b));
  high = _mm512_mask_add_epi16(high, _mm512_cmplt_epu16_mask(low, lowA), high, _mm512_set1_epi16(1));
  return _mm512_or_si512(_mm512_slli_epi16(high, 12), _mm512_srli_epi16(low, 4));
}

// The knots' steps (CurveSteps) as lanes.
struct StepLanes {
  explicit StepLanes(const CurveSteps& steps)
      : scale(_mm512_set1_epi32(static_cast<int>(steps.scale))),
        shift(_mm_cvtsi32_si128(static_cast<int>(steps.shift))),
        floor(_mm512_set1_epi32(steps.floor)),
        ratioHigh(_mm512_set1_epi32(static_cast<int>(steps.ratio >> 32))),
        ratioLow(_mm512_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(steps.ratio)))),
        multiply(steps.ratio != 0),
        topFrom(_mm512_set1_epi16(static_cast<short>(steps.topFrom))),
        top(_mm512_set1_epi16(static_cast<short>(steps.top))) {}
  __m512i scale;
  __m128i shift;
  __m512i floor, ratioHigh, ratioLow;
  bool multiply;
  __m512i topFrom, top;
};

// The steps on 16 values in 32-bit lanes; (v x ratio) >> 32 as v times the
// ratio's high half plus the high half of v times its low half (even lanes,
// then odd), which stays below 2^32 for v below 2^16.
HWY_INLINE __m512i StepWords(__m512i v, const StepLanes& steps) {
  const __m512i most = _mm512_set1_epi32(65535);
  v = _mm512_min_epu32(_mm512_srl_epi32(_mm512_mullo_epi32(v, steps.scale), steps.shift), most);
  v = _mm512_max_epu32(v, steps.floor);
  if (!steps.multiply) return v;
  const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(v, steps.ratioLow), 32);
  const __m512i odd = _mm512_and_si512(_mm512_mul_epu32(_mm512_srli_epi64(v, 32), steps.ratioLow),
                                       _mm512_set1_epi64(static_cast<long long>(0xFFFFFFFF00000000ull)));
  const __m512i product = _mm512_add_epi32(_mm512_mullo_epi32(v, steps.ratioHigh), _mm512_or_si512(even, odd));
  return _mm512_min_epu32(product, most);
}

// The steps on 32 interpolated values; entries from topFrom on (`at` holds
// the entries) are the top.
HWY_INLINE __m512i Step(__m512i value, __m512i at, const StepLanes& steps) {
  const __m512i low = StepWords(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(value)), steps);
  const __m512i high = StepWords(_mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(value, 1)), steps);
  const __m512i stepped =
      _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi32_epi16(low)), _mm512_cvtepi32_epi16(high), 1);
  return _mm512_mask_mov_epi16(stepped, _mm512_cmpge_epu16_mask(at, steps.topFrom), steps.top);
}

template <bool Stepped>
void CalibrateWithKnots(const std::uint16_t* curve, const CurveKnots& knots, std::uint16_t* plane,
                        std::int32_t count) {
  auto table = [](const std::uint8_t* bytes, __m512i (&t)[4]) {
    for (int k = 0; k < 4; ++k) t[k] = _mm512_load_si512(bytes + 64 * k);
  };
  __m512i low[4], high[4], nextLow[4], nextHigh[4];
  table(knots.low, low);
  table(knots.high, high);
  table(knots.nextLow, nextLow);
  table(knots.nextHigh, nextHigh);
  const StepLanes steps(knots.steps);
  const __m512i top = _mm512_set1_epi16(4080);
  const __m512i fraction = _mm512_set1_epi16(15);
  std::int32_t n = 0;
  for (; n + 64 <= count; n += 64) {
    const __m512i v0 = _mm512_min_epu16(_mm512_loadu_si512(plane + n), top);
    const __m512i v1 = _mm512_min_epu16(_mm512_loadu_si512(plane + n + 32), top);
    // The knots as bytes, each 128-bit block holding 8 samples of v0 then 8
    // of v1; unpacking the looked-up bytes gives the two orders back.
    const __m512i j = _mm512_packus_epi16(_mm512_srli_epi16(v0, 4), _mm512_srli_epi16(v1, 4));
    const __mmask64 upper = _mm512_movepi8_mask(j);
    const __m512i bLow = LookUpBytes(low, j, upper), bHigh = LookUpBytes(high, j, upper);
    const __m512i aLow = LookUpBytes(nextLow, j, upper), aHigh = LookUpBytes(nextHigh, j, upper);
    __m512i out0 = Interpolate(_mm512_and_si512(v0, fraction), _mm512_unpacklo_epi8(aLow, aHigh),
                               _mm512_unpacklo_epi8(bLow, bHigh));
    __m512i out1 = Interpolate(_mm512_and_si512(v1, fraction), _mm512_unpackhi_epi8(aLow, aHigh),
                               _mm512_unpackhi_epi8(bLow, bHigh));
    if constexpr (Stepped) {
      out0 = Step(out0, v0, steps);
      out1 = Step(out1, v1, steps);
    }
    _mm512_storeu_si512(plane + n, out0);
    _mm512_storeu_si512(plane + n + 32, out1);
  }
  CalibratePlaneReference(curve, plane + n, count - n);
}

static void CalibratePlaneAny(const std::uint16_t* curve, const CurveKnots* knots, std::uint16_t* plane,
                              std::int32_t count) {
  if (knots == nullptr)
    CalibratePlaneReference(curve, plane, count);
  else if (knots->steps == CurveSteps{})
    CalibrateWithKnots<false>(curve, *knots, plane, count);
  else
    CalibrateWithKnots<true>(curve, *knots, plane, count);
}
#else
static void CalibratePlaneAny(const std::uint16_t* curve, const CurveKnots* /*knots*/, std::uint16_t* plane,
                              std::int32_t count) {
  CalibratePlaneReference(curve, plane, count);
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine {

HWY_EXPORT(CalibratePlaneAny);

void CalibratePlaneVector(const std::uint16_t* curve, const CurveKnots* knots, std::uint16_t* plane,
                          std::int32_t count) {
  HWY_DYNAMIC_DISPATCH(CalibratePlaneAny)(curve, knots, plane, count);
}

}  // namespace engine
#endif
