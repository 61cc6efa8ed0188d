// The vector pure-white rule: the pixels read as three byte planes, a
// vector of 16-bit white values at a time chosen by a lane mask. Highway
// compiles it for every target and picks the best one the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pure_white_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "pure_white_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

static void PureWhiteAny(const std::uint8_t* rgb, std::uint16_t* w, std::int32_t count, bool fullElsewhere) {
#if HWY_TARGET == HWY_SCALAR
  PureWhiteReference(rgb, w, count, fullElsewhere);
#else
  const hn::ScalableTag<std::uint16_t> d;
  const hn::Rebind<std::uint8_t, decltype(d)> d8;
  const auto lanes = static_cast<std::int32_t>(hn::Lanes(d));
  const auto full = hn::Set(d, 4080);
  const auto top = hn::Set(d, 255);
  const auto zero = hn::Zero(d);
  std::int32_t i = 0;
  for (; i + lanes <= count; i += lanes) {
    hn::Vec<decltype(d8)> r, g, b;
    hn::LoadInterleaved3(d8, rgb + static_cast<std::size_t>(i) * 3, r, g, b);
    const auto pure = hn::Eq(hn::PromoteTo(d, hn::And(hn::And(r, g), b)), top);
    const auto other = fullElsewhere ? full : hn::LoadU(d, w + i);
    hn::StoreU(hn::IfThenElse(pure, zero, other), d, w + i);
  }
  PureWhiteReference(rgb + static_cast<std::size_t>(i) * 3, w + i, count - i, fullElsewhere);
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine {

HWY_EXPORT(PureWhiteAny);

void PureWhiteVector(const std::uint8_t* rgb, std::uint16_t* w, std::int32_t count, bool fullElsewhere) {
  HWY_DYNAMIC_DISPATCH(PureWhiteAny)(rgb, w, count, fullElsewhere);
}

}  // namespace engine
#endif
