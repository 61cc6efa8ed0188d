// The per-line loops of the error diffusion: the hottest code of the engine,
// run for every plane of every pixel.
//
// Integer only, no allocation, and the per-pixel choices (full ink, no ink,
// dot or not) are selects and table reads rather than branches. Each line
// is walked by one template instantiated per direction, so the inner loop
// carries no direction test either. Preconditions as in diffusion_line.h.
#include "diffusion_line.h"

#include <utility>

#include "diffusion_tables.h"
#include "white_phase_counters.h"

namespace engine {
namespace {

constexpr std::uint32_t kFullInk = 65280;
constexpr std::int32_t kFullDot = 0xFF0000;
constexpr std::uint32_t kTableMask = kThresholdTableSize - 1;
constexpr std::uint32_t kSeedMask = kSeedTableSize - 1;

// Collects one bit per output plane and pixel into bytes, first pixel of a
// byte in bit 7, whatever the direction of travel: left to right a byte is
// stored after its eighth pixel or the line's last; right to left after its
// first pixel, so the first byte stored is the last, holding width mod 8
// pixels (8 when width is a multiple of 8) at the top.
template <int Planes, bool Forward>
class BitPacker {
 public:
  BitPacker(const std::array<std::uint8_t*, Planes>& out, std::int32_t width) : out_(out), last_(width - 1) {}

  void put(std::int32_t x, std::uint32_t bits) {
    const std::uint32_t shift = 7u - static_cast<std::uint32_t>(x & 7);
    for (int k = 0; k < Planes; ++k) acc_[k] |= ((bits >> k) & 1u) << shift;
    const bool byteDone = Forward ? ((x & 7) == 7 || x == last_) : (x & 7) == 0;
    if (byteDone) {
      for (int k = 0; k < Planes; ++k) {
        out_[k][x >> 3] = static_cast<std::uint8_t>(acc_[k]);
        acc_[k] = 0;
      }
    }
  }

