// The vector ink look-up: as many pixels at once as the processor's widest
// vectors hold 32-bit lanes, with the reference's integer arithmetic (sums
// below 2^32, the divisor's exact reciprocal in 64-bit products) and the
// reference's ink rules as lane masks. The last pixels of a line go through
// the reference loop. Highway compiles it for every target and picks the
// best one the processor has.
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

// The weight table in the vector kernel's form, four 32-bit words per entry:
// the offsets of corners 1 and 2 (corner 0 is the base entry, corner 3 the
// base entry + (1, 1, 1)), the weights of corners 0 and 1, of 2 and 3, and
// the reciprocal of the divisor (below 2^32: every divisor is at least
// 43687).
inline constexpr int kStepEntries = 17 * 17 * 17;
struct InkVectorTable {
  std::array<std::uint32_t, kStepEntries * 4> words;
};
inline constexpr std::uint32_t kLastCornerOffset = 289 + 17 + 1;
const InkVectorTable& InkVectorSteps();

}  // namespace engine
#endif

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// One lane holds no 64-bit product: the reference serves.
static void InkLineVectorAny(const std::uint16_t* grid, int planes, int stride, const std::uint8_t* rgb,
                             std::uint16_t* const* out, std::int32_t count, std::int32_t start) {
  InkLutLineReference(grid, planes, stride, rgb, out, count, start);
}
#else
template <int Planes, int Stride>
void InkLineVector(const std::uint16_t* grid, const std::uint8_t* rgb, std::uint16_t* const* planes,
                   std::int32_t count, std::int32_t start) {
  const hn::ScalableTag<std::uint32_t> d;
  const hn::RebindToSigned<decltype(d)> di;
  const hn::Repartition<std::uint64_t, decltype(d)> d64;
  const hn::Rebind<std::uint16_t, decltype(d)> d16;
  const auto lanes = static_cast<std::int32_t>(hn::Lanes(d));
  const std::uint32_t* table = InkVectorSteps().words.data();
  // Grid values are read as 32-bit words at their own position and the low
  // half kept; the grid's very last value has no word after it, so the last
  // channel of the far corner is read one position early, high half kept.
  const auto* gridWords = reinterpret_cast<const std::uint32_t*>(grid);

  const auto ff = hn::Set(d, 0xFF);
  const auto low16 = hn::Set(d, 0xFFFF);
  const auto c255 = hn::Set(d, 255);
  const auto c15 = hn::Set(d, 15);
  const auto c16 = hn::Set(d, 16);
  const auto c17 = hn::Set(d, 17);
  const auto c289 = hn::Set(d, 289);
  const auto lastCorner = hn::Set(d, kLastCornerOffset);
  const auto zero = hn::Zero(d);
  const auto threeBytes = hn::Mul(hn::Iota(di, 0), hn::Set(di, 3));

  std::int32_t i = 0;
  // Each pixel is read as a 32-bit word: the last pixel's word would reach
  // past the line, so it is left to the reference.
  for (; i + lanes < count; i += lanes) {
    const auto words = hn::GatherOffset(
        d, reinterpret_cast<const std::uint32_t*>(rgb + static_cast<std::size_t>(i) * 3), threeBytes);
    const auto r = hn::And(words, ff);
    const auto g = hn::And(hn::ShiftRight<8>(words), ff);
    const auto b = hn::And(hn::ShiftRight<16>(words), ff);
    const auto rMax = hn::Eq(r, c255), gMax = hn::Eq(g, c255), bMax = hn::Eq(b, c255);
    const auto fr = hn::IfThenElse(rMax, c16, hn::And(r, c15));
    const auto fg = hn::IfThenElse(gMax, c16, hn::And(g, c15));
    const auto fb = hn::IfThenElse(bMax, c16, hn::And(b, c15));
    const auto step = hn::Add(hn::Mul(hn::Add(hn::Mul(fr, c17), fg), c17), fb);
    const auto base = hn::Add(hn::Add(hn::Mul(hn::ShiftRight<4>(r), c289), hn::Mul(hn::ShiftRight<4>(g), c17)),
                              hn::ShiftRight<4>(b));
    const auto entry = hn::BitCast(di, hn::ShiftLeft<2>(step));
    const auto offsets = hn::GatherIndex(d, table, entry);
    const auto w01 = hn::GatherIndex(d, table, hn::Add(entry, hn::Set(di, 1)));
    const auto w23 = hn::GatherIndex(d, table, hn::Add(entry, hn::Set(di, 2)));
    const auto reciprocal = hn::GatherIndex(d, table, hn::Add(entry, hn::Set(di, 3)));
    const auto w0 = hn::And(w01, low16), w1 = hn::ShiftRight<16>(w01);
    const auto w2 = hn::And(w23, low16), w3 = hn::ShiftRight<16>(w23);
    const auto stride = hn::Set(d, Stride);
    const auto e0 = hn::Mul(base, stride);
    const auto e1 = hn::Mul(hn::Add(base, hn::And(offsets, low16)), stride);
    const auto e2 = hn::Mul(hn::Add(base, hn::ShiftRight<16>(offsets)), stride);
    const auto e3 = hn::Mul(hn::Add(base, lastCorner), stride);
    const auto reciprocalOdd = hn::BitCast(d, hn::ShiftRight<32>(hn::BitCast(d64, reciprocal)));

    auto value = [&](const auto& position) {
      return hn::And(hn::GatherOffset(d, gridWords, hn::BitCast(di, hn::Add(position, position))), low16);
    };
    std::array<decltype(hn::Zero(d)), Stride> ink;
    for (int ch = 0; ch < Planes; ++ch) {
      const auto c = hn::Set(d, static_cast<std::uint32_t>(ch));
      const auto v0 = value(hn::Add(e0, c)), v1 = value(hn::Add(e1, c)), v2 = value(hn::Add(e2, c));
      const auto p3 = hn::Add(e3, c);
      const auto v3 = ch == Stride - 1
                          ? hn::ShiftRight<16>(hn::GatherOffset(
                                d, gridWords, hn::BitCast(di, hn::Sub(hn::Add(p3, p3), hn::Set(d, 2)))))
                          : value(p3);
      const auto sum = hn::Add(hn::Add(hn::Mul(w0, v0), hn::Mul(w1, v1)), hn::Add(hn::Mul(w2, v2), hn::Mul(w3, v3)));
      // (sum x reciprocal) >> 47 in 64-bit lanes: even lanes, then odd.
      const auto even = hn::ShiftRight<47>(hn::MulEven(sum, reciprocal));
      const auto sumOdd = hn::BitCast(d, hn::ShiftRight<32>(hn::BitCast(d64, sum)));
      const auto odd = hn::ShiftRight<47>(hn::MulEven(sumOdd, reciprocalOdd));
      ink[static_cast<std::size_t>(ch)] = hn::BitCast(d, hn::Or(even, hn::ShiftLeft<32>(odd)));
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
      // (254, 254, 254): W full, the inks as they were.
      const auto whiteOnly = hn::Eq(hn::And(words, hn::Set(d, 0xFFFFFF)), hn::Set(d, 0xFEFEFE));
      for (int p = 0; p < 4; ++p) {
        std::uint16_t* out = planes[p] + start + i;
        const auto before = hn::PromoteTo(d, hn::LoadU(d16, out));
        ink[static_cast<std::size_t>(p)] = hn::IfThenElse(whiteOnly, before, ink[static_cast<std::size_t>(p)]);
      }
      ink[4] = hn::IfThenElse(whiteOnly, hn::Set(d, 4080), ink[4]);
    }
    for (int p = 0; p < Planes; ++p)
      hn::StoreU(hn::DemoteTo(d16, hn::BitCast(di, ink[static_cast<std::size_t>(p)])), d16, planes[p] + start + i);
  }
  if (i < count) {
    std::uint16_t* rest[Planes];
    for (int p = 0; p < Planes; ++p) rest[p] = planes[p] + start + i;
    InkLutLineReference(grid, Planes, Stride, rgb + static_cast<std::size_t>(i) * 3, rest, count - i, 0);
  }
}

