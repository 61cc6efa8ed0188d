// The vector calibration against the reference loop, on every vector target
// the processor has (the target with byte permutes across the vector
// included): curves expanded from knots of any 16-bit values and from a
// smooth rise, and knots through the white curve's steps, every value a
// plane can hold (past 4080 too) in rows of lengths around the kernel's 64
// samples; and which curves have knots.
#ifndef HWY_WANT_AVX3_DL
#define HWY_WANT_AVX3_DL  // as the kernel: list that target too
#endif
#include "calibration_kernels.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "calibration_table.h"

namespace engine {
namespace {

using Knots = std::array<std::uint16_t, kCurveKnots>;

Knots RandomKnots(std::uint32_t seed) {
  std::mt19937 random(seed);
  Knots knots{};
  // Many extremes, so that jumps from 0 to 65535 and back are met.
  for (std::uint16_t& v : knots) {
    const std::uint32_t r = random();
    v = (r & 3) == 0 ? 65535 : (r & 3) == 1 ? 0 : static_cast<std::uint16_t>(r >> 16);
  }
  return knots;
}

Knots SmoothKnots() {
  Knots knots{};
  for (int j = 0; j < kCurveKnots; ++j) knots[static_cast<std::size_t>(j)] = static_cast<std::uint16_t>(j * j + 3 * j);
  return knots;
}

CalibrationCurve Expanded(const Knots& knots) {
  CalibrationCurve curve{};
  ExpandCurve16(knots, curve);
  return curve;
}

TEST(CalibrationKernelsTest, AnExpandedCurveHasItsKnotsAndNoOtherCurveHasAny) {
  for (const Knots& knots : {RandomKnots(1), SmoothKnots()}) {
    const auto found = FindCurveKnots(Expanded(knots).data());
    ASSERT_TRUE(found);
    for (int j = 0; j < kCurveKnots; ++j) {
      const auto at = static_cast<std::size_t>(j);
      const std::uint16_t next = j + 1 < kCurveKnots ? knots[at + 1] : 0;
      EXPECT_EQ(found->low[at] | found->high[at] << 8, knots[at]) << "knot " << j;
      EXPECT_EQ(found->nextLow[at] | found->nextHigh[at] << 8, next) << "knot " << j;
    }
  }
  // One entry between knots, or a knot, off by one; the last entry belongs
  // to no interval, so it may be anything.
  struct Nudge {
    int entry, by;
    bool knotsLeft;
  };
  for (const Nudge& nudge : {Nudge{1, 1, false}, Nudge{2047, -1, false}, Nudge{4079, 1, false}, Nudge{16, 1, false},
                             Nudge{4064, -1, false}, Nudge{4080, 1, true}}) {
    CalibrationCurve curve = Expanded(SmoothKnots());
    const auto at = static_cast<std::size_t>(nudge.entry);
    curve[at] = static_cast<std::uint16_t>(curve[at] + nudge.by);
    EXPECT_EQ(FindCurveKnots(curve.data()).has_value(), nudge.knotsLeft) << "entry " << nudge.entry;
  }
}

// The curve of knots through steps, entry by entry.
CalibrationCurve Stepped(const Knots& values, const CurveSteps& steps) {
  const CurveKnots knots = MakeCurveKnots(values.data(), steps);
  CalibrationCurve curve{};
  for (int at = 0; at <= kCurveTop; ++at) curve[static_cast<std::size_t>(at)] = CurveEntry(knots, at);
  return curve;
}

TEST(CalibrationKernelsTest, VectorMatchesTheReference) {
  std::mt19937 random(5);
  CalibrationCurve noise{};
  for (std::uint16_t& v : noise) v = static_cast<std::uint16_t>(random());
  // Steps as the white curve takes them (amounts 200, 300, 500 of 400, the
  // floor at half ink, ratios below and above 1 and the largest, the top
  // from 4064 or 0), each step saturating somewhere on random knots.
  const std::vector<CurveSteps> steps = {
      {1, 1, 0, 0, 4081, 0},
      {3, 2, 32640, 0, 4081, 0},
      {5, 2, 0, (std::uint64_t{65280} << 32) / 65024 + 1, 4064, 65280},
      {1, 0, 32640, std::uint64_t{3} << 31, 4064, 48960},
      {1, 0, 1, (std::uint64_t{1} << 48) - 1, 0, 7},
  };
  std::vector<CalibrationCurve> curves = {Expanded(RandomKnots(2)), Expanded(RandomKnots(3)), Expanded(SmoothKnots())};
  for (const CurveSteps& s : steps) curves.push_back(Stepped(RandomKnots(6), s));
  curves.push_back(noise);
  // Every 16-bit value in order and shuffled, then shuffled rows of lengths
  // around the vector's samples.
  std::vector<std::vector<std::uint16_t>> rows(2, std::vector<std::uint16_t>(65536));
  std::iota(rows[0].begin(), rows[0].end(), std::uint16_t{0});
  std::iota(rows[1].begin(), rows[1].end(), std::uint16_t{0});
  std::shuffle(rows[1].begin(), rows[1].end(), random);
  for (const int length : {1, 31, 63, 64, 65, 127, 128, 200, 8400}) {
    std::vector<std::uint16_t> row(static_cast<std::size_t>(length));
    for (std::uint16_t& v : row) v = static_cast<std::uint16_t>(random() % 4200);
    rows.push_back(row);
  }
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    for (std::size_t c = 0; c < curves.size(); ++c) {
      const bool stepped = c >= 3 && c < 3 + steps.size();
      const auto knots = stepped ? CheckCurveKnots(MakeCurveKnots(RandomKnots(6).data(), steps[c - 3]), curves[c].data())
                                 : FindCurveKnots(curves[c].data());
      ASSERT_EQ(knots.has_value(), c + 1 < curves.size()) << "curve " << c;
      for (const auto& row : rows) {
        auto expected = row, actual = row;
        const auto count = static_cast<std::int32_t>(row.size());
        CalibratePlaneReference(curves[c].data(), expected.data(), count);
        CalibratePlaneVector(curves[c].data(), knots ? &*knots : nullptr, actual.data(), count);
        EXPECT_EQ(actual, expected) << hwy::TargetName(target) << ": curve " << c << ", " << count << " samples";
      }
    }
    hwy::SetSupportedTargetsForTest(0);
  }
}

// Each of a table's curves has its own knots or none.
TEST(CalibrationKernelsTest, TheTableFindsTheKnotsOfEachCurve) {
  CalibrationTable table;
  table.curve[0] = Expanded(SmoothKnots());
  table.curve[1] = Expanded(RandomKnots(4));
  table.curve[2][7] = 1;
  FindTableKnots(table);
  EXPECT_TRUE(table.knots[0]);
  EXPECT_TRUE(table.knots[1]);
  EXPECT_FALSE(table.knots[2]);
  EXPECT_TRUE(table.knots[3]);  // all zero: the expansion of zero knots
}

}  // namespace
}  // namespace engine
