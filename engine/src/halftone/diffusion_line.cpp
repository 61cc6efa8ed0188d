// The per-line loops of the error diffusion: the hottest code of the engine,
// run for every plane of every pixel.
//
// Integer only, no allocation, and the per-pixel choices (full ink, no ink,
// dot or not) are masks and table reads rather than branches. A line is
// walked eight pixels (one output byte) at a time by a template instantiated
// per direction, so the inner loop tests neither the direction nor the end
// of a byte. Preconditions as in diffusion_line.h.
#include "diffusion_line.h"

#include <cstring>
#include <utility>

#include "diffusion_tables.h"
#include "white_phase_counters.h"

namespace engine {
namespace {

// Limits that every cell value reaches and that none does; a value minus
// either stays inside the 32-bit range.
constexpr std::int32_t kEveryValue = -(1 << 30);
constexpr std::int32_t kNoValue = 1 << 30;

// Visits the pixels of a line in the direction of travel, byte by byte:
// pixel(x) for each pixel, then byteDone(byte, count) for the byte's
// `count` pixels. Right to left the first byte visited is the last, holding
// width mod 8 pixels (8 when width is a multiple of 8).
template <bool Forward, typename Pixel, typename ByteDone>
inline void ForEachPixel(std::int32_t width, Pixel&& pixel, ByteDone&& byteDone) {
  const std::int32_t bytes = (width + 7) / 8;
  for (std::int32_t n = 0; n < bytes; ++n) {
    const std::int32_t byte = Forward ? n : bytes - 1 - n;
    const std::int32_t first = byte * 8;
    const std::int32_t count = width - first < 8 ? width - first : 8;
    for (std::int32_t k = 0; k < count; ++k) pixel(Forward ? first + k : first + count - 1 - k);
    byteDone(byte, count);
  }
}

// Collects one bit per output plane and pixel, in the order of travel, into
// bytes whose first pixel is in bit 7 and whose unused low bits are 0.
template <int Planes, bool Forward>
class BitPacker {
 public:
  explicit BitPacker(const std::array<std::uint8_t*, Planes>& out) : out_(out) {}

  void put(std::uint32_t bits) {
    for (int k = 0; k < Planes; ++k) {
      const std::uint32_t bit = (bits >> k) & 1u;
      // Left to right a new pixel enters at the bottom; right to left at the
      // top, pushing the earlier (righter) pixels down.
      acc_[k] = Forward ? (acc_[k] << 1) | bit : (acc_[k] >> 1) | (bit << 7);
    }
  }

  void store(std::int32_t byte, std::int32_t count) {
    for (int k = 0; k < Planes; ++k) {
      out_[k][byte] = static_cast<std::uint8_t>(Forward ? acc_[k] << (8 - count) : acc_[k] & 0xFFu);
      acc_[k] = 0;
    }
  }

