// The white choke's index of empty samples: a row worked out by hand, and
// the vector kernel against the plain loop on every compiled target.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <random>
#include <vector>

#include "empty_samples_kernels.h"

namespace engine {
namespace {

// Checks the two arrays that give, for each column, the nearest empty (zero) sample at or before
// it and at or after it. Both have width + 1 entries, and the position just past the row counts as
// empty. Small rows with known answers go through both kernels; then the plain loop serves as the
// reference for the vector kernel on larger rows.
constexpr std::int32_t kNone = kNoEmptyLeft;

TEST(EmptySamplesTest, NearestEmptyColumnsOfARow) {
  struct Case {
    std::vector<std::uint16_t> samples;
    // For samples 3 0 4 4 0 9, column 3 has left 1 and right 4. Column 0 has nothing empty before
    // it, so its left is kNone, while column 5 finds no later zero and gets the width, 6.
    std::vector<std::int32_t> left, right;  // width + 1 entries each
  };
  const std::vector<Case> cases = {
      {{}, {0}, {0}},
      {{0}, {0, 1}, {0, 1}},
      {{7}, {kNone, 1}, {1, 1}},
      {{3, 0, 4, 4, 0, 9}, {kNone, 1, 1, 1, 4, 4, 6}, {1, 1, 4, 4, 4, 6, 6}},
      {{0, 0, 5, 5, 5}, {0, 1, 1, 1, 1, 5}, {0, 1, 5, 5, 5, 5}},
  };
  for (const bool vector : {false, true})
    for (const Case& c : cases) {
      const auto width = static_cast<std::int32_t>(c.samples.size());
      // No column is -7, so an entry the kernel fails to write shows up as a difference.
      std::vector<std::int32_t> left(c.left.size(), -7), right(c.right.size(), -7);
      (vector ? IndexEmptySamplesVector : IndexEmptySamplesReference)(c.samples.data(), width, left.data(),
                                                                       right.data());
      EXPECT_EQ(left, c.left) << "vector " << vector << ", width " << width;
      EXPECT_EQ(right, c.right) << "vector " << vector << ", width " << width;
    }
}

TEST(EmptySamplesTest, SameAsThePlainLoopOnEveryTarget) {
  std::mt19937 random(29);
  // Rows of every width up to a few vectors and a page's, with empty
  // samples nowhere, everywhere, in runs and scattered.
  std::vector<std::vector<std::uint16_t>> rows;
  std::vector<std::int32_t> widths;
  // Short widths include the empty row and rows too short for a vector; the longer ones sit at and
  // beside powers of two, where the handling of leftovers changes.
  for (std::int32_t w = 0; w <= 70; ++w) widths.push_back(w);
  for (const std::int32_t w : {127, 128, 129, 255, 256, 257, 1031, 8400}) widths.push_back(w);
  for (const std::int32_t width : widths)
    for (const std::uint32_t emptyIn : {0u, 1u, 2u, 7u, 64u, 1000u}) {
      std::vector<std::uint16_t> row(static_cast<std::size_t>(width));
      for (std::size_t x = 0; x < row.size(); ++x) {
        // 0 makes each sample empty and is tested first, which also avoids a modulo by zero. 1000
        // alternates runs of 37 empty and 37 filled samples; 2, 7 and 64 give about one empty
        // sample in that many.
        const bool empty = emptyIn == 0 || (emptyIn == 1000u ? (x / 37) % 2 == 0 : random() % emptyIn == 0);
        row[x] = empty ? 0 : static_cast<std::uint16_t>(1 + random() % 65535);
      }
      // A modulo by 1 made the whole row empty above, so it is overwritten here to get the row
      // with no empty sample.
      if (emptyIn == 1u) std::fill(row.begin(), row.end(), std::uint16_t{4080});
      rows.push_back(row);
    }
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    // Restricts dispatch to one target, so the vector call below runs that target's code.
    hwy::SetSupportedTargetsForTest(target);
    for (const auto& row : rows) {
      const auto width = static_cast<std::int32_t>(row.size());
      std::vector<std::int32_t> expectedLeft(row.size() + 1, -7), expectedRight(row.size() + 1, -7);
      // Filled differently from the expected arrays, so an entry that neither kernel writes still
      // fails.
      std::vector<std::int32_t> left(row.size() + 1, -9), right(row.size() + 1, -9);
      IndexEmptySamplesReference(row.data(), width, expectedLeft.data(), expectedRight.data());
      IndexEmptySamplesVector(row.data(), width, left.data(), right.data());
      ASSERT_EQ(left, expectedLeft) << hwy::TargetName(target) << ": width " << width;
      ASSERT_EQ(right, expectedRight) << hwy::TargetName(target) << ": width " << width;
    }
    // Zero lifts the restriction and brings back normal target detection.
    hwy::SetSupportedTargetsForTest(0);
  }
}

}  // namespace
}  // namespace engine
