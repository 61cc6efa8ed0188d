// Ordered dither: set choice, tiling with brick shifts, and the screens.
#include "dither_matrix.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>
#include "engine_codes/halftone_codes.h"

namespace engine {
namespace {

// Checks ordered dithering by creating a set for a row resolution, dithering input one row at a
// time and comparing the packed dots with what the set's tile height, width and shift predict. The
// threshold matrices are also read directly to check their range and a few values. DitheredRow
// makes new buffers for each call, so two of its results for the same set, plane and value can
// differ only through the row index.
constexpr int kWidth = 200;

// The leftmost dot is the top bit of its byte: x = 10 reads byte 1 and shifts it right by 5, which
// picks mask 0x20.
bool Bit(const std::uint8_t* plane, int x) { return (plane[x >> 3] >> (7 - (x & 7))) & 1; }

// The dots of one plane's row for a constant input.
std::vector<bool> DitheredRow(const DitherMatrixSet& set, int plane, std::uint16_t value, int rowIndex) {
  auto input = CreatePlaneBuffer(1, kWidth, 4, true);
  auto output = CreatePlaneBuffer(1, (kWidth + 7) / 8, 4, false);
  std::fill_n(input->row(0).widePlane(plane), kWidth, value);
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
  EXPECT_EQ(DitherRow(&set, input->row(0), output->row(0), kWidth, rowIndex), 0);
  std::vector<bool> dots;
  for (int x = 0; x < kWidth; ++x) dots.push_back(Bit(output->row(0).bytePlane(plane), x));
  return dots;
}

TEST(DitherMatrixTest, RowResolutionChoosesTheSet) {
  struct Case {
    int y;
    int kHeight;  // 0: no set
  };
  for (const Case c : {Case{0, 12}, Case{1, 6}, Case{2, 6}, Case{3, 0}, Case{-1, 0}}) {
    auto set = CreateDitherMatrixSet(c.y);
    if (c.kHeight == 0) {
      EXPECT_FALSE(set) << c.y;
      // Leaves before the set is dereferenced, as there is none for this resolution.
      continue;
    }
    ASSERT_TRUE(set);
    EXPECT_EQ(set->tileHeight[0], c.kHeight);
  }
  auto fine = CreateDitherMatrixSet(0);
  auto coarse = CreateDitherMatrixSet(1);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(fine->tileHeight[p], 2 * coarse->tileHeight[p]);
    EXPECT_EQ(fine->tileWidth[p], 2 * coarse->tileWidth[p]);
    EXPECT_EQ(fine->shift[p], 2 * coarse->shift[p]);
  }
  // The pattern repeats every tileWidth columns, so moving it right by tileWidth - s looks the
  // same as moving it left by s.
  EXPECT_EQ(fine->shift[3], fine->tileWidth[3] - fine->shift[2]) << "C and M are mirrored";
}

TEST(DitherMatrixTest, EveryScreenCoversTheThresholdRange) {
  for (const int y : {0, 1}) {
    auto set = CreateDitherMatrixSet(y);
    for (int p = 0; p < 4; ++p) {
      const int cells = set->tileHeight[p] * set->tileWidth[p];
      // The matrix is a flat array of height * width cells. A std::set sorts it and drops
      // duplicates, so the first and last elements are the extremes and the size counts the
      // distinct thresholds.
      const std::set<int> values(set->matrix[p], set->matrix[p] + cells);
      EXPECT_EQ(*values.begin(), 0);
      EXPECT_EQ(*values.rbegin(), 254);
      EXPECT_GT(static_cast<int>(values.size()), cells * 3 / 4) << "thresholds spread over the range";
    }
  }
  auto fine = CreateDitherMatrixSet(0);
  EXPECT_EQ(fine->matrix[0][0], 248);
  EXPECT_EQ(fine->matrix[3][67], 210);
}

TEST(DitherMatrixTest, FullAndNoInk) {
  auto set = CreateDitherMatrixSet(0);
  for (int p = 0; p < 4; ++p)
    for (int row = 0; row < 20; ++row) {
      // 65280 is 255 * 256 and 255 is the largest input whose high byte is 0. They lie just
      // outside the thresholds 0 to 254, so the result is the same at each position of the tile.
      EXPECT_EQ(DitheredRow(*set, p, 65280, row), std::vector<bool>(kWidth, true));
      EXPECT_EQ(DitheredRow(*set, p, 255, row), std::vector<bool>(kWidth, false));
    }
}

TEST(DitherMatrixTest, TilesRepeatAndShift) {
  for (const int y : {0, 1}) {
    auto set = CreateDitherMatrixSet(y);
    for (int p = 0; p < 4; ++p) {
      SCOPED_TRACE(testing::Message() << "set " << y << " plane " << p);
      const int h = set->tileHeight[p], w = set->tileWidth[p], s = set->shift[p];
      // Both values lie between no ink and full ink. A row of all dots or none would match under
      // any shift and prove nothing.
      for (const std::uint16_t value : {std::uint16_t{20000}, std::uint16_t{40000}}) {
        const auto top = DitheredRow(*set, p, value, 1);
        const auto below = DitheredRow(*set, p, value, 1 + h);
        // One tile row down the pattern moves s columns to the right.
        for (int x = 0; x + s < kWidth; ++x) ASSERT_EQ(below[static_cast<std::size_t>(x + s)], top[static_cast<std::size_t>(x)]) << x;
        // And repeats every w columns.
        for (int x = 0; x + w < kWidth; ++x) ASSERT_EQ(top[static_cast<std::size_t>(x + w)], top[static_cast<std::size_t>(x)]) << x;
      }
    }
  }
  // Y is unshifted: it repeats every 16 rows (fine) or 8 (coarse).
  auto fine = CreateDitherMatrixSet(0);
  auto coarse = CreateDitherMatrixSet(2);
  // Whole rows can be compared here because no shift moves the dots: 5 + 16 = 21, and for the
  // coarse set 5 + 8 = 13.
  EXPECT_EQ(DitheredRow(*fine, 1, 30000, 5), DitheredRow(*fine, 1, 30000, 21));
  EXPECT_EQ(DitheredRow(*coarse, 1, 30000, 5), DitheredRow(*coarse, 1, 30000, 13));
}

TEST(DitherMatrixTest, PartialLastByteAndMissingSet) {
  auto set = CreateDitherMatrixSet(0);
  auto input = CreatePlaneBuffer(1, 13, 4, true);
  auto output = CreatePlaneBuffer(1, 2, 4, false);
  for (int p = 0; p < 4; ++p) std::fill_n(input->row(0).widePlane(p), 13, 65280);
  ASSERT_EQ(DitherRow(set.get(), input->row(0), output->row(0), 13, 0), 0);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(output->row(0).bytePlane(p)[0], 0xFF);
    // The 13 dots fill byte 0 and the top five bits of byte 1, so 11111000 is 0xF8. The three bits
    // past the width must stay clear even with full ink.
    EXPECT_EQ(output->row(0).bytePlane(p)[1], 0xF8);
  }
  EXPECT_EQ(DitherRow(nullptr, input->row(0), output->row(0), 13, 0), kDitherNoSet);
}

}  // namespace
}  // namespace engine
