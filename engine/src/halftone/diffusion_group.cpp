// The colour group's line loop: the four planes in the four 32-bit lanes of
// one vector, so that one chain of vector steps carries every plane's error
// along the line. The chain is the loop's critical path (three or four
// dependent vector steps per pixel); what depends on a plane's ink alone
// (its contribution, its threshold or the marks of full and no ink, its
// seed) is worked out beside it, a block of eight pixels (one output byte)
// at a time, so that the processor overlaps it with the chain. In a block
// whose planes all have ink below full ink (most of a photograph), the
// thresholds are runs of the table and everything stays in registers; in
// the others each plane is worked out as a whole vector where its block is
// of one kind (no ink, full ink, ink below full ink), else pixel by pixel,
// and turned into steps. The dots gather as bits in the lanes, one byte per
// plane and block. Highway compiles it for every target and picks the best
// one the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "diffusion_group.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <limits>
#include <utility>

#include "diffusion_block_tables.h"
#include "diffusion_group.h"
#include "diffusion_line.h"
#include "diffusion_tables.h"

#ifndef ENGINE_DIFFUSION_GROUP_ONCE
#define ENGINE_DIFFUSION_GROUP_ONCE
namespace engine {
namespace {

constexpr std::int32_t kBlock = kDiffusionBlock;

// Byte lookups that spread step i (0..3) of a group of four steps (byte
// 4 i + p for plane p) into byte 2 of lane p, the other bytes 0: the
// threshold byte t becomes t x 65536.
alignas(16) constexpr std::uint8_t kSpreadStep[4][16] = {
    {0x80, 0x80, 0, 0x80, 0x80, 0x80, 1, 0x80, 0x80, 0x80, 2, 0x80, 0x80, 0x80, 3, 0x80},
    {0x80, 0x80, 4, 0x80, 0x80, 0x80, 5, 0x80, 0x80, 0x80, 6, 0x80, 0x80, 0x80, 7, 0x80},
    {0x80, 0x80, 8, 0x80, 0x80, 0x80, 9, 0x80, 0x80, 0x80, 10, 0x80, 0x80, 0x80, 11, 0x80},
    {0x80, 0x80, 12, 0x80, 0x80, 0x80, 13, 0x80, 0x80, 0x80, 14, 0x80, 0x80, 0x80, 15, 0x80}};

// A byte with its bits in the opposite order: the masks give the first
// pixel in bit 0, the planes want it in bit 7.
constexpr std::array<std::uint8_t, 256> kReversedBits = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned r = 0;
    for (unsigned k = 0; k < 8; ++k) r |= ((b >> k) & 1u) << (7 - k);
    table[b] = static_cast<std::uint8_t>(r);
  }
  return table;
}();

// The group's planes one after the other, for targets without vectors.
void GroupLineByPlane(const DiffusionGroup& group, std::int32_t width,
                      const std::array<std::int32_t, kDiffusionGroupPlanes>& starts) {
  for (std::size_t p = 0; p < group.states.size(); ++p)
    DiffuseOneBitLine(*group.states[p], group.in[p], group.out[p], width, starts[p]);
}

// Every plane of the group ends its line as DiffuseOneBitLine ends it.
void FinishGroupLine(const DiffusionGroup& group) {
  for (DiffusionState* state : group.states) {
    state->forwardNext = !state->forwardNext;
    std::swap(state->currentOffset, state->previousOffset);
  }
}

// A plane's table and seed positions along the line.
struct Track {
  std::uint32_t threshold = 0;
  std::uint32_t seed = 0;
};

// One pixel's ink worked out as the chain wants it: 2 x its contribution
// (full ink and above count as full ink), what its value is compared with,
// and the seed that a pixel without ink takes.
struct PixelInk {
  std::int32_t twiceContribution;
  std::int32_t threshold;
  std::int32_t seed;
};

