// The density rows as many bytes at once as the processor's vectors hold:
// the set bits of every byte, their sum, and a bytewise add into the density
// row (wrapping as a byte does). Blank stretches are passed over. For the
// four-plane buffer each row byte is widened into the low byte of a 32-bit
// lane over the pixel's four bytes, the other three getting zero; the lane
// of the row's last pixel would reach past it, so that pixel goes through
// the reference, as do the bytes after the last whole vector. Highway
// compiles it for every target and picks the best one the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "raster/row_dots_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "raster/row_dots.h"

HWY_BEFORE_NAMESPACE();
namespace viewer {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// One lane at a time is the reference.
static std::uint64_t AddRowDotsAny(const std::uint8_t* line, std::size_t count, std::uint8_t* density, std::size_t stride) {
  return AddRowDotsReference(line, count, density, stride);
}
#else
// One plane byte in four: the row's bytes widened to 32-bit lanes.
static std::uint64_t AddDotsStride4(const std::uint8_t* line, std::size_t count, std::uint8_t* density) {
  const hn::ScalableTag<std::uint32_t> d32;
  const hn::Repartition<std::uint8_t, decltype(d32)> d8;
  const hn::Rebind<std::uint8_t, decltype(d32)> dBytes;  // one row byte per 32-bit lane
  const std::size_t lanes = hn::Lanes(d32);
  auto sum = hn::Zero(d32);
  std::size_t i = 0;
  // The lanes of the last pixel would reach three bytes past it.
  for (; count > 0 && i + lanes < count; i += lanes) {
    const auto bytes = hn::PromoteTo(d32, hn::LoadU(dBytes, line + i));
    if (hn::AllTrue(d32, hn::Eq(bytes, hn::Zero(d32)))) continue;
    const auto dots = hn::PopulationCount(bytes);
    sum = hn::Add(sum, dots);
    std::uint8_t* target = density + i * 4;
    hn::StoreU(hn::Add(hn::LoadU(d8, target), hn::BitCast(d8, dots)), d8, target);
  }
  return hn::GetLane(hn::SumOfLanes(d32, sum)) + AddRowDotsReference(line + i, count - i, density + i * 4, 4);
}

// Consecutive plane bytes.
static std::uint64_t AddDotsStride1(const std::uint8_t* line, std::size_t count, std::uint8_t* density) {
  const hn::ScalableTag<std::uint8_t> d8;
  const hn::Repartition<std::uint64_t, decltype(d8)> d64;
  const std::size_t lanes = hn::Lanes(d8);
  auto sum = hn::Zero(d64);
  std::size_t i = 0;
  for (; i + lanes <= count; i += lanes) {
    const auto bytes = hn::LoadU(d8, line + i);
    if (hn::AllTrue(d8, hn::Eq(bytes, hn::Zero(d8)))) continue;
    const auto dots = hn::PopulationCount(bytes);
    sum = hn::Add(sum, hn::SumsOf8(dots));
    hn::StoreU(hn::Add(hn::LoadU(d8, density + i), dots), d8, density + i);
  }
  return hn::GetLane(hn::SumOfLanes(d64, sum)) + AddRowDotsReference(line + i, count - i, density + i, 1);
}

static std::uint64_t AddRowDotsAny(const std::uint8_t* line, std::size_t count, std::uint8_t* density, std::size_t stride) {
  return stride == 4 ? AddDotsStride4(line, count, density) : AddDotsStride1(line, count, density);
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace viewer
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace viewer {

HWY_EXPORT(AddRowDotsAny);

std::uint64_t AddRowDots(const std::uint8_t* line, std::size_t count, std::uint8_t* density, std::size_t stride) {
  if (stride != 1 && stride != 4) return AddRowDotsReference(line, count, density, stride);
  return HWY_DYNAMIC_DISPATCH(AddRowDotsAny)(line, count, density, stride);
}

}  // namespace viewer
#endif
