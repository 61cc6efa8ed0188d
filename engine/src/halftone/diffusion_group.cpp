// The colour group's line loop: the four planes in the four 32-bit lanes of
// one vector, so that one chain of vector steps carries every plane's error
// along the line. The error chain is the loop's critical path; everything
// that depends on a plane's ink alone (its contribution, its threshold or
// the marks of full and no ink, its seed) is worked out ahead of it, chunk
// by chunk, a block of pixels of one plane at a time, and interleaved into
// per-pixel vectors. Blocks that are all ink without full ink read their
// thresholds as one run of the table, blocks without ink their seeds; only
// blocks that mix the kinds go pixel by pixel. The dots leave the chain as
// lane masks and are packed into the planes' bytes after each chunk. Highway
// compiles it for every target and picks the best one the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "diffusion_group.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <limits>
#include <utility>

#include "diffusion_group.h"
#include "diffusion_line.h"
#include "diffusion_tables.h"

#ifndef ENGINE_DIFFUSION_GROUP_ONCE
#define ENGINE_DIFFUSION_GROUP_ONCE
namespace engine {
namespace {

constexpr std::int32_t kFullInk = 65280;
constexpr std::int32_t kFullDot = 0xFF0000;
constexpr std::uint32_t kTableMask = kThresholdTableSize - 1;
constexpr std::uint32_t kSeedMask = kSeedTableSize - 1;
// The most pixels of one plane worked out in one block.
constexpr std::int32_t kMaxBlock = 8;
// Pixels worked out ahead of the chain: a multiple of eight, so that a chunk
// fills whole output bytes.
constexpr std::int32_t kChunk = 256;
// What a pixel's value is compared with: it makes a dot when above. Full
// ink makes a dot whatever the value, no ink never (cells stay far inside
// the 32-bit range); otherwise the threshold t x 65536 is reached.
constexpr std::int32_t kAlwaysDot = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kNoInkMark = std::numeric_limits<std::int32_t>::max();

// The tables in the chain's units, each continued by its first kMaxBlock
// entries so that a block's run is read in one go.
struct GroupTables {
  std::int32_t belowThreshold[kThresholdTableSize + kMaxBlock];  // t x 65536 - 1
  std::int32_t seeds[kSeedTableSize + kMaxBlock];                // s x 65536
};

const GroupTables& Tables() {
  static const GroupTables tables = [] {
    GroupTables t{};
    for (int j = 0; j < kThresholdTableSize + kMaxBlock; ++j)
      t.belowThreshold[j] = static_cast<std::int32_t>(kThresholdTable[j % kThresholdTableSize]) * 65536 - 1;
    for (int j = 0; j < kSeedTableSize + kMaxBlock; ++j) t.seeds[j] = kSeedTable[j % kSeedTableSize] * 65536;
    return t;
  }();
  return tables;
}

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
  std::int32_t limit;
  std::int32_t seed;
};

inline PixelInk WorkOutPixel(std::uint32_t ink, Track& track, const GroupTables& tables) {
  const bool full = ink >= static_cast<std::uint32_t>(kFullInk);
  const bool zero = ink == 0;
  PixelInk pixel{static_cast<std::int32_t>((full ? static_cast<std::uint32_t>(kFullInk) : ink) << 9),
                 full ? kAlwaysDot : (zero ? kNoInkMark : tables.belowThreshold[track.threshold]),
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
// A block: up to eight pixels of one plane. A pixel of the chain: the four
// planes.
using DB = hn::CappedTag<std::int32_t, kMaxBlock>;
using DPixel = hn::FixedTag<std::int32_t, kDiffusionGroupPlanes>;
using VB = hn::Vec<DB>;

constexpr std::int32_t kLanes = kDiffusionGroupPlanes;

// A chunk's pixels as the chain reads them (four lanes per pixel, in x
// order) and the dots it leaves.
struct ChunkInk {
  HWY_ALIGN std::int32_t twiceContribution[kChunk * kLanes];
  HWY_ALIGN std::int32_t limit[kChunk * kLanes];
  HWY_ALIGN std::int32_t seed[kChunk * kLanes];
  HWY_ALIGN std::int32_t dots[kChunk * kLanes];
};

struct BlockInk {
  VB twiceContribution, limit, seed;
};

// Pixels x .. x + count - 1 of one plane, visited in the direction of
// travel, worked out pixel by pixel (blocks that mix the kinds of ink, and
// the line's last block). Lanes past count hold what never makes a dot.
template <bool Forward>
HWY_INLINE BlockInk WorkOutByPixel(const std::uint16_t* in, std::int32_t x, std::int32_t count, Track& track,
                                   const GroupTables& tables) {
  const DB db;
  HWY_ALIGN std::int32_t contribution[kMaxBlock] = {}, limit[kMaxBlock], seed[kMaxBlock] = {};
  for (std::int32_t k = 0; k < kMaxBlock; ++k) limit[k] = kNoInkMark;
  for (std::int32_t n = 0; n < count; ++n) {
    const std::int32_t k = Forward ? n : count - 1 - n;
    const PixelInk pixel = WorkOutPixel(in[x + k], track, tables);
    contribution[k] = pixel.twiceContribution;
    limit[k] = pixel.limit;
    seed[k] = pixel.seed;
  }
  return {hn::Load(db, contribution), hn::Load(db, limit), hn::Load(db, seed)};
}

// A whole block of one plane: the common kinds (ink without full ink, no
// ink at all, full ink only) as whole vectors.
template <bool Forward>
HWY_INLINE BlockInk WorkOutBlock(const std::uint16_t* in, std::int32_t x, Track& track, const GroupTables& tables) {
  const DB db;
  const hn::Rebind<std::uint16_t, DB> d16;
  const auto lanes = static_cast<std::int32_t>(hn::Lanes(db));
  const VB ink = hn::BitCast(db, hn::PromoteTo(hn::RebindToUnsigned<DB>(), hn::LoadU(d16, in + x)));
  const VB twice = hn::ShiftLeft<9>(hn::Min(ink, hn::Set(db, kFullInk)));
  const auto full = hn::Gt(ink, hn::Set(db, kFullInk - 1));
  const auto zero = hn::Eq(ink, hn::Zero(db));
  const auto fullCount = static_cast<std::int32_t>(hn::CountTrue(db, full));
  const auto zeroCount = static_cast<std::int32_t>(hn::CountTrue(db, zero));
  const auto inOrder = [&](VB v) { return Forward ? v : hn::Reverse(db, v); };
  if (fullCount == 0 && zeroCount == 0) {
    const VB limit = inOrder(hn::LoadU(db, tables.belowThreshold + track.threshold));
    track.threshold = (track.threshold + static_cast<std::uint32_t>(lanes)) & kTableMask;
    return {twice, limit, hn::Zero(db)};
  }
  if (zeroCount == lanes) {
    const VB seed = inOrder(hn::LoadU(db, tables.seeds + track.seed));
    track.threshold = (track.threshold + static_cast<std::uint32_t>(lanes)) & kTableMask;
    track.seed = (track.seed + static_cast<std::uint32_t>(lanes)) & kSeedMask;
    return {twice, hn::Set(db, kNoInkMark), seed};
  }
  if (fullCount == lanes) return {twice, hn::Set(db, kAlwaysDot), hn::Zero(db)};
  return WorkOutByPixel<Forward>(in, x, lanes, track, tables);
}

// Pixels first .. end - 1 of every plane into the chunk, in x order; the
// blocks are visited in the direction of travel, so that each plane's
// positions advance as the chain will meet the pixels.
template <bool Forward>
HWY_INLINE void WorkOutChunk(const DiffusionGroup& group, std::int32_t first, std::int32_t end,
                             std::array<Track, kLanes>& tracks, const GroupTables& tables, ChunkInk& chunk) {
  const DB db;
  const auto lanes = static_cast<std::int32_t>(hn::Lanes(db));
  const std::int32_t blocks = (end - first + lanes - 1) / lanes;
  for (std::int32_t b = 0; b < blocks; ++b) {
    const std::int32_t x = first + (Forward ? b : blocks - 1 - b) * lanes;
    const std::int32_t count = end - x < lanes ? end - x : lanes;
    BlockInk ink[kLanes];
    for (std::size_t p = 0; p < kLanes; ++p)
      ink[p] = count == lanes ? WorkOutBlock<Forward>(group.in[p], x, tracks[p], tables)
                              : WorkOutByPixel<Forward>(group.in[p], x, count, tracks[p], tables);
    const std::size_t at = static_cast<std::size_t>(x - first) * kLanes;
    hn::StoreInterleaved4(ink[0].twiceContribution, ink[1].twiceContribution, ink[2].twiceContribution,
                          ink[3].twiceContribution, db, chunk.twiceContribution + at);
    hn::StoreInterleaved4(ink[0].limit, ink[1].limit, ink[2].limit, ink[3].limit, db, chunk.limit + at);
    hn::StoreInterleaved4(ink[0].seed, ink[1].seed, ink[2].seed, ink[3].seed, db, chunk.seed + at);
  }
}

// The chain over pixels first .. end - 1 in the direction of travel: each
// pixel's value is the mean of the cell before it and the cell above it
// with its contribution; a value above the limit makes a dot and gives up a
// full dot; a pixel without ink takes its seed instead. `before` carries the
// last cell from chunk to chunk.
template <bool Forward>
HWY_INLINE hn::Vec<DPixel> RunChain(std::int32_t* row, const std::int32_t* above, std::int32_t first,
                                    std::int32_t end, ChunkInk& chunk, hn::Vec<DPixel> before) {
  const DPixel d;
  constexpr std::int32_t kStride = 2 * kLanes;
  const auto noInk = hn::Set(d, kNoInkMark);
  const auto fullDot = hn::Set(d, kFullDot);
  const std::int32_t count = end - first;
  for (std::int32_t n = 0; n < count; ++n) {
    const std::int32_t j = Forward ? n : count - 1 - n;
    const std::int32_t x = first + j;
    const auto plus = hn::Add(hn::LoadU(d, above + kStride * x), hn::Load(d, chunk.twiceContribution + kLanes * j));
    const auto value = hn::ShiftRight<1>(hn::Add(before, plus));
    const auto limit = hn::Load(d, chunk.limit + kLanes * j);
    const auto dot = hn::Gt(value, limit);
    const auto kept = hn::IfThenElse(hn::Eq(limit, noInk), hn::Load(d, chunk.seed + kLanes * j), value);
    before = hn::IfThenElse(dot, hn::Sub(value, fullDot), kept);
    hn::StoreU(before, d, row + kStride * x);
    hn::Store(hn::VecFromMask(d, dot), d, chunk.dots + kLanes * j);
  }
  return before;
}

// The chunk's dots into the planes' bytes: first pixel in bit 7, bits past
// the line's end 0.
HWY_INLINE void PackDots(const DiffusionGroup& group, std::int32_t first, std::int32_t end, const ChunkInk& chunk) {
  const DB db;
  const auto lanes = static_cast<std::int32_t>(hn::Lanes(db));
  for (std::int32_t x = first; x < end; x += 8) {
    unsigned bits[kLanes] = {};
    for (std::int32_t k = 0; k < 8; k += lanes) {
      VB dots[kLanes];
      hn::LoadInterleaved4(db, chunk.dots + static_cast<std::size_t>(x - first + k) * kLanes, dots[0], dots[1],
                           dots[2], dots[3]);
      for (std::size_t p = 0; p < kLanes; ++p) {
        std::uint8_t mask[8] = {};
        hn::StoreMaskBits(db, hn::Lt(dots[p], hn::Zero(db)), mask);
        bits[p] |= static_cast<unsigned>(mask[0]) << k;
      }
    }
    const std::int32_t count = end - x < 8 ? end - x : 8;
    const unsigned inLine = (1u << count) - 1u;
    for (std::size_t p = 0; p < kLanes; ++p) group.out[p][x / 8] = kReversedBits[bits[p] & inLine];
  }
}

template <bool Forward>
HWY_INLINE void GroupLineIn(const DiffusionGroup& group, std::int32_t width,
                            const std::array<std::int32_t, kDiffusionGroupPlanes>& starts) {
  const DPixel d;
  const GroupTables& tables = Tables();
  const DiffusionState& lead = *group.states[0];
  std::int32_t* const row = lead.cells + lead.currentOffset;
  const std::int32_t* const above = lead.cells + lead.previousOffset;
  constexpr std::int32_t kStride = 2 * kLanes;
  std::array<Track, kLanes> tracks{};
  for (std::size_t p = 0; p < kLanes; ++p)
    tracks[p] = {static_cast<std::uint32_t>(starts[p]) & kTableMask,
                 static_cast<std::uint32_t>(group.states[p]->seedPosition) & kSeedMask};

  ChunkInk chunk;
  // Lanes of the dots past the line's end (read when packing the last byte)
  // stay without a dot.
  const std::int32_t tail = width % 8 == 0 ? 0 : 8 - width % 8;
  auto before = hn::LoadU(d, Forward ? row - kStride : row + kStride * width);
  const std::int32_t chunks = (width + kChunk - 1) / kChunk;
  for (std::int32_t c = 0; c < chunks; ++c) {
    const std::int32_t first = (Forward ? c : chunks - 1 - c) * kChunk;
    const std::int32_t end = width - first < kChunk ? width : first + kChunk;
    WorkOutChunk<Forward>(group, first, end, tracks, tables, chunk);
    before = RunChain<Forward>(row, above, first, end, chunk, before);
    if (end == width)
      for (std::int32_t j = 0; j < tail * kLanes; ++j) chunk.dots[(end - first) * kLanes + j] = 0;
    PackDots(group, first, end, chunk);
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
