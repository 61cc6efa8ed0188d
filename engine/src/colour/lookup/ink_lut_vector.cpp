// The vector ink look-up: as many pixels at once as the processor's widest
// vectors hold 32-bit lanes, with the reference's integer arithmetic (sums
// below 2^32, the divisor's exact reciprocal in 64-bit products) and the
// reference's ink rules as lane masks. The pixels are read as three byte
// planes; each pixel's tetrahedron (corners and weights) is worked out in
// the lanes from its fractions instead of read from the weight table. The
// grid has no gathers: each corner of a pixel comes in one 128-bit load (all
// its channels), one pixel per 128-bit block, and the blocks are turned into
// one vector per channel and corner pair. The last pixels of a line go
// through the reference loop. Highway compiles it for every target and
// picks the best one the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ink_lut_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <array>

#include "ink_lut_kernels.h"
#include "tetrahedral_kernel.h"

#ifndef ENGINE_INK_LUT_VECTOR_ONCE
#define ENGINE_INK_LUT_VECTOR_ONCE
namespace engine {

// A corner's stored weight for `sixteenths` (0..16) of the cell:
// trunc(s x 65536 / 24) = 2730 s + trunc(2 s / 3), the last term as
// (86 s) >> 7, so the whole as (349526 s) >> 7 (2730 x 128 + 86), exact for
// every s up to 16 (the lanes compute it this way).
inline constexpr std::uint32_t kCornerWeightFactor = 2730 * 128 + 86;
constexpr std::uint32_t InkCornerWeight(std::uint32_t sixteenths) { return (sixteenths * kCornerWeightFactor) >> 7; }
constexpr bool CornerWeightsFollowTheRule() {
  for (std::uint32_t s = 0; s <= 16; ++s)
    if (InkCornerWeight(s) != s * 65536 / 24) return false;
  return true;
}
static_assert(CornerWeightsFollowTheRule());
// The sum of a cell's four stored weights loses 0 to 3 of a full weight; the
// reciprocal of each divisor, indexed by that loss.
inline constexpr std::uint32_t kFullCornerWeight = InkCornerWeight(16);  // 43690
constexpr std::uint32_t InkReciprocal(std::uint32_t loss) {
  const std::uint64_t divisor = kFullCornerWeight - loss;
  return static_cast<std::uint32_t>(((std::uint64_t{1} << kReciprocalShift) + divisor - 1) / divisor);
}
// The entry offset of the cell's far corner, one step along every axis.
inline constexpr std::uint32_t kLastCornerOffset = 289 + 17 + 1;

}  // namespace engine
#endif

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// One lane holds no 64-bit product: the reference serves.
static void InkLineVectorAny(const std::uint16_t* grid, int planes, int stride, const std::uint8_t* rgb,
                             std::uint16_t* const* out, std::int32_t count, std::int32_t start,
                             WhiteOnlyInks whiteOnlyInks) {
  InkLutLineReference(grid, planes, stride, rgb, out, count, start, whiteOnlyInks);
}
#else
template <class D, class V>
HWY_INLINE V CornerWeight(D d, V sixteenths) {
  return hn::ShiftRight<7>(hn::Mul(sixteenths, hn::Set(d, kCornerWeightFactor)));
}

// Pixels are taken in 4 groups of one pixel per 128-bit block: block b of
// group g holds pixel 4b + g, so that turning the groups' words into
// channels (TransposeWords) gives the pixels in order.
inline constexpr std::size_t kGroups = 4;

// Block b from bytes + offsets[4b] + adjust: 8 values.
template <class D16>
HWY_INLINE hn::Vec<D16> LoadBlocks(D16 d16, const std::uint8_t* bytes, const std::uint32_t* offsets,
                                   std::size_t adjust) {
  const hn::Full128<std::uint16_t> d128;
  const auto block = [&](std::size_t b) {
    return hn::LoadU(d128, reinterpret_cast<const std::uint16_t*>(bytes + offsets[kGroups * b] + adjust));
  };
  constexpr std::size_t kBlocks = sizeof(hn::Vec<D16>) / 16;
  if constexpr (kBlocks == 1) {
    return block(0);
  } else if constexpr (kBlocks == 2) {
    return hn::Combine(d16, block(1), block(0));
  } else {
    static_assert(kBlocks == 4);
    const hn::Half<D16> half;
    return hn::Combine(d16, hn::Combine(half, block(3), block(2)), hn::Combine(half, block(1), block(0)));
  }
}

