// The vector ink limit: a vector of pixels at a time in 32-bit lanes, both
// rules' single-precision arithmetic done in float lanes exactly as the
// reference does it per pixel (the same operations in the same order,
// truncated the same way), the cases chosen by lane masks. Highway compiles
// it for every target and picks the best one the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ink_limit_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "ink_limit_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
template <class D>
struct InkLanes {
  hn::Vec<D> k, y, c, m;
};

template <class D, class DF>
HWY_INLINE hn::Vec<D> ScaledLanes(D d, DF df, hn::Vec<D> value, hn::Vec<DF> f) {
  return hn::ConvertTo(d, hn::Mul(hn::ConvertTo(df, value), f));
}

// The plain rule: black kept; K alone above the limit is cut to it and the
// others dropped; else C, M, Y scaled by (limit - K) / (C + M + Y) when the
// total passes the limit.
template <class D, class DF>
HWY_INLINE void PlainLanes(D d, DF df, hn::Vec<D> limit, InkLanes<D>& ink) {
  const auto zero = hn::Zero(d);
  const auto over = hn::Gt(ink.k, limit);
  const auto s = hn::Add(hn::Add(ink.c, ink.m), ink.y);
  const auto scale = hn::AndNot(over, hn::Gt(hn::Add(ink.k, s), limit));
  const auto f = hn::Div(hn::ConvertTo(df, hn::Sub(limit, ink.k)), hn::ConvertTo(df, s));
  ink.c = hn::IfThenElse(scale, ScaledLanes(d, df, ink.c, f), ink.c);
  ink.m = hn::IfThenElse(scale, ScaledLanes(d, df, ink.m, f), ink.m);
  ink.y = hn::IfThenElse(scale, ScaledLanes(d, df, ink.y, f), ink.y);
  ink.k = hn::IfThenElse(over, limit, ink.k);
  ink.y = hn::IfThenElse(over, zero, ink.y);
  ink.c = hn::IfThenElse(over, zero, ink.c);
  ink.m = hn::IfThenElse(over, zero, ink.m);
}

// The weighted rule: K / factor of the black protected; when it alone passes
// the limit K is cut to it and the others dropped; else, when the total
// passes the limit, Y, C, M scaled by (limit - protected) / (total -
// protected) and K given what remains, within 0..65535.
template <class D, class DF>
HWY_INLINE void WeightedLanes(D d, DF df, hn::Vec<D> limit, hn::Vec<DF> factor, InkLanes<D>& ink) {
  const auto zero = hn::Zero(d);
  const auto protectedBlack = hn::Div(hn::ConvertTo(df, ink.k), factor);
  const auto cut = hn::Lt(limit, hn::ConvertTo(d, protectedBlack));
  const auto total = hn::Add(hn::Add(hn::Add(ink.c, ink.m), ink.y), ink.k);
  const auto scale = hn::AndNot(cut, hn::Gt(total, limit));
  const auto f = hn::Div(hn::Sub(hn::ConvertTo(df, limit), protectedBlack),
                         hn::Sub(hn::ConvertTo(df, total), protectedBlack));
  const auto y = ScaledLanes(d, df, ink.y, f), c = ScaledLanes(d, df, ink.c, f), m = ScaledLanes(d, df, ink.m, f);
  const auto rest = hn::Min(hn::Max(hn::Sub(hn::Sub(hn::Sub(limit, y), c), m), zero), hn::Set(d, 65535));
  ink.y = hn::IfThenElse(scale, y, ink.y);
  ink.c = hn::IfThenElse(scale, c, ink.c);
  ink.m = hn::IfThenElse(scale, m, ink.m);
  ink.k = hn::IfThenElse(scale, rest, ink.k);
  ink.k = hn::IfThenElse(cut, limit, ink.k);
  ink.y = hn::IfThenElse(cut, zero, ink.y);
  ink.c = hn::IfThenElse(cut, zero, ink.c);
  ink.m = hn::IfThenElse(cut, zero, ink.m);
}

template <bool Plain>
void LimitLanes(std::int32_t limitValue, float blackFactor, std::uint16_t* k, std::uint16_t* y, std::uint16_t* c,
                std::uint16_t* m, std::int32_t count) {
  using D = hn::ScalableTag<std::int32_t>;
  using DF = hn::Rebind<float, D>;
  const D d;
  const DF df;
  const hn::Rebind<std::uint16_t, D> d16;
  const auto lanes = static_cast<std::int32_t>(hn::Lanes(d));
  const auto limit = hn::Set(d, limitValue);
  const auto factor = hn::Set(df, blackFactor);
  std::int32_t i = 0;
  for (; i + lanes <= count; i += lanes) {
    InkLanes<D> ink{hn::PromoteTo(d, hn::LoadU(d16, k + i)), hn::PromoteTo(d, hn::LoadU(d16, y + i)),
                              hn::PromoteTo(d, hn::LoadU(d16, c + i)), hn::PromoteTo(d, hn::LoadU(d16, m + i))};
    if constexpr (Plain)
      PlainLanes(d, df, limit, ink);
    else
      WeightedLanes(d, df, limit, factor, ink);
    hn::StoreU(hn::DemoteTo(d16, ink.k), d16, k + i);
    hn::StoreU(hn::DemoteTo(d16, ink.y), d16, y + i);
    hn::StoreU(hn::DemoteTo(d16, ink.c), d16, c + i);
    hn::StoreU(hn::DemoteTo(d16, ink.m), d16, m + i);
  }
  LimitInkReference(limitValue, blackFactor, k + i, y + i, c + i, m + i, count - i);
}
#endif

static void LimitInkAny(std::int32_t limit, float blackFactor, std::uint16_t* k, std::uint16_t* y, std::uint16_t* c,
                        std::uint16_t* m, std::int32_t count) {
#if HWY_TARGET == HWY_SCALAR
  LimitInkReference(limit, blackFactor, k, y, c, m, count);
#else
  if (blackFactor == 1.0f)
    LimitLanes<true>(limit, blackFactor, k, y, c, m, count);
  else
    LimitLanes<false>(limit, blackFactor, k, y, c, m, count);
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine {

HWY_EXPORT(LimitInkAny);

void LimitInkVector(std::int32_t limit, float blackFactor, std::uint16_t* k, std::uint16_t* y, std::uint16_t* c,
                    std::uint16_t* m, std::int32_t count) {
  HWY_DYNAMIC_DISPATCH(LimitInkAny)(limit, blackFactor, k, y, c, m, count);
}

}  // namespace engine
#endif