inline PixelInk WorkOutPixel(std::uint32_t ink, Track& track, const DiffusionBlockTables& tables) {
  const bool full = ink >= kFullInk;
  const bool zero = ink == 0;
  PixelInk pixel{static_cast<std::int32_t>((full ? kFullInk : ink) << 9),
                 full ? kAlwaysDot : (zero ? kNoInkMark : tables.thresholds[track.threshold]),
                 zero ? tables.seeds[track.seed] : 0};
  track.threshold = (track.threshold + (full ? 0u : 1u)) & kTableMask;
  track.seed = (track.seed + (zero ? 1u : 0u)) & kSeedMask;
  return pixel;
}

}  // namespace
}  // namespace engine
#endif

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// One lane holds one plane: the planes go one after the other.
static void GroupLineAny(const DiffusionGroup& group, std::int32_t width,
                         const std::array<std::int32_t, kDiffusionGroupPlanes>& starts) {
  GroupLineByPlane(group, width, starts);
}
#else
// A pixel's cells of the four planes; a block's samples of one plane; a
// block's threshold bytes.
using DPixel = hn::FixedTag<std::int32_t, kDiffusionGroupPlanes>;
using DSamples = hn::FixedTag<std::uint16_t, kBlock>;
using DBytes = hn::FixedTag<std::uint8_t, 16>;
using VPixel = hn::Vec<DPixel>;

constexpr std::int32_t kLanes = kDiffusionGroupPlanes;
constexpr std::int32_t kStride = 2 * kLanes;

// `yes` in the lanes where `sign` is negative, `no` elsewhere, read from the
// sign bit alone by a blend where the processor has one. Targets with mask
// registers would route Highway's form through them, a slow round trip on
// the chain; targets without the blend need the sign spread over the lane.
HWY_INLINE VPixel IfNegative(VPixel sign, VPixel yes, VPixel no) {
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
  return VPixel{_mm_castps_si128(
      _mm_blendv_ps(_mm_castsi128_ps(no.raw), _mm_castsi128_ps(yes.raw), _mm_castsi128_ps(sign.raw)))};
#elif HWY_ARCH_X86 && HWY_TARGET > HWY_SSE4
  return hn::IfThenElse(hn::MaskFromVec(hn::BroadcastSignBit(sign)), yes, no);
#else
  return hn::IfNegativeThenElse(sign, yes, no);
#endif
}

// The chain's state along a line: the last cell of each plane, and the
// block's no-dot bits, one per step, the first step highest.
struct Chain {
  VPixel before;
  VPixel noDots;
};

// One step of the chain at pixel x: the mean of the cell before and the
// cell above with the contribution; at or above the threshold a dot, which
// takes a full dot off; `inner` is what a pixel without a dot keeps (its
// value, or its seed without ink).
HWY_INLINE void Step(Chain& chain, VPixel value, VPixel threshold, VPixel inner, std::int32_t* cell) {
  const DPixel d;
  const VPixel below = hn::Sub(value, threshold);  // negative: no dot
  chain.before = IfNegative(below, inner, hn::Sub(value, hn::Set(d, kFullDot)));
  hn::StoreU(chain.before, d, cell);
  chain.noDots = hn::Sub(hn::Add(chain.noDots, chain.noDots), hn::ShiftRight<31>(below));
}

HWY_INLINE VPixel Mean(const Chain& chain, const std::int32_t* above, VPixel twiceContribution) {
  const DPixel d;
  return hn::ShiftRight<1>(hn::Add(chain.before, hn::Add(hn::LoadU(d, above), twiceContribution)));
}

