// The vector scan of a plane row: a vector of bytes at a time, the vectors
// that are not zero adding their population count in 64-bit lanes; the
// first such vector gives the first inked byte, the last one the last.
// Highway compiles it for every target and picks the best one the processor
// has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "plane_row_scan_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "plane_row_scan.h"

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

static PlaneRowScan ScanRowAny(const std::uint8_t* p, std::int32_t n) {
#if HWY_TARGET == HWY_SCALAR
  return ScanPlaneRowReference(p, n);
#else
  const hn::ScalableTag<std::uint8_t> d;
  const hn::Repartition<std::uint64_t, decltype(d)> d64;
  const auto lanes = static_cast<std::int32_t>(hn::Lanes(d));
  const auto zero = hn::Zero(d);
  auto counts = hn::Zero(d64);
  PlaneRowScan s;
  std::int32_t lastVector = -1;
  std::int32_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    const auto v = hn::LoadU(d, p + i);
    const auto inked = hn::Ne(v, zero);
    if (hn::AllFalse(d, inked)) continue;
    counts = hn::Add(counts, hn::PopulationCount(hn::BitCast(d64, v)));
    if (s.first < 0) s.first = i + static_cast<std::int32_t>(hn::FindFirstTrue(d, inked));
    lastVector = i;
  }
  s.dots = static_cast<std::uint32_t>(hn::GetLane(hn::SumOfLanes(d64, counts)));
  if (lastVector >= 0) {
    s.last = lastVector + lanes - 1;
    while (p[s.last] == 0) --s.last;
  }
  const PlaneRowScan rest = ScanPlaneRowReference(p + i, n - i);
  if (rest.first >= 0) {
    if (s.first < 0) s.first = i + rest.first;
    s.last = i + rest.last;
    s.dots += rest.dots;
  }
  return s;
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine {

HWY_EXPORT(ScanRowAny);

PlaneRowScan ScanPlaneRowVector(const std::uint8_t* p, std::int32_t n) { return HWY_DYNAMIC_DISPATCH(ScanRowAny)(p, n); }

}  // namespace engine
#endif