 private:
  std::array<std::uint8_t*, Planes> out_;
  std::array<std::uint32_t, Planes> acc_{};
};

// The table and seed positions of one line, advanced pixel by pixel, with
// the tables (held here so that the loop keeps their addresses in registers).
struct Positions {
  std::uint32_t threshold;
  std::uint32_t seed;
  const std::uint8_t* thresholds = kThresholdTable;
  const std::int16_t* seeds = kSeedTable;
};

// What an ink value adds to the error. Values above full ink (a calibration
// curve can reach 65535) count as full ink: compared instead, their surplus
// would pile up in the error rows line after line without bound.
inline std::int32_t Contribution(std::uint32_t ink, bool full) {
  return full ? kFullDot : static_cast<std::int32_t>(ink << 8);
}

// A pixel's error (the mean of the cell before it in the direction of
// travel and the cell above it) with what its ink adds. (a + b + 2c) >> 1
// is (a + b) >> 1 + c, so the contribution joins the cell above before the
// halving: from the cell before, only one addition and the halving lie on
// the loop's critical path.
inline std::int32_t ErrorWithInk(std::int32_t before, std::int32_t above, std::int32_t contribution) {
  return (before + (above + 2 * contribution)) >> 1;
}

// One pixel of one-bit diffusion of `ink` (0..65280) on the error of the
// cells `before` and `above`. Full ink prints without a table step; no ink
// prints nothing and takes the next seed as its error (the table still
// steps); otherwise a dot when the value reaches the threshold. Returns the
// dot; `value` is the cell to keep.
//
// The error chain from pixel to pixel is the loop's critical path, so what
// depends on the ink alone is settled off it: full and no ink become a
// limit that every value reaches or none does (cells stay within about
// +-2^25, far inside the 32-bit range). The dot is a sign mask: dots fall
// at random, a branch on them would be mispredicted half the time, and
// compilers turn a select on them into such a branch.
inline std::uint32_t OneBitStep(std::uint32_t ink, std::int32_t before, std::int32_t above, Positions& at,
                                std::int32_t& value) {
  const bool full = ink >= kFullInk;
  const bool zero = ink == 0;
  const std::int32_t threshold = static_cast<std::int32_t>(at.thresholds[at.threshold]) * 65536;
  const std::int32_t limit = full ? kEveryValue : (zero ? kNoValue : threshold);
  at.threshold = (at.threshold + (full ? 0u : 1u)) & kTableMask;
  const std::int32_t seed = static_cast<std::int32_t>(at.seeds[at.seed]) * 65536;
  at.seed = (at.seed + (zero ? 1u : 0u)) & kSeedMask;

  const std::int32_t v = ErrorWithInk(before, above, Contribution(ink, full));
  // All ones below the limit (no dot), else 0: the full dot comes off
  // unless the mask gives it back.
  const std::int32_t below = (v - limit) >> 31;
  const std::int32_t kept = (v - kFullDot) + (below & kFullDot);
  value = zero ? seed : kept;
  return static_cast<std::uint32_t>(below) + 1u;
}

// Eight samples that are all without ink or all full ink.
enum class Run8 { kMixed, kNoInk, kFull };
inline Run8 ClassifyRun8(const std::uint16_t* in) {
  constexpr std::uint64_t kFourFull = 0xFF00FF00FF00FF00ull;
  std::uint64_t a, b;
  std::memcpy(&a, in, sizeof a);
  std::memcpy(&b, in + 4, sizeof b);
  if ((a | b) == 0) return Run8::kNoInk;
  if (a == kFourFull && b == kFourFull) return Run8::kFull;
  return Run8::kMixed;
}

// Walks one line in one direction: each pixel's error is the mean of the
// cell before it in the direction of travel and the cell above it; `decide`
// turns ink and those two cells into the new cell and an output code for `emit`, and
// `byteDone` follows every eighth pixel (and the line's partial byte).
// Eight pixels without ink (margins, blank areas) or of full ink (solid
// areas, the white under-base) take the short road that `decide` takes for
// each of them: no ink prints nothing, takes the next seeds as its cells and
// steps the table; full ink prints `fullCode`, keeps its error and does not
// step the table.
template <bool Forward, typename Decide, typename Emit, typename ByteDone>
inline void WalkLine(DiffusionState& state, const std::uint16_t* in, std::int32_t width, Positions at,
                     Decide& decide, std::uint32_t fullCode, Emit& emit, ByteDone& byteDone) {
  std::int32_t* const row = state.cells + state.currentOffset;
  const std::int32_t* const above = state.cells + state.previousOffset;
  const std::int32_t stride = state.stride;
  std::int32_t before = Forward ? row[-stride] : row[stride * width];
  const std::int32_t bytes = (width + 7) / 8;
  for (std::int32_t n = 0; n < bytes; ++n) {
    const std::int32_t byte = Forward ? n : bytes - 1 - n;
    const std::int32_t first = byte * 8;
    const std::int32_t count = width - first < 8 ? width - first : 8;
    const Run8 run = count == 8 ? ClassifyRun8(in + first) : Run8::kMixed;
    if (run == Run8::kNoInk) {
      for (std::int32_t k = 0; k < 8; ++k) {
        const std::int32_t x = Forward ? first + k : first + 7 - k;
        row[stride * x] = static_cast<std::int32_t>(at.seeds[at.seed]) * 65536;
        at.seed = (at.seed + 1) & kSeedMask;
        emit(x, 0u);
      }
      before = row[stride * (Forward ? first + 7 : first)];
      at.threshold = (at.threshold + 8) & kTableMask;
    } else if (run == Run8::kFull) {
      for (std::int32_t k = 0; k < 8; ++k) {
        const std::int32_t x = Forward ? first + k : first + 7 - k;
        before = (before + above[stride * x]) >> 1;
        row[stride * x] = before;
        emit(x, fullCode);
      }
    } else {
      for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t x = Forward ? first + k : first + count - 1 - k;
        std::int32_t value;
        const std::uint32_t code = decide(in[x], before, above[stride * x], at, value);
        row[stride * x] = value;
        before = value;
        emit(x, code);
      }
    }
    byteDone(byte, count);
  }
  state.seedPosition = static_cast<std::int32_t>(at.seed);
}

void FinishLine(DiffusionState& state, bool forward) {
  state.forwardNext = !forward;
  std::swap(state.currentOffset, state.previousOffset);
}

Positions StartPositions(const DiffusionState& state, std::int32_t start) {
  return {static_cast<std::uint32_t>(start) & kTableMask, static_cast<std::uint32_t>(state.seedPosition) & kSeedMask};
}

template <int Planes, bool Forward, typename Decide>
void PackedLineIn(DiffusionState& state, const std::uint16_t* in, const std::array<std::uint8_t*, Planes>& out,
                  std::int32_t width, Positions at, Decide& decide) {
  BitPacker<Planes, Forward> packer(out);
  auto emit = [&packer](std::int32_t, std::uint32_t bits) { packer.put(bits); };
  auto store = [&packer](std::int32_t byte, std::int32_t count) { packer.store(byte, count); };
  WalkLine<Forward>(state, in, width, at, decide, (1u << Planes) - 1u, emit, store);
}

// A line whose decisions go straight into packed bit-planes; full ink
// prints in every plane.
template <int Planes, typename Decide>
void PackedLine(DiffusionState& state, const std::uint16_t* in, const std::array<std::uint8_t*, Planes>& out,
                std::int32_t width, std::int32_t start, Decide decide) {
  const bool forward = state.forwardNext;
  if (forward)
    PackedLineIn<Planes, true>(state, in, out, width, StartPositions(state, start), decide);
  else
    PackedLineIn<Planes, false>(state, in, out, width, StartPositions(state, start), decide);
  FinishLine(state, forward);
}

// Five-level white: each level takes a quarter dot off the error.
constexpr std::int32_t kQuarterDot = 0x3FC000;

// The bit-planes of a level that starts at phase f: 1, 2 or 3 consecutive
// planes from f (mod 4); none for level 0, all for level 4.
constexpr std::uint8_t RotatedPlanes(std::uint32_t planes, std::uint32_t phase) {
  return static_cast<std::uint8_t>(((planes << phase) | (planes >> (4 - phase))) & 15u);
}
constexpr std::uint8_t kLevelPlanes[5][4] = {
    {0, 0, 0, 0},
    {RotatedPlanes(1, 0), RotatedPlanes(1, 1), RotatedPlanes(1, 2), RotatedPlanes(1, 3)},
    {RotatedPlanes(3, 0), RotatedPlanes(3, 1), RotatedPlanes(3, 2), RotatedPlanes(3, 3)},
    {RotatedPlanes(7, 0), RotatedPlanes(7, 1), RotatedPlanes(7, 2), RotatedPlanes(7, 3)},
    {15, 15, 15, 15},
};

// One pixel of five-level diffusion; returns the level 0..4.
inline std::uint32_t FiveLevelStep(std::uint32_t ink, std::int32_t before, std::int32_t above, Positions& at,
                                   std::int32_t& value) {
  const bool full = ink >= kFullInk;
  const bool zero = ink == 0;
  const std::int32_t v = ErrorWithInk(before, above, Contribution(ink, full));
  // T1 < T2 < T3 < T4 at every position, so the number of thresholds
  // reached is the first rule that holds, from four dots down.
  std::uint32_t reached = 0;
  for (int k = 0; k < 4; ++k)
    reached += v >= static_cast<std::int32_t>(kLevelThresholdTables[k][at.threshold]) * 65536 ? 1u : 0u;
  at.threshold = (at.threshold + (full ? 0u : 1u)) & kTableMask;
  const std::int32_t seed = static_cast<std::int32_t>(at.seeds[at.seed]) * 65536;
  at.seed = (at.seed + (zero ? 1u : 0u)) & kSeedMask;
  const std::uint32_t level = full ? 4u : (zero ? 0u : reached);
  value = zero ? seed : v - static_cast<std::int32_t>(level) * kQuarterDot;
  return level;
}

// Hands the bit-planes to the line's partial levels in the order of travel,
// each kind of level continuing its own phase counter.
template <bool Forward>
void PackFiveLevels(const std::uint8_t* levels, const std::array<std::uint8_t*, 4>& out, std::int32_t width,
                    std::uint32_t (&phase)[5]) {
  BitPacker<4, Forward> packer(out);
  ForEachPixel<Forward>(
      width,
      [&](std::int32_t x) {
        const std::uint32_t level = levels[x];
        packer.put(kLevelPlanes[level][phase[level] & 3u]);
        ++phase[level];
      },
      [&packer](std::int32_t byte, std::int32_t count) { packer.store(byte, count); });
}

template <bool Forward>
void FiveLevelLineIn(DiffusionState& state, const std::uint16_t* in, const std::array<std::uint8_t*, 4>& out,
                     std::int32_t width, Positions at, std::uint8_t* levels) {
  std::uint32_t count[5] = {};
  auto decide = [](std::uint32_t ink, std::int32_t before, std::int32_t above, Positions& position,
                   std::int32_t& value) {
    return FiveLevelStep(ink, before, above, position, value);
  };
  auto keep = [levels, &count](std::int32_t x, std::uint32_t level) {
    levels[x] = static_cast<std::uint8_t>(level);
    ++count[level];
  };
  auto nothing = [](std::int32_t, std::int32_t) {};
  WalkLine<Forward>(state, in, width, at, decide, 4u, keep, nothing);

  // One reservation per kind and line: the line uses consecutive steps of
  // each counter, exactly as stepping once per decision would.
  std::uint32_t phase[5] = {};
  phase[3] = ReservePhases(Forward ? PhaseCounter::kForwardThree : PhaseCounter::kBackwardThree, count[3]);
  phase[2] = ReservePhases(Forward ? PhaseCounter::kForwardTwo : PhaseCounter::kBackwardTwo, count[2]);
  phase[1] = ReservePhases(Forward ? PhaseCounter::kForwardOne : PhaseCounter::kBackwardOne, count[1]);
  PackFiveLevels<Forward>(levels, out, width, phase);
}

}  // namespace

void DiffuseOneBitLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* out, std::int32_t width,
                       std::int32_t start) {
  PackedLine<1>(state, in, {out}, width, start,
                [](std::uint32_t ink, std::int32_t before, std::int32_t above, Positions& at, std::int32_t& value) {
                  return OneBitStep(ink, before, above, at, value);
                });
}

void DiffuseThreeLevelLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* first,
                           std::uint8_t* second, std::int32_t width, std::int32_t start) {
  // Up to half of full white the first layer is diffused; above it the first
  // layer is solid and the rest, doubled, is diffused into the second.
  PackedLine<2>(state, in, {first, second}, width, start,
                [](std::uint32_t ink, std::int32_t before, std::int32_t above, Positions& at, std::int32_t& value) {
                  const std::uint32_t upper = ink > 32640 ? 1u : 0u;
                  const std::uint32_t rest = (ink - (upper ? 32640u : 0u)) * 2u;
                  const std::uint32_t dot = OneBitStep(rest, before, above, at, value);
                  // Level 1 or 2 prints the first layer, level 2 the second.
                  return (upper | dot) | ((upper & dot) << 1);
                });
}

void DiffuseFiveLevelLine(DiffusionState& state, const std::uint16_t* in, const std::array<std::uint8_t*, 4>& out,
                          std::int32_t width, std::int32_t start, std::uint8_t* levels) {
  const bool forward = state.forwardNext;
  if (forward)
    FiveLevelLineIn<true>(state, in, out, width, StartPositions(state, start), levels);
  else
    FiveLevelLineIn<false>(state, in, out, width, StartPositions(state, start), levels);
  FinishLine(state, forward);
}

}  // namespace engine