// A whole block whose every plane has ink below full ink at every pixel:
// the thresholds are runs of the table, read as bytes and spread into the
// lanes, and the samples are spread into the lanes, all in registers.
template <bool Forward>
HWY_INLINE void PlainBlock(const std::array<hn::Vec<DSamples>, kLanes>& samples, std::int32_t x0,
                           std::array<Track, kLanes>& tracks, const DiffusionBlockTables& tables, std::int32_t* row,
                           const std::int32_t* above, Chain& chain) {
  const DPixel d;
  const DBytes d8;
  const hn::Repartition<std::uint32_t, DSamples> d32;
  const hn::Half<DSamples> dHalf;
  // Threshold bytes: steps 0..3 of the four planes in `early`, 4..7 in
  // `late`, byte 4 i + p holding step i of plane p.
  hn::Vec<DBytes> run[kLanes];
  for (std::size_t p = 0; p < kLanes; ++p) {
    run[p] = hn::LoadU(d8, tables.thresholdBytes + tracks[p].threshold);
    tracks[p].threshold = (tracks[p].threshold + kBlock) & kTableMask;
  }
  const hn::Repartition<std::uint16_t, DBytes> d16;
  const auto pair01 = hn::BitCast(d16, hn::InterleaveLower(run[0], run[1]));
  const auto pair23 = hn::BitCast(d16, hn::InterleaveLower(run[2], run[3]));
  const hn::Vec<DBytes> steps[2] = {hn::BitCast(d8, hn::InterleaveLower(pair01, pair23)),
                                    hn::BitCast(d8, hn::InterleaveUpper(d16, pair01, pair23))};
  // Samples: pixels k and k + 1 of the four planes in quads[k / 2].
  const auto low01 = hn::BitCast(d32, hn::InterleaveLower(samples[0], samples[1]));
  const auto low23 = hn::BitCast(d32, hn::InterleaveLower(samples[2], samples[3]));
  const auto high01 = hn::BitCast(d32, hn::InterleaveUpper(DSamples(), samples[0], samples[1]));
  const auto high23 = hn::BitCast(d32, hn::InterleaveUpper(DSamples(), samples[2], samples[3]));
  const hn::Vec<DSamples> quads[4] = {
      hn::BitCast(DSamples(), hn::InterleaveLower(low01, low23)),
      hn::BitCast(DSamples(), hn::InterleaveUpper(d32, low01, low23)),
      hn::BitCast(DSamples(), hn::InterleaveLower(high01, high23)),
      hn::BitCast(DSamples(), hn::InterleaveUpper(d32, high01, high23))};
  const hn::RebindToUnsigned<DPixel> du;
  // The cell above with twice the contribution, of step i.
  const auto plus = [&](std::int32_t i) {
    const std::int32_t k = Forward ? i : kBlock - 1 - i;
    const auto half = k % 2 == 0 ? hn::LowerHalf(dHalf, quads[k / 2]) : hn::UpperHalf(dHalf, quads[k / 2]);
    const VPixel twice = hn::BitCast(d, hn::ShiftLeft<9>(hn::PromoteTo(du, half)));
    return hn::Add(hn::LoadU(d, above + kStride * (x0 + k)), twice);
  };
  // The chain runs on the sum before the halving: with s the cell before
  // plus `plus`, the value is s / 2 (rounded down), and it reaches the
  // threshold t exactly when s reaches 2 t. The next sum is the value plus
  // the next `plus`, less a full dot after a dot: the dot's choice joins the
  // next `plus` while the halving runs beside it, so that three dependent
  // steps per pixel remain.
  const VPixel fullDot = hn::Set(d, kFullDot);
  VPixel sum = hn::Add(chain.before, plus(0));
  // Unrolled, the steps' spreads and loads are constants and registers.
#pragma GCC unroll 8
  for (std::int32_t i = 0; i < kBlock; ++i) {
    const std::int32_t k = Forward ? i : kBlock - 1 - i;
    const VPixel threshold = hn::BitCast(d, hn::TableLookupBytesOr0(steps[i / 4], hn::Load(d8, kSpreadStep[i % 4])));
    const VPixel below = hn::Sub(sum, hn::Add(threshold, threshold));  // negative: no dot
    const VPixel value = hn::ShiftRight<1>(sum);
    chain.before = IfNegative(below, value, hn::Sub(value, fullDot));
    hn::StoreU(chain.before, d, row + kStride * (x0 + k));
    chain.noDots = hn::Sub(hn::Add(chain.noDots, chain.noDots), hn::ShiftRight<31>(below));
    if (i + 1 < kBlock) {
      const VPixel next = plus(i + 1);
      sum = hn::Add(value, IfNegative(below, next, hn::Sub(next, fullDot)));
    }
  }
}

// The eight steps of one plane in a block, in step order (the direction of
// travel), four steps per vector.
struct PlaneSteps {
  VPixel twiceContribution[2], threshold[2], seed[2];
};

