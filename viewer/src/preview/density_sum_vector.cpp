// The sum of a density plane as many bytes at once as the processor's
// vectors hold: the plane's bytes kept by a mask that repeats every four
// bytes (all bytes for the white buffer), summed eight at a time into 64-bit
// lanes; the bytes after the last whole vector go through the plain loop.
// Highway compiles it for every target and picks the best one the processor
// has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "preview/density_sum_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "preview/density_sum.h"

HWY_BEFORE_NAMESPACE();
namespace viewer {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
static std::uint64_t SumPlaneAny(const std::uint8_t* density, std::size_t size, std::size_t first, std::size_t stride) {
  return SumDensityPlaneReference({density, size}, first, stride);
}
#else
static std::uint64_t SumPlaneAny(const std::uint8_t* density, std::size_t size, std::size_t first, std::size_t stride) {
  const hn::ScalableTag<std::uint8_t> d8;
  const hn::Repartition<std::uint32_t, decltype(d8)> d32;
  const hn::Repartition<std::uint64_t, decltype(d8)> d64;
  // Vectors hold a whole number of four-byte groups, so the mask lines up
  // with every vector.
  const std::uint32_t pattern = stride == 1 ? 0xFFFFFFFFu : 0xFFu << (8 * first);
  const auto mask = hn::BitCast(d8, hn::Set(d32, pattern));
  const std::size_t lanes = hn::Lanes(d8);
  auto sum = hn::Zero(d64);
  std::size_t i = 0;
  for (; i + lanes <= size; i += lanes) sum = hn::Add(sum, hn::SumsOf8(hn::And(hn::LoadU(d8, density + i), mask)));
  // The rest from the plane's next byte on.
  const std::size_t rest = i + (first + stride - i % stride) % stride;
  const std::uint64_t tail = rest < size ? SumDensityPlaneReference({density + rest, size - rest}, 0, stride) : 0;
  return hn::GetLane(hn::SumOfLanes(d64, sum)) + tail;
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace viewer
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace viewer {

HWY_EXPORT(SumPlaneAny);

std::uint64_t SumDensityPlaneReference(std::span<const std::uint8_t> density, std::size_t first, std::size_t stride) {
  std::uint64_t sum = 0;
  for (std::size_t i = first; i < density.size(); i += stride) sum += density[i];
  return sum;
}

std::uint64_t SumDensityPlane(std::span<const std::uint8_t> density, std::size_t first, std::size_t stride) {
  if ((stride != 1 && stride != 4) || first >= stride) return SumDensityPlaneReference(density, first, stride);
  return HWY_DYNAMIC_DISPATCH(SumPlaneAny)(density.data(), density.size(), first, stride);
}

}  // namespace viewer
#endif
