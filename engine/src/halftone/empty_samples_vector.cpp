// The vector index of a row's empty samples. For a vector of columns the
// empty ones make a bit mask; each lane keeps the mask's bits at or below
// its own column (for the left index) or at or above it (for the right),
// and the highest or lowest bit left is read from the exponent of the
// value as a float. A lane with no bit left takes the nearest empty column
// of the vectors before (left) or after (right). Highway compiles it for
// every target and picks the best one the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "empty_samples_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <bit>
#include <cstring>

#include "empty_samples_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

static void IndexEmptyAny(const std::uint16_t* samples, std::int32_t width, std::int32_t* left, std::int32_t* right) {
#if HWY_TARGET == HWY_SCALAR
  IndexEmptySamplesReference(samples, width, left, right);
#else
  const hn::ScalableTag<std::int32_t> d;
  const hn::Rebind<float, decltype(d)> df;
  const hn::Rebind<std::uint16_t, decltype(d)> d16;
  const auto n = static_cast<std::int32_t>(hn::Lanes(d));
  // The lanes' bits must fit a float's exact integers and one mask word.
  if (n > 16 || width < n) {
    IndexEmptySamplesReference(samples, width, left, right);
    return;
  }
  const std::int32_t whole = width - width % n;  // the columns in whole vectors
  // Lane i: the mask bits 0 .. i, and the bits i and above.
  HWY_ALIGN std::int32_t atOrBelow[16];
  HWY_ALIGN std::int32_t atOrAbove[16];
  for (std::int32_t i = 0; i < n; ++i) {
    atOrBelow[i] = static_cast<std::int32_t>((2u << i) - 1);
    atOrAbove[i] = static_cast<std::int32_t>(~((1u << i) - 1));
  }
  const auto below = hn::Load(d, atOrBelow);
  const auto above = hn::Load(d, atOrAbove);
  const auto zero = hn::Zero(d);
  const auto bias = hn::Set(d, 127);
  // The bit number of a power of two, or of the highest bit of a value
  // below 2^24; 0 gives -127.
  auto highestBit = [&](auto bits) {
    return hn::Sub(hn::ShiftRight<23>(hn::BitCast(d, hn::ConvertTo(df, bits))), bias);
  };
  auto emptyMask = [&](std::int32_t c) {
    std::uint8_t bytes[8] = {};
    hn::StoreMaskBits(d16, hn::Eq(hn::LoadU(d16, samples + c), hn::Zero(d16)), bytes);
    std::uint32_t mask = 0;
    std::memcpy(&mask, bytes, sizeof(mask));
    return mask & ((1u << n) - 1);
  };

  std::int32_t last = kNoEmptyLeft;
  for (std::int32_t c = 0; c < whole; c += n) {
    const std::uint32_t mask = emptyMask(c);
    const auto bits = hn::And(hn::Set(d, static_cast<std::int32_t>(mask)), below);
    hn::StoreU(hn::IfThenElse(hn::Eq(bits, zero), hn::Set(d, last), hn::Add(hn::Set(d, c), highestBit(bits))), d,
               left + c);
    if (mask != 0) last = c + 31 - std::countl_zero(mask);
  }
  for (std::int32_t c = whole; c < width; ++c) {
    if (samples[c] == 0) last = c;
    left[c] = last;
  }
  left[width] = width;

  std::int32_t next = width;
  right[width] = width;
  for (std::int32_t c = width - 1; c >= whole; --c) {
    if (samples[c] == 0) next = c;
    right[c] = next;
  }
  for (std::int32_t c = whole - n; c >= 0; c -= n) {
    const std::uint32_t mask = emptyMask(c);
    const auto bits = hn::And(hn::Set(d, static_cast<std::int32_t>(mask)), above);
    const auto lowest = hn::And(bits, hn::Neg(bits));
    hn::StoreU(hn::IfThenElse(hn::Eq(bits, zero), hn::Set(d, next), hn::Add(hn::Set(d, c), highestBit(lowest))), d,
               right + c);
    if (mask != 0) next = c + std::countr_zero(mask);
  }
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine {

HWY_EXPORT(IndexEmptyAny);

void IndexEmptySamplesVector(const std::uint16_t* samples, std::int32_t width, std::int32_t* left,
                             std::int32_t* right) {
  HWY_DYNAMIC_DISPATCH(IndexEmptyAny)(samples, width, left, right);
}

}  // namespace engine
#endif