// Words 0..3 of each group's blocks as four vectors of every pixel in order.
template <class D, class V>
HWY_INLINE void TransposeWords(D d, const std::array<V, kGroups>& group, std::array<V, 5>& word) {
  const hn::Repartition<std::uint64_t, D> d64;
  const auto t0 = hn::BitCast(d64, hn::InterleaveLower(d, group[0], group[1]));
  const auto t1 = hn::BitCast(d64, hn::InterleaveUpper(d, group[0], group[1]));
  const auto t2 = hn::BitCast(d64, hn::InterleaveLower(d, group[2], group[3]));
  const auto t3 = hn::BitCast(d64, hn::InterleaveUpper(d, group[2], group[3]));
  word[0] = hn::BitCast(d, hn::InterleaveLower(d64, t0, t2));
  word[1] = hn::BitCast(d, hn::InterleaveUpper(d64, t0, t2));
  word[2] = hn::BitCast(d, hn::InterleaveLower(d64, t1, t3));
  word[3] = hn::BitCast(d, hn::InterleaveUpper(d64, t1, t3));
}

// Word 0 of each group's blocks, every pixel in order.
template <class D, class V>
HWY_INLINE V FirstWords(D d, const std::array<V, kGroups>& group) {
  const hn::Repartition<std::uint64_t, D> d64;
  const auto t0 = hn::BitCast(d64, hn::InterleaveLower(d, group[0], group[1]));
  const auto t2 = hn::BitCast(d64, hn::InterleaveLower(d, group[2], group[3]));
  return hn::BitCast(d, hn::InterleaveLower(d64, t0, t2));
}