// Steps whose planes are worked out pixel by pixel: a block that mixes the
// kinds of ink, or the line's last pixels (lanes past `count` never used).
template <bool Forward>
HWY_INLINE PlaneSteps PlaneByPixel(const std::uint16_t* in, std::int32_t x0, std::int32_t count, Track& track,
                                   const DiffusionBlockTables& tables) {
  const DPixel d;
  HWY_ALIGN std::int32_t twice[kBlock] = {}, threshold[kBlock] = {}, seed[kBlock] = {};
  for (std::int32_t i = 0; i < count; ++i) {
    const PixelInk pixel = WorkOutPixel(in[x0 + (Forward ? i : count - 1 - i)], track, tables);
    twice[i] = pixel.twiceContribution;
    threshold[i] = pixel.threshold;
    seed[i] = pixel.seed;
  }
  return {{hn::Load(d, twice), hn::Load(d, twice + 4)},
          {hn::Load(d, threshold), hn::Load(d, threshold + 4)},
          {hn::Load(d, seed), hn::Load(d, seed + 4)}};
}

// One plane's whole block: ink below full ink at every pixel, no ink at all
// or full ink only as whole vectors (thresholds and seeds are runs of their
// tables in step order); other blocks pixel by pixel.
template <bool Forward>
HWY_INLINE PlaneSteps PlaneBlock(const std::uint16_t* in, std::int32_t x0, Track& track, const DiffusionBlockTables& tables) {
  const DPixel d;
  const DSamples ds;
  const hn::Half<DSamples> dHalf;
  const hn::RebindToUnsigned<DPixel> du;
  const auto samples = hn::LoadU(ds, in + x0);
  const std::size_t none = hn::CountTrue(ds, hn::Eq(samples, hn::Zero(ds)));
  const std::size_t full =
      hn::CountTrue(ds, hn::Eq(hn::Max(samples, hn::Set(ds, static_cast<std::uint16_t>(kFullInk))), samples));
  if (none == 0 && full == 0) {
    const auto inOrder = Forward ? samples : hn::Reverse(ds, samples);
    const PlaneSteps steps{
        {hn::BitCast(d, hn::ShiftLeft<9>(hn::PromoteTo(du, hn::LowerHalf(dHalf, inOrder)))),
         hn::BitCast(d, hn::ShiftLeft<9>(hn::PromoteTo(du, hn::UpperHalf(dHalf, inOrder))))},
        {hn::LoadU(d, tables.thresholds + track.threshold), hn::LoadU(d, tables.thresholds + track.threshold + 4)},
        {hn::Zero(d), hn::Zero(d)}};
    track.threshold = (track.threshold + kBlock) & kTableMask;
    return steps;
  }
  if (none == kBlock) {
    const PlaneSteps steps{{hn::Zero(d), hn::Zero(d)},
                           {hn::Set(d, kNoInkMark), hn::Set(d, kNoInkMark)},
                           {hn::LoadU(d, tables.seeds + track.seed), hn::LoadU(d, tables.seeds + track.seed + 4)}};
    track.threshold = (track.threshold + kBlock) & kTableMask;
    track.seed = (track.seed + kBlock) & kSeedMask;
    return steps;
  }
  if (full == kBlock)
    return {{hn::Set(d, 2 * kFullDot), hn::Set(d, 2 * kFullDot)},
            {hn::Set(d, kAlwaysDot), hn::Set(d, kAlwaysDot)},
            {hn::Zero(d), hn::Zero(d)}};
  return PlaneByPixel<Forward>(in, x0, kBlock, track, tables);
}

