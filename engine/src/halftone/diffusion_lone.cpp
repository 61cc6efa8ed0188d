// A lone plane's line loop. The error chain from pixel to pixel is the
// loop's critical path and a lone plane has nothing to run beside it, so
// what depends on the ink alone is worked out in vectors a block of eight
// pixels (one output byte) at a time: in a block of ink below full ink (most
// of a photograph) each step's threshold and the cell above with the ink's
// contribution, after which the chain is three dependent steps per pixel
// (compare, select, add). Blocks without ink, of full ink or of mixed kinds
// take the roads of the plain loop (diffusion_line.cpp). Highway compiles it
// for every target and picks the best one the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "diffusion_lone.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <utility>

#include "diffusion_block_tables.h"
#include "diffusion_line.h"
#include "diffusion_lone.h"
#include "diffusion_tables.h"

#ifndef ENGINE_DIFFUSION_LONE_ONCE
#define ENGINE_DIFFUSION_LONE_ONCE
namespace engine {
namespace {

// What the loop turns the samples into before diffusing them, and how the
// dots become bits: one-bit diffusion takes the samples as they are; the
// three-level white diffuses up to half of full white into the first
// layer, solid above it, where the rest, doubled, is diffused into the
// second.
enum class Levels { kOneBit, kThree };

constexpr std::uint32_t kHalfWhite = 32640;

// A full dot when `value` reaches `limit`, else 0: what a dot takes off the
// error; `dot` tells which. Dots fall at random, so this must not become a
// branch (mispredicted half the time): on x86 a conditional move, elsewhere
// a mask.
struct Dot {
  std::int32_t taken;
  std::uint32_t dot;
};
inline Dot DotAt(std::int32_t value, std::int32_t limit) {
#if defined(__x86_64__) || defined(__i386__)
  std::int32_t taken;
  std::uint32_t dot;
  asm("xorl %[taken], %[taken]\n\t"
      "xorl %[dot], %[dot]\n\t"
      "cmpl %[limit], %[value]\n\t"
      "cmovgel %[full], %[taken]\n\t"
      "setge %b[dot]"
      : [taken] "=&r"(taken), [dot] "=&q"(dot)
      : [value] "r"(value), [limit] "rm"(limit), [full] "r"(kFullDot)
      : "cc");
  return {taken, dot};
#else
  const std::uint32_t dot = value >= limit ? 1u : 0u;
  return {-static_cast<std::int32_t>(dot) & kFullDot, dot};
#endif
}

}  // namespace
}  // namespace engine
#endif

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
static void OneBitLineAny(DiffusionState& state, const std::uint16_t* in, std::uint8_t* out, std::int32_t width,
                          std::int32_t start) {
  DiffuseOneBitLine(state, in, out, width, start);
}
static void ThreeLevelLineAny(DiffusionState& state, const std::uint16_t* in, std::uint8_t* first,
                              std::uint8_t* second, std::int32_t width, std::int32_t start) {
  DiffuseThreeLevelLine(state, in, first, second, width, start);
}
#else
using D32 = hn::FixedTag<std::int32_t, 4>;
using DU32 = hn::FixedTag<std::uint32_t, 4>;
using DSamples = hn::FixedTag<std::uint16_t, kDiffusionBlock>;
using VU32 = hn::Vec<DU32>;

// Lone cells lie two apart (the other row between them).
constexpr std::int32_t kLoneStride = 2;

// A plane's table and seed positions along the line.
struct Track {
  std::uint32_t threshold = 0;
  std::uint32_t seed = 0;
};

// The value the chain diffuses for a sample: the sample itself, or with
// three levels the part below half white, or above it doubled.
template <Levels L>
HWY_INLINE VU32 Diffused(VU32 samples) {
  if constexpr (L == Levels::kOneBit) {
    return samples;
  } else {
    const DU32 du;
    const auto upper = hn::Gt(samples, hn::Set(du, kHalfWhite));
    return hn::ShiftLeft<1>(hn::Sub(samples, hn::IfThenElseZero(upper, hn::Set(du, kHalfWhite))));
  }
}
template <Levels L>
inline std::uint32_t Diffused(std::uint32_t sample) {
  if constexpr (L == Levels::kOneBit) return sample;
  return (sample - (sample > kHalfWhite ? kHalfWhite : 0u)) * 2u;
}

