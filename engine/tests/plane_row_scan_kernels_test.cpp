// The scan of a plane row of a pass: rows worked out by hand, and the
// vector kernel against the plain loop on every compiled target.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <random>
#include <vector>

#include "plane_row_scan.h"

namespace engine {
namespace {

TEST(PlaneRowScanTest, RowsWorkedOutByHand) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::int32_t first, last;
    std::uint32_t dots;
  };
  std::vector<std::uint8_t> wide(300, 0);
  wide[70] = 0x81;   // 2 dots
  wide[71] = 0xFF;   // 8
  wide[299] = 0x10;  // 1
  // first and last are byte indexes, not dot positions: 0x80 in byte 3 gives last = 3. A row
  // without dots has -1 for both, and so has an empty row, whose data pointer may be null and must
  // not be read.
  const std::vector<Case> cases = {
      {{}, -1, -1, 0},
      {{0, 0, 0}, -1, -1, 0},
      {{0, 0x03, 0, 0x80}, 1, 3, 3},
      {std::vector<std::uint8_t>(200, 0xFF), 0, 199, 1600},
      {wide, 70, 299, 11},
  };
  for (const bool vector : {false, true})
    for (const Case& c : cases) {
      const auto n = static_cast<std::int32_t>(c.bytes.size());
      const PlaneRowScan s = (vector ? ScanPlaneRowVector : ScanPlaneRowReference)(c.bytes.data(), n);
      EXPECT_EQ(s.first, c.first) << "vector " << vector << ", " << n << " bytes";
      EXPECT_EQ(s.last, c.last) << "vector " << vector << ", " << n << " bytes";
      EXPECT_EQ(s.dots, c.dots) << "vector " << vector << ", " << n << " bytes";
    }
}

TEST(PlaneRowScanTest, SameAsThePlainLoopOnEveryTarget) {
  // The fixed seed makes the rows the same in each run, so a failure can be repeated.
  std::mt19937 random(17);
  // Rows of every length up to a few vectors and a pass row's, empty,
  // full, with a few dots anywhere, and speckled.
  std::vector<std::vector<std::uint8_t>> rows;
  // Lengths 0 to 140 take a 64-byte vector loop through no, one and two full steps with each
  // possible remainder.
  std::vector<std::int32_t> lengths;
  for (std::int32_t n = 0; n <= 140; ++n) lengths.push_back(n);
  for (const std::int32_t n : {255, 256, 257, 1050, 1058}) lengths.push_back(n);
  for (const std::int32_t n : lengths)
    for (const int kind : {0, 1, 2, 3, 4}) {
      std::vector<std::uint8_t> row(static_cast<std::size_t>(n), kind == 1 ? 0xFF : 0);
      if (kind == 2 && n > 0) row[random() % row.size()] = static_cast<std::uint8_t>(1u << (random() % 8));
      // The | 1u keeps a chosen byte from being zero. The three choices may fall on the same
      // place, so the row has one to three such bytes.
      if (kind == 3 && n > 0)
        for (int k = 0; k < 3; ++k) row[random() % row.size()] = static_cast<std::uint8_t>(random() | 1u);
      if (kind == 4)
        for (std::uint8_t& b : row) b = random() % 4 == 0 ? static_cast<std::uint8_t>(random()) : 0;
      rows.push_back(row);
    }
  // The rows are built before this loop, so each target sees the same data. Naming one target
  // makes Highway's run-time dispatch use that one.
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    for (const auto& row : rows) {
      const auto n = static_cast<std::int32_t>(row.size());
      const PlaneRowScan expected = ScanPlaneRowReference(row.data(), n);
      const PlaneRowScan actual = ScanPlaneRowVector(row.data(), n);
      ASSERT_EQ(actual.first, expected.first) << hwy::TargetName(target) << ": " << n << " bytes";
      ASSERT_EQ(actual.last, expected.last) << hwy::TargetName(target) << ": " << n << " bytes";
      ASSERT_EQ(actual.dots, expected.dots) << hwy::TargetName(target) << ": " << n << " bytes";
    }
    // Zero lifts the restriction, and dispatch goes by the processor again.
    hwy::SetSupportedTargetsForTest(0);
  }
}

}  // namespace
}  // namespace engine