// Four vectors of four lanes turned over: lane j of vector i to lane i of
// vector j.
HWY_INLINE void Transpose(VPixel& a, VPixel& b, VPixel& c, VPixel& e) {
  const DPixel d;
  const hn::Repartition<std::int64_t, DPixel> d64;
  const auto ab0 = hn::BitCast(d64, hn::InterleaveLower(a, b));
  const auto ab1 = hn::BitCast(d64, hn::InterleaveUpper(d, a, b));
  const auto ce0 = hn::BitCast(d64, hn::InterleaveLower(c, e));
  const auto ce1 = hn::BitCast(d64, hn::InterleaveUpper(d, c, e));
  a = hn::BitCast(d, hn::InterleaveLower(ab0, ce0));
  b = hn::BitCast(d, hn::InterleaveUpper(d64, ab0, ce0));
  c = hn::BitCast(d, hn::InterleaveLower(ab1, ce1));
  e = hn::BitCast(d, hn::InterleaveUpper(d64, ab1, ce1));
}

// Any other block (ink of every kind, or the line's last pixels): each
// plane worked out on its own, turned into steps, then the chain.
template <bool Forward>
HWY_INLINE void MixedBlock(const DiffusionGroup& group, std::int32_t x0, std::int32_t count,
                           std::array<Track, kLanes>& tracks, const DiffusionBlockTables& tables, std::int32_t* row,
                           const std::int32_t* above, Chain& chain) {
  const DPixel d;
  PlaneSteps planes[kLanes];
  for (std::size_t p = 0; p < kLanes; ++p)
    planes[p] = count == kBlock ? PlaneBlock<Forward>(group.in[p], x0, tracks[p], tables)
                                : PlaneByPixel<Forward>(group.in[p], x0, count, tracks[p], tables);
  VPixel twice[kBlock], threshold[kBlock], seed[kBlock];
  for (int h = 0; h < 2; ++h) {
    VPixel* const t = twice + 4 * h;
    VPixel* const l = threshold + 4 * h;
    VPixel* const s = seed + 4 * h;
    for (std::size_t p = 0; p < kLanes; ++p) {
      t[p] = planes[p].twiceContribution[h];
      l[p] = planes[p].threshold[h];
      s[p] = planes[p].seed[h];
    }
    Transpose(t[0], t[1], t[2], t[3]);
    Transpose(l[0], l[1], l[2], l[3]);
    Transpose(s[0], s[1], s[2], s[3]);
  }
  const VPixel lastNoInk = hn::Set(d, kNoInkMark - 1);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t x = x0 + (Forward ? i : count - 1 - i);
    const VPixel value = Mean(chain, above + kStride * x, twice[i]);
    // Without ink the threshold is kNoInkMark: the pixel takes its seed.
    const VPixel inner = IfNegative(hn::Sub(lastNoInk, threshold[i]), seed[i], value);
    Step(chain, value, threshold[i], inner, row + kStride * x);
  }
}

// Whether the block has no ink in any plane.
HWY_INLINE bool NoInk(const std::array<hn::Vec<DSamples>, kLanes>& samples) {
  const DSamples d;
  const auto any = hn::Or(hn::Or(samples[0], samples[1]), hn::Or(samples[2], samples[3]));
  return hn::AllTrue(d, hn::Eq(any, hn::Zero(d)));
}

// A whole block without ink in any plane (margins, blank areas): no dots,
// and each pixel's cell takes its plane's next seed, so the chain has
// nothing to carry; the thresholds step on.
template <bool Forward>
HWY_INLINE void NoInkBlock(std::int32_t x0, std::array<Track, kLanes>& tracks, const DiffusionBlockTables& tables,
                           std::int32_t* row, Chain& chain) {
  const DPixel d;
  for (std::size_t p = 0; p < kLanes; ++p) {
    for (std::int32_t i = 0; i < kBlock; ++i)
      row[kStride * (x0 + (Forward ? i : kBlock - 1 - i)) + static_cast<std::int32_t>(p)] =
          tables.seeds[tracks[p].seed + static_cast<std::uint32_t>(i)];
    tracks[p].seed = (tracks[p].seed + kBlock) & kSeedMask;
    tracks[p].threshold = (tracks[p].threshold + kBlock) & kTableMask;
  }
  chain.before = hn::LoadU(d, row + kStride * (Forward ? x0 + kBlock - 1 : x0));
}