 private:
  std::array<std::uint8_t*, Planes> out_;
  std::int32_t last_;
  std::array<std::uint32_t, Planes> acc_{};
};

// The table and seed positions of one line, advanced pixel by pixel.
struct Positions {
  std::uint32_t threshold;
  std::uint32_t seed;
};

// One pixel of one-bit diffusion of `ink` (0..65280) on the error `error`.
// Full ink prints without a table step; no ink prints nothing and takes the
// next seed as its error (the table still steps); otherwise a dot when the
// value reaches the threshold. Returns the dot; `value` is the cell to keep.
inline std::uint32_t OneBitStep(std::uint32_t ink, std::int32_t error, Positions& at, std::int32_t& value) {
  const std::uint32_t full = ink == kFullInk ? 1u : 0u;
  const std::uint32_t zero = ink == 0 ? 1u : 0u;
  const std::int32_t threshold = static_cast<std::int32_t>(kThresholdTable[at.threshold]) * 65536;
  at.threshold = (at.threshold + (full ^ 1u)) & kTableMask;
  const std::int32_t seed = static_cast<std::int32_t>(kSeedTable[at.seed]) * 65536;
  at.seed = (at.seed + zero) & kSeedMask;
  const std::int32_t v = error + static_cast<std::int32_t>(ink << 8);
  const std::uint32_t dot = full | ((zero ^ 1u) & (v >= threshold ? 1u : 0u));
  value = zero ? seed : v - (dot ? kFullDot : 0);
  return dot;
}

// Walks one line in one direction: each pixel's error is the mean of the
// cell before it in the direction of travel and the cell above it; `decide`
// turns ink and error into the new cell and an output code for `emit`.
template <bool Forward, typename Decide, typename Emit>
inline void WalkLine(DiffusionState& state, const std::uint16_t* in, std::int32_t width, Positions at,
                     Decide& decide, Emit& emit) {
  std::int32_t* const row = state.cells + state.currentOffset;
  const std::int32_t* const above = state.cells + state.previousOffset;
  std::int32_t before = Forward ? row[-2] : row[2 * width];
  for (std::int32_t n = 0; n < width; ++n) {
    const std::int32_t x = Forward ? n : width - 1 - n;
    const std::int32_t error = (before + above[2 * x]) >> 1;
    std::int32_t value;
    const std::uint32_t code = decide(in[x], error, at, value);
    row[2 * x] = value;
    before = value;
    emit(x, code);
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

// A line whose decisions go straight into packed bit-planes.
template <int Planes, typename Decide>
void PackedLine(DiffusionState& state, const std::uint16_t* in, const std::array<std::uint8_t*, Planes>& out,
                std::int32_t width, std::int32_t start, Decide decide) {
  const bool forward = state.forwardNext;
  const Positions at = StartPositions(state, start);
  if (forward) {
    BitPacker<Planes, true> packer(out, width);
    auto emit = [&packer](std::int32_t x, std::uint32_t bits) { packer.put(x, bits); };
    WalkLine<true>(state, in, width, at, decide, emit);
  } else {
    BitPacker<Planes, false> packer(out, width);
    auto emit = [&packer](std::int32_t x, std::uint32_t bits) { packer.put(x, bits); };
    WalkLine<false>(state, in, width, at, decide, emit);
  }
  FinishLine(state, forward);
}

// Five-level white: what a level takes off the error (a quarter dot each).
constexpr std::int32_t kLevelWeight[5] = {0, 0x3FC000, 0x7F8000, 0xBF4000, 0xFF0000};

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

inline std::uint32_t FiveLevelStep(std::uint32_t ink, std::int32_t error, Positions& at, std::int32_t& value) {
  const std::uint32_t full = ink == kFullInk ? 1u : 0u;
  const std::uint32_t zero = ink == 0 ? 1u : 0u;
  const std::int32_t v = error + static_cast<std::int32_t>(ink << 8);
  // T1 < T2 < T3 < T4 at every position, so the count of thresholds reached
  // is the first rule that holds, from four dots down.
  std::uint32_t reached = 0;
  for (int k = 0; k < 4; ++k)
    reached += v >= static_cast<std::int32_t>(kLevelThresholdTables[k][at.threshold]) * 65536 ? 1u : 0u;
  at.threshold = (at.threshold + (full ^ 1u)) & kTableMask;
  const std::int32_t seed = static_cast<std::int32_t>(kSeedTable[at.seed]) * 65536;
  at.seed = (at.seed + zero) & kSeedMask;
  const std::uint32_t level = full ? 4u : (zero ? 0u : reached);
  value = zero ? seed : v - kLevelWeight[level];
  return level;
}

// Hands the bit-planes to the line's partial levels in the order of travel,
// each kind of level continuing its own phase counter.
template <bool Forward>
void PackFiveLevels(const std::uint8_t* levels, const std::array<std::uint8_t*, 4>& out, std::int32_t width,
                    std::uint32_t (&phase)[5]) {
  BitPacker<4, Forward> packer(out, width);
  for (std::int32_t n = 0; n < width; ++n) {
    const std::int32_t x = Forward ? n : width - 1 - n;
    const std::uint32_t level = levels[x];
    packer.put(x, kLevelPlanes[level][phase[level] & 3u]);
    ++phase[level];
  }
}

}  // namespace

void DiffuseOneBitLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* out, std::int32_t width,
                       std::int32_t start) {
  PackedLine<1>(state, in, {out}, width, start,
                [](std::uint32_t ink, std::int32_t error, Positions& at, std::int32_t& value) {
                  return OneBitStep(ink, error, at, value);
                });
}

void DiffuseThreeLevelLine(DiffusionState& state, const std::uint16_t* in, std::uint8_t* first,
                           std::uint8_t* second, std::int32_t width, std::int32_t start) {
  // Up to half of full white the first layer is diffused; above it the first
  // layer is solid and the rest, doubled, is diffused into the second.
  PackedLine<2>(state, in, {first, second}, width, start,
                [](std::uint32_t ink, std::int32_t error, Positions& at, std::int32_t& value) {
                  const std::uint32_t upper = ink > 32640 ? 1u : 0u;
                  const std::uint32_t level = upper + OneBitStep((ink - (upper ? 32640u : 0u)) * 2u, error, at, value);
                  return (level >= 1 ? 1u : 0u) | (level == 2 ? 2u : 0u);
                });
}

void DiffuseFiveLevelLine(DiffusionState& state, const std::uint16_t* in, const std::array<std::uint8_t*, 4>& out,
                          std::int32_t width, std::int32_t start, std::uint8_t* levels) {
  const bool forward = state.forwardNext;
  const Positions at = StartPositions(state, start);
  std::uint32_t count[5] = {};
  auto decide = [](std::uint32_t ink, std::int32_t error, Positions& position, std::int32_t& value) {
    return FiveLevelStep(ink, error, position, value);
  };
  auto keep = [levels, &count](std::int32_t x, std::uint32_t level) {
    levels[x] = static_cast<std::uint8_t>(level);
    ++count[level];
  };
  if (forward)
    WalkLine<true>(state, in, width, at, decide, keep);
  else
    WalkLine<false>(state, in, width, at, decide, keep);

  // One reservation per kind and line: the line uses consecutive steps of
  // each counter, exactly as stepping once per decision would.
  std::uint32_t phase[5] = {};
  phase[3] = ReservePhases(forward ? PhaseCounter::kForwardThree : PhaseCounter::kBackwardThree, count[3]);
  phase[2] = ReservePhases(forward ? PhaseCounter::kForwardTwo : PhaseCounter::kBackwardTwo, count[2]);
  phase[1] = ReservePhases(forward ? PhaseCounter::kForwardOne : PhaseCounter::kBackwardOne, count[1]);
  if (forward)
    PackFiveLevels<true>(levels, out, width, phase);
  else
    PackFiveLevels<false>(levels, out, width, phase);
  FinishLine(state, forward);
}

}  // namespace engine