// One pixel as the plain loop decides it (OneBitStep): full ink (and
// above) always a dot without a table step, no ink never a dot and the
// next seed for its cell, otherwise a dot at or above the threshold.
inline std::uint32_t PixelStep(std::uint32_t ink, std::int32_t& before, std::int32_t above, Track& track,
                               const DiffusionBlockTables& tables) {
  const bool full = ink >= kFullInk;
  const bool zero = ink == 0;
  const std::int32_t contribution = full ? kFullDot : static_cast<std::int32_t>(ink << 8);
  const std::int32_t limit = full ? kAlwaysDot : (zero ? kNoInkMark : tables.thresholds[track.threshold]);
  const std::int32_t seed = tables.seeds[track.seed];
  track.threshold = (track.threshold + (full ? 0u : 1u)) & kTableMask;
  track.seed = (track.seed + (zero ? 1u : 0u)) & kSeedMask;
  const std::int32_t v = (before + (above + 2 * contribution)) >> 1;
  const Dot dot = DotAt(v, limit);
  before = zero ? seed : v - dot.taken;
  return dot.dot;
}

template <bool Forward, Levels L>
HWY_INLINE void LoneLineIn(DiffusionState& state, const std::uint16_t* in, std::uint8_t* first, std::uint8_t* second,
                           std::int32_t width, std::int32_t start) {
  const D32 d;
  const DU32 du;
  const DSamples ds;
  const DiffusionBlockTables& tables = DiffusionTablesOfBlocks();
  std::int32_t* const row = state.cells + state.currentOffset;
  const std::int32_t* const above = state.cells + state.previousOffset;
  Track track{static_cast<std::uint32_t>(start) & kTableMask, static_cast<std::uint32_t>(state.seedPosition) & kSeedMask};
  std::int32_t before = Forward ? row[-kLoneStride] : row[kLoneStride * width];
  const std::int32_t blocks = (width + kDiffusionBlock - 1) / kDiffusionBlock;
  for (std::int32_t b = 0; b < blocks; ++b) {
    const std::int32_t x0 = (Forward ? b : blocks - 1 - b) * kDiffusionBlock;
    const std::int32_t count = width - x0 < kDiffusionBlock ? width - x0 : kDiffusionBlock;
    // The block's dots, pixel k in bit 7 - k as in the output byte.
    std::uint32_t dots = 0;
    bool done = false;
    if (count == kDiffusionBlock) {
      const auto samples = hn::LoadU(ds, in + x0);
      const hn::Half<DSamples> dHalf;
      const VU32 ink[2] = {Diffused<L>(hn::PromoteTo(du, hn::LowerHalf(dHalf, samples))),
                           Diffused<L>(hn::PromoteTo(du, hn::UpperHalf(dHalf, samples)))};
      const auto one = hn::Set(du, 1u);
      const auto most = hn::Set(du, kFullInk - 2);
      // ink - 1 wraps no ink to the top: plain ink has ink - 1 up to full ink - 2.
      const auto less0 = hn::Sub(ink[0], one);
      const auto less1 = hn::Sub(ink[1], one);
      const auto outside = hn::Or(hn::Sub(less0, hn::Min(less0, most)), hn::Sub(less1, hn::Min(less1, most)));
      const bool plain = hn::AllTrue(du, hn::Eq(outside, hn::Zero(du)));
      const auto full = hn::Set(du, kFullInk);
      if (!plain && hn::AllTrue(du, hn::Eq(hn::Or(ink[0], ink[1]), hn::Zero(du)))) {
        // No ink: no dots, and each cell takes the next seed; the
        // thresholds step on.
        for (std::int32_t i = 0; i < kDiffusionBlock; ++i)
          row[kLoneStride * (x0 + (Forward ? i : kDiffusionBlock - 1 - i))] = tables.seeds[track.seed + i];
        track.seed = (track.seed + kDiffusionBlock) & kSeedMask;
        track.threshold = (track.threshold + kDiffusionBlock) & kTableMask;
        before = row[kLoneStride * (Forward ? x0 + kDiffusionBlock - 1 : x0)];
        done = true;
      } else if (!plain && hn::AllTrue(du, hn::Eq(hn::Min(hn::Min(ink[0], ink[1]), full), full))) {
        // Full ink: a dot everywhere, the error the mean of the cells,
        // no table step.
        for (std::int32_t i = 0; i < kDiffusionBlock; ++i) {
          const std::int32_t x = x0 + (Forward ? i : kDiffusionBlock - 1 - i);
          before = (before + above[kLoneStride * x]) >> 1;
          row[kLoneStride * x] = before;
        }
        dots = 0xFF;
        done = true;
      } else if (plain) {
        // The cell above with twice the contribution, by pixel; the
        // doubled thresholds, by step.
        HWY_ALIGN std::int32_t plus[kDiffusionBlock];
        HWY_ALIGN std::int32_t twiceThreshold[kDiffusionBlock];
        for (int h = 0; h < 2; ++h) {
          const std::int32_t* cells = above + kLoneStride * (x0 + 4 * h);
          const auto cellsAbove = hn::ConcatEven(d, hn::LoadU(d, cells + 4), hn::LoadU(d, cells));
          hn::Store(hn::Add(cellsAbove, hn::BitCast(d, hn::ShiftLeft<9>(ink[h]))), d, plus + 4 * h);
          const auto threshold = hn::LoadU(d, tables.thresholds + track.threshold + 4 * h);
          hn::Store(hn::Add(threshold, threshold), d, twiceThreshold + 4 * h);
        }
        track.threshold = (track.threshold + kDiffusionBlock) & kTableMask;
        // The chain runs on the sum before the halving: the value is s / 2
        // (rounded down) and reaches the threshold t exactly when s reaches
        // 2 t; a dot takes a full dot off what joins the next pixel.
        // The next sum is the value plus the next pixel's part, less what
        // the dot took: the dot's choice and the halving run side by side,
        // so that three dependent steps per pixel remain.
        std::int32_t sum = before + plus[Forward ? 0 : kDiffusionBlock - 1];
#pragma GCC unroll 8
        for (std::int32_t i = 0; i < kDiffusionBlock; ++i) {
          const std::int32_t k = Forward ? i : kDiffusionBlock - 1 - i;
          const Dot dot = DotAt(sum, twiceThreshold[i]);
          const std::int32_t value = sum >> 1;
          row[kLoneStride * (x0 + k)] = value - dot.taken;
          dots |= dot.dot << (7 - k);
          if (i + 1 < kDiffusionBlock)
            sum = (value + plus[Forward ? k + 1 : k - 1]) - dot.taken;
          else
            before = value - dot.taken;
        }
        done = true;
      }
    }
    if (!done) {
      for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t k = Forward ? i : count - 1 - i;
        const std::int32_t x = x0 + k;
        dots |= PixelStep(Diffused<L>(in[x]), before, above[kLoneStride * x], track, tables) << (7 - k);
        row[kLoneStride * x] = before;
      }
    }
    if constexpr (L == Levels::kOneBit) {
      first[x0 / kDiffusionBlock] = static_cast<std::uint8_t>(dots);
    } else {
      // Solid above half white: the first layer prints there, the second
      // where a dot falls too.
      std::uint32_t solid = 0;
      for (std::int32_t k = 0; k < count; ++k) solid |= (in[x0 + k] > kHalfWhite ? 1u : 0u) << (7 - k);
      first[x0 / kDiffusionBlock] = static_cast<std::uint8_t>(solid | dots);
      second[x0 / kDiffusionBlock] = static_cast<std::uint8_t>(solid & dots);
    }
  }
  state.seedPosition = static_cast<std::int32_t>(track.seed);
}