// Whether every sample of the block lies in 1 .. full ink - 1.
HWY_INLINE bool AllPlain(const std::array<hn::Vec<DSamples>, kLanes>& samples) {
  const DSamples d;
  const auto one = hn::Set(d, std::uint16_t{1});
  const auto most = hn::Set(d, static_cast<std::uint16_t>(kFullInk - 2));
  // s - 1 wraps no ink to 65535: plain samples have s - 1 up to full ink - 2.
  auto outside = hn::Zero(d);
  for (const auto& s : samples) {
    const auto less = hn::Sub(s, one);
    outside = hn::Or(outside, hn::Sub(less, hn::Min(less, most)));
  }
  return hn::AllTrue(d, hn::Eq(outside, hn::Zero(d)));
}

template <bool Forward>
HWY_INLINE void GroupLineIn(const DiffusionGroup& group, std::int32_t width,
                            const std::array<std::int32_t, kDiffusionGroupPlanes>& starts) {
  const DPixel d;
  const DSamples ds;
  const DiffusionBlockTables& tables = DiffusionTablesOfBlocks();
  const DiffusionState& lead = *group.states[0];
  std::int32_t* const row = lead.cells + lead.currentOffset;
  const std::int32_t* const above = lead.cells + lead.previousOffset;
  std::array<Track, kLanes> tracks{};
  for (std::size_t p = 0; p < kLanes; ++p)
    tracks[p] = {static_cast<std::uint32_t>(starts[p]) & kTableMask,
                 static_cast<std::uint32_t>(group.states[p]->seedPosition) & kSeedMask};

  Chain chain{hn::LoadU(d, Forward ? row - kStride : row + kStride * width), hn::Zero(d)};
  const std::int32_t blocks = (width + kBlock - 1) / kBlock;
  for (std::int32_t b = 0; b < blocks; ++b) {
    const std::int32_t x0 = (Forward ? b : blocks - 1 - b) * kBlock;
    const std::int32_t count = width - x0 < kBlock ? width - x0 : kBlock;
    chain.noDots = hn::Zero(d);
    std::array<hn::Vec<DSamples>, kLanes> samples;
    bool plain = false;
    if (count == kBlock) {
      for (std::size_t p = 0; p < kLanes; ++p) samples[p] = hn::LoadU(ds, group.in[p] + x0);
      if (NoInk(samples)) {
        NoInkBlock<Forward>(x0, tracks, tables, row, chain);
        for (std::size_t p = 0; p < kLanes; ++p) group.out[p][x0 / kBlock] = 0;
        continue;
      }
      plain = AllPlain(samples);
    }
    if (plain)
      PlainBlock<Forward>(samples, x0, tracks, tables, row, above, chain);
    else
      MixedBlock<Forward>(group, x0, count, tracks, tables, row, above, chain);
    // No-dot bits to dot bytes: the first step is the highest bit.
    HWY_ALIGN std::int32_t noDots[kLanes];
    hn::Store(chain.noDots, d, noDots);
    const std::uint32_t inBlock = (1u << count) - 1u;
    for (std::size_t p = 0; p < kLanes; ++p) {
      const std::uint32_t dots = ~static_cast<std::uint32_t>(noDots[p]) & inBlock;
      group.out[p][x0 / kBlock] =
          Forward ? static_cast<std::uint8_t>(dots << (kBlock - count)) : kReversedBits[dots];
    }
  }
  for (std::size_t p = 0; p < kLanes; ++p) group.states[p]->seedPosition = static_cast<std::int32_t>(tracks[p].seed);
  FinishGroupLine(group);
}

static void GroupLineAny(const DiffusionGroup& group, std::int32_t width,
                         const std::array<std::int32_t, kDiffusionGroupPlanes>& starts) {
  if (group.states[0]->forwardNext)
    GroupLineIn<true>(group, width, starts);
  else
    GroupLineIn<false>(group, width, starts);
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();
#if HWY_ONCE
namespace engine {

HWY_EXPORT(GroupLineAny);

void DiffuseOneBitGroupLine(const DiffusionGroup& group, std::int32_t width,
                            const std::array<std::int32_t, kDiffusionGroupPlanes>& starts) {
  HWY_DYNAMIC_DISPATCH(GroupLineAny)(group, width, starts);
}

}  // namespace engine
#endif
