// The plane buffer's rows and copies.
#include "plane_buffer.h"

#include <gtest/gtest.h>
#include "engine_codes/pass_codes.h"

namespace engine {
namespace {

TEST(PlaneBufferTest, RowsStartZeroedAndNotBlank) {
  // The arguments are rows, samples per row, planes, and whether the samples are wide.
  auto buffer = CreatePlaneBuffer(3, 5, 2, true);
  ASSERT_TRUE(buffer);
  for (int r = 0; r < 3; ++r) {
    const PlaneRow& row = buffer->row(r);
    EXPECT_EQ(row.planeCount(), 2);
    EXPECT_EQ(row.rowWidth(), 5);
    EXPECT_FALSE(row.blank());
    EXPECT_EQ(row.emitted(), 0);
    for (int p = 0; p < 2; ++p)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(row.widePlane(p)[x], 0);
  }
  EXPECT_FALSE(CreatePlaneBuffer(0, 5, 1, false));
  // 2^30 rows of 2^30 samples in 8 planes come to 2^63 bytes, one more than a signed 64-bit count
  // can hold, so a plain product of the three sizes would overflow before it could be refused.
  EXPECT_FALSE(CreatePlaneBuffer(1 << 30, 1 << 30, 8, false)) << "sizes beyond memory are refused";
}

// What a writer of a range leaves is cleared: the kept planes around the
// range (none before it, none after it, or both) and every later plane.
TEST(PlaneBufferTest, ClearAroundLeavesOnlyTheRangeOfTheKeptPlanes) {
  struct Case {
    std::int32_t first, count, planes;
  };
  // In turn: a range in the middle, one from sample 0, one up to the last sample (4 + 3 = 7), the
  // whole row in all three planes, where nothing may be cleared, and an empty range, where
  // everything is.
  for (const Case c : {Case{2, 3, 2}, Case{0, 3, 2}, Case{4, 3, 1}, Case{0, 7, 3}, Case{3, 0, 2}}) {
    for (const bool wide : {true, false}) {
      auto buffer = CreatePlaneBuffer(1, 7, 3, wide);
      PlaneRow& row = buffer->row(0);
      for (int p = 0; p < 3; ++p)
        for (int x = 0; x < 7; ++x) {
          // 999 does not fit into a byte, so it also shows that kept wide samples hold on to their
          // upper bits.
          if (wide)
            row.widePlane(p)[x] = 999;
          else
            row.bytePlane(p)[x] = 99;
        }
      row.clearAround(c.first, c.count, c.planes);
      for (int p = 0; p < 3; ++p)
        for (int x = 0; x < 7; ++x) {
          const bool kept = p < c.planes && x >= c.first && x < c.first + c.count;
          const int value = wide ? row.widePlane(p)[x] : row.bytePlane(p)[x];
          EXPECT_EQ(value, kept ? (wide ? 999 : 99) : 0)
              << "range " << c.first << "+" << c.count << " planes " << c.planes << " wide " << wide << ": plane "
              << p << " sample " << x;
        }
    }
  }
}

TEST(PlaneBufferTest, BlankSourceMarksTheDestinationAndLeavesItsData) {
  auto buffer = CreatePlaneBuffer(2, 4, 1, false);
  buffer->row(0).bytePlane(0)[1] = 0xAB;
  buffer->row(1).setBlank(true);
  // Only the flag is taken over from a blank source. A reader has to ask blank() before it uses
  // the samples, since 0xAB here is old data.
  ASSERT_EQ(CopyPlaneRow(buffer->row(0), &buffer->row(1)), 0);
  EXPECT_TRUE(buffer->row(0).blank());
  EXPECT_EQ(buffer->row(0).bytePlane(0)[1], 0xAB);
}

TEST(PlaneBufferTest, CopyRowTakesPlanesAndEmittedCount) {
  auto a = CreatePlaneBuffer(1, 3, 2, false);
  auto b = CreatePlaneBuffer(1, 3, 2, false);
  a->row(0).bytePlane(1)[2] = 7;
  a->row(0).addEmitted();
  ASSERT_EQ(CopyPlaneRow(b->row(0), &a->row(0)), 0);
  EXPECT_EQ(b->row(0).bytePlane(1)[2], 7);
  EXPECT_EQ(b->row(0).emitted(), 1);
  // A row of another width or sample size is refused, not cut or converted to fit.
  auto other = CreatePlaneBuffer(1, 4, 2, false);
  EXPECT_EQ(CopyPlaneRow(other->row(0), &a->row(0)), kPlaneRowOtherShape);
  auto wide = CreatePlaneBuffer(1, 3, 2, true);
  EXPECT_EQ(CopyPlaneRow(wide->row(0), &a->row(0)), kPlaneRowOtherShape);
  EXPECT_EQ(CopyPlaneRow(b->row(0), nullptr), kPlaneRowNoSource);
}

TEST(PlaneBufferTest, RangeCopyNeedsExactlyTheRangesPlanes) {
  auto eight = CreatePlaneBuffer(1, 2, 8, false);
  for (int p = 0; p < 8; ++p) eight->row(0).bytePlane(p)[0] = static_cast<std::uint8_t>(p + 1);
  auto four = CreatePlaneBuffer(1, 2, 4, false);
  // Both ends are inclusive: source planes 4 to 7, which hold 5 to 8, land in planes 0 to 3. The
  // destination must have exactly 7 - 4 + 1 = 4 planes, so a single plane is refused below.
  ASSERT_EQ(CopyPlaneRange(four->row(0), &eight->row(0), 4, 7), 0);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(four->row(0).bytePlane(p)[0], p + 5);
  auto one = CreatePlaneBuffer(1, 2, 1, false);
  EXPECT_EQ(CopyPlaneRange(one->row(0), &eight->row(0), 4, 7), kPlaneRangeDoesNotFit);
  EXPECT_EQ(CopyPlaneRange(one->row(0), &eight->row(0), 7, 8), kPlaneRangeDoesNotFit) << "past the source's planes";
  EXPECT_EQ(CopyPlaneRange(one->row(0), nullptr, 0, 0), kPlaneRangeNoSource);
}

}  // namespace
}  // namespace engine