template <Levels L>
HWY_INLINE void LoneLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* first, std::uint8_t* second,
                         std::int32_t width, std::int32_t start) {
  const bool forward = state.forwardNext;
  if (forward)
    LoneLineIn<true, L>(state, in, first, second, width, start);
  else
    LoneLineIn<false, L>(state, in, first, second, width, start);
  state.forwardNext = !forward;
  std::swap(state.currentOffset, state.previousOffset);
}

static void OneBitLineAny(DiffusionState& state, const std::uint16_t* in, std::uint8_t* out, std::int32_t width,
                          std::int32_t start) {
  if (state.stride != kLoneStride) return DiffuseOneBitLine(state, in, out, width, start);
  LoneLine<Levels::kOneBit>(state, in, out, nullptr, width, start);
}
static void ThreeLevelLineAny(DiffusionState& state, const std::uint16_t* in, std::uint8_t* first,
                              std::uint8_t* second, std::int32_t width, std::int32_t start) {
  if (state.stride != kLoneStride) return DiffuseThreeLevelLine(state, in, first, second, width, start);
  LoneLine<Levels::kThree>(state, in, first, second, width, start);
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();
#if HWY_ONCE
namespace engine {

HWY_EXPORT(OneBitLineAny);
HWY_EXPORT(ThreeLevelLineAny);

void DiffuseOneBitLoneLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* out, std::int32_t width,
                           std::int32_t start) {
  HWY_DYNAMIC_DISPATCH(OneBitLineAny)(state, in, out, width, start);
}

void DiffuseThreeLevelLoneLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* first,
                               std::uint8_t* second, std::int32_t width, std::int32_t start) {
  HWY_DYNAMIC_DISPATCH(ThreeLevelLineAny)(state, in, first, second, width, start);
}

}  // namespace engine
#endif