static void InkLineVectorAny(const std::uint16_t* grid, int planes, int stride, const std::uint8_t* rgb,
                             std::uint16_t* const* out, std::int32_t count, std::int32_t start) {
  if (planes == 5)
    InkLineVector<5, 5>(grid, rgb, out, count, start);
  else if (stride == 5)
    InkLineVector<4, 5>(grid, rgb, out, count, start);
  else
    InkLineVector<4, 4>(grid, rgb, out, count, start);
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine {

const InkVectorTable& InkVectorSteps() {
  static const InkVectorTable table = [] {
    InkVectorTable t{};
    const TetrahedralStep* steps = TetrahedralSteps();
    for (int n = 0; n < kStepEntries; ++n) {
      const TetrahedralStep& s = steps[n];
      t.words[n * 4 + 0] = s.offset[1] | std::uint32_t{s.offset[2]} << 16;
      t.words[n * 4 + 1] = s.weight[0] | std::uint32_t{s.weight[1]} << 16;
      t.words[n * 4 + 2] = s.weight[2] | std::uint32_t{s.weight[3]} << 16;
      t.words[n * 4 + 3] = static_cast<std::uint32_t>(s.reciprocal);
    }
    return t;
  }();
  return table;
}

HWY_EXPORT(InkLineVectorAny);

void InkLutLineVector(const std::uint16_t* grid, int planes, int stride, const std::uint8_t* rgb,
                      std::uint16_t* const* out, std::int32_t count, std::int32_t start) {
  HWY_DYNAMIC_DISPATCH(InkLineVectorAny)(grid, planes, stride, rgb, out, count, start);
}

}  // namespace engine
#endif