template <int Planes, int Stride>
void InkLineVector(const std::uint16_t* grid, const std::uint8_t* rgb, std::uint16_t* const* planes,
                   std::int32_t count, std::int32_t start, WhiteOnlyInks whiteOnlyInks) {
  const hn::ScalableTag<std::uint32_t> d;
  const hn::RebindToSigned<decltype(d)> di;
  const hn::Repartition<std::uint64_t, decltype(d)> d64;
  const hn::Rebind<std::uint16_t, decltype(d)> d16;
  const hn::Rebind<std::uint8_t, decltype(d)> d8;
  const hn::Repartition<std::uint16_t, decltype(d)> dBlocks;
  const auto lanes = static_cast<std::int32_t>(hn::Lanes(d));
  // A corner's 8 values from its entry on: its channels and what follows,
  // which stays inside the grid for every corner but the last, the grid's
  // last entry for a pixel of the top cell; that corner is read as the 8
  // values ending with its channels and moved down.
  const auto* gridBytes = reinterpret_cast<const std::uint8_t*>(grid);
  constexpr std::size_t lastCornerEnd = kLastCornerOffset * 2 * Stride - 2 * (8 - Stride);
  HWY_ALIGN std::uint32_t cornerAt[3][HWY_MAX_BYTES / 4];

  const auto low16 = hn::Set(d, 0xFFFF);
  const auto c254 = hn::Set(d, 254);
  const auto c255 = hn::Set(d, 255);
  const auto c15 = hn::Set(d, 15);
  const auto c16 = hn::Set(d, 16);
  const auto zero = hn::Zero(d);
  // Byte offsets in the grid: an entry holds Stride values of 2 bytes.
  const auto rStep = hn::Set(d, 289 * 2 * Stride), gStep = hn::Set(d, 17 * 2 * Stride), bStep = hn::Set(d, 2 * Stride);
  const auto lastCorner = hn::Set(d, kLastCornerOffset * 2 * Stride);
  const auto fullWeight = hn::Set(d, kFullCornerWeight);
  HWY_ALIGN static constexpr std::uint32_t kReciprocals[4] = {InkReciprocal(0), InkReciprocal(1), InkReciprocal(2),
                                                               InkReciprocal(3)};
  const auto reciprocals = hn::LoadDup128(d, kReciprocals);

  std::int32_t i = 0;
  for (; i + lanes <= count; i += lanes) {
    hn::Vec<decltype(d8)> r8, g8, b8;
    hn::LoadInterleaved3(d8, rgb + static_cast<std::size_t>(i) * 3, r8, g8, b8);
    const auto r = hn::PromoteTo(d, r8), g = hn::PromoteTo(d, g8), b = hn::PromoteTo(d, b8);
    const auto rMax = hn::Eq(r, c255), gMax = hn::Eq(g, c255), bMax = hn::Eq(b, c255);
    const auto fr = hn::IfThenElse(rMax, c16, hn::And(r, c15));
    const auto fg = hn::IfThenElse(gMax, c16, hn::And(g, c15));
    const auto fb = hn::IfThenElse(bMax, c16, hn::And(b, c15));

    // The tetrahedron: fractions sorted f1 >= f2 >= f3; corner 1 is one step
    // along the axis of f1, corner 2 one step along every axis but that of
    // f3. On a tie the corner between has no weight, so either axis serves.
    const auto f1 = hn::Max(hn::Max(fr, fg), fb);
    const auto f3 = hn::Min(hn::Min(fr, fg), fb);
    const auto f2 = hn::Sub(hn::Sub(hn::Add(hn::Add(fr, fg), fb), f1), f3);
    const auto w0 = CornerWeight(d, hn::Sub(c16, f1));
    const auto w1 = CornerWeight(d, hn::Sub(f1, f2));
    const auto w2 = CornerWeight(d, hn::Sub(f2, f3));
    const auto w3 = CornerWeight(d, f3);
    const auto loss = hn::Sub(fullWeight, hn::Add(hn::Add(w0, w1), hn::Add(w2, w3)));
    const auto reciprocal = hn::TableLookupLanes(reciprocals, hn::IndicesFromVec(d, loss));
    const auto reciprocalOdd = hn::BitCast(d, hn::ShiftRight<32>(hn::BitCast(d64, reciprocal)));

    const auto step1 = hn::IfThenElse(hn::Eq(fr, f1), rStep, hn::IfThenElse(hn::Eq(fg, f1), gStep, bStep));
    const auto step2 = hn::Sub(lastCorner, hn::IfThenElse(hn::Eq(fb, f3), bStep, hn::IfThenElse(hn::Eq(fg, f3), gStep, rStep)));
    const auto base = hn::Add(hn::Add(hn::Mul(hn::ShiftRight<4>(r), rStep), hn::Mul(hn::ShiftRight<4>(g), gStep)),
                              hn::Mul(hn::ShiftRight<4>(b), bStep));
    hn::Store(base, d, cornerAt[0]);
    hn::Store(hn::Add(base, step1), d, cornerAt[1]);
    hn::Store(hn::Add(base, step2), d, cornerAt[2]);
    // Read back from memory: plain loads, where lane extractions cost more.
    asm volatile("" : : "r"(cornerAt) : "memory");

    // Each corner's values come in one 128-bit load per pixel, one pixel per
    // block; the corners are paired into 32-bit words (corner 0 with 1, 2
    // with 3) and the words turned to one vector per channel.
    std::array<hn::Vec<decltype(d)>, 4> pairs01, pairs23, high01, high23;
#pragma GCC unroll 4
    for (std::size_t group = 0; group < kGroups; ++group) {
      const auto c0 = LoadBlocks(dBlocks, gridBytes, cornerAt[0] + group, 0);
      const auto c1 = LoadBlocks(dBlocks, gridBytes, cornerAt[1] + group, 0);
      const auto c2 = LoadBlocks(dBlocks, gridBytes, cornerAt[2] + group, 0);
      const auto c3 = hn::ShiftRightLanes<8 - Stride>(dBlocks, LoadBlocks(dBlocks, gridBytes, cornerAt[0] + group, lastCornerEnd));
      pairs01[group] = hn::BitCast(d, hn::InterleaveLower(dBlocks, c0, c1));
      pairs23[group] = hn::BitCast(d, hn::InterleaveLower(dBlocks, c2, c3));
      if constexpr (Planes == 5) {
        high01[group] = hn::BitCast(d, hn::InterleaveUpper(dBlocks, c0, c1));
        high23[group] = hn::BitCast(d, hn::InterleaveUpper(dBlocks, c2, c3));
      }
    }
    std::array<hn::Vec<decltype(d)>, 5> channel01, channel23;
    TransposeWords(d, pairs01, channel01);
    TransposeWords(d, pairs23, channel23);
    if constexpr (Planes == 5) {
      channel01[4] = FirstWords(d, high01);
      channel23[4] = FirstWords(d, high23);
    }

    // sum(weight x value) / divisor through the reciprocal: (sum x
    // reciprocal) >> 47 in 64-bit lanes, even lanes, then odd.
    auto divide = [&](const auto& sum) {
      const auto even = hn::ShiftRight<kReciprocalShift>(hn::MulEven(sum, reciprocal));
      const auto sumOdd = hn::BitCast(d, hn::ShiftRight<32>(hn::BitCast(d64, sum)));
      const auto odd = hn::ShiftRight<kReciprocalShift>(hn::MulEven(sumOdd, reciprocalOdd));
      return hn::BitCast(d, hn::Or(even, hn::ShiftLeft<32>(odd)));
    };
    std::array<hn::Vec<decltype(d)>, 5> ink;
#pragma GCC unroll 5
    for (std::size_t ch = 0; ch < Planes; ++ch) {
      const auto sum = hn::Add(hn::Add(hn::Mul(w0, hn::And(channel01[ch], low16)), hn::Mul(w1, hn::ShiftRight<16>(channel01[ch]))),
                               hn::Add(hn::Mul(w2, hn::And(channel23[ch], low16)), hn::Mul(w3, hn::ShiftRight<16>(channel23[ch]))));
      ink[ch] = divide(sum);
    }

    // A pure primary: no black, and the least present ink (Y before M
    // before C on a tie) gone unless the pixel is grey.
    const auto primary = hn::Or(hn::Or(rMax, gMax), bMax);
    const auto grey = hn::And(hn::Eq(r, g), hn::Eq(g, b));
    const auto loses = hn::AndNot(grey, primary);
    auto& k = ink[0];
    auto& y = ink[1];
    auto& cy = ink[2];
    auto& m = ink[3];
    const auto mSmaller = hn::Lt(m, y);
    const auto cSmallest = hn::Lt(cy, hn::Min(y, m));
    const auto loseC = hn::And(loses, cSmallest);
    const auto loseM = hn::And(loses, hn::AndNot(cSmallest, mSmaller));
    const auto loseY = hn::AndNot(hn::Or(cSmallest, mSmaller), loses);
    k = hn::IfThenElse(primary, zero, k);
    y = hn::IfThenElse(loseY, zero, y);
    m = hn::IfThenElse(loseM, zero, m);
    cy = hn::IfThenElse(loseC, zero, cy);

    if constexpr (Planes == 5) {
      // (254, 254, 254): W full, the inks as they were (or cleared).
      const auto whiteOnly = hn::And(hn::And(hn::Eq(r, c254), hn::Eq(g, c254)), hn::Eq(b, c254));
      if (!hn::AllFalse(d, whiteOnly)) {
        for (std::size_t p = 0; p < 4; ++p) {
          if (whiteOnlyInks == WhiteOnlyInks::kCleared) {
            ink[p] = hn::IfThenElse(whiteOnly, zero, ink[p]);
            continue;
          }
          std::uint16_t* out = planes[p] + start + i;
          const auto before = hn::PromoteTo(d, hn::LoadU(d16, out));
          ink[p] = hn::IfThenElse(whiteOnly, before, ink[p]);
        }
        ink[4] = hn::IfThenElse(whiteOnly, hn::Set(d, 4080), ink[4]);
      }
    }
    for (std::size_t p = 0; p < Planes; ++p)
      hn::StoreU(hn::DemoteTo(d16, hn::BitCast(di, ink[p])), d16, planes[p] + start + i);
  }
  if (i < count) {
    std::uint16_t* rest[Planes];
    for (int p = 0; p < Planes; ++p) rest[p] = planes[p] + start + i;
    InkLutLineReference(grid, Planes, Stride, rgb + static_cast<std::size_t>(i) * 3, rest, count - i, 0,
                        whiteOnlyInks);
  }
}

static void InkLineVectorAny(const std::uint16_t* grid, int planes, int stride, const std::uint8_t* rgb,
                             std::uint16_t* const* out, std::int32_t count, std::int32_t start,
                             WhiteOnlyInks whiteOnlyInks) {
  if (planes == 5)
    InkLineVector<5, 5>(grid, rgb, out, count, start, whiteOnlyInks);
  else if (stride == 5)
    InkLineVector<4, 5>(grid, rgb, out, count, start, whiteOnlyInks);
  else
    InkLineVector<4, 4>(grid, rgb, out, count, start, whiteOnlyInks);
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine {

HWY_EXPORT(InkLineVectorAny);

void InkLutLineVector(const std::uint16_t* grid, int planes, int stride, const std::uint8_t* rgb,
                      std::uint16_t* const* out, std::int32_t count, std::int32_t start, WhiteOnlyInks whiteOnlyInks) {
  HWY_DYNAMIC_DISPATCH(InkLineVectorAny)(grid, planes, stride, rgb, out, count, start, whiteOnlyInks);
}

}  // namespace engine
#endif
