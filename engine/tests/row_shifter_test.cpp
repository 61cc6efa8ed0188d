// The row shifter: bit strings moved by -8..8 dots on odd nozzle rows.
#include "row_shifter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>
#include "engine_codes/pass_codes.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RowShifterTest, ShiftsARowAsOneBitString) {
  const struct {
    std::int32_t shift;
    Bytes after;
  } cases[] = {
      {1, {0x40, 0x80, 0x80, 0x00}},
      {-1, {0x02, 0x02, 0x00, 0x00}},  // the first byte's top bit is lost
      {8, {0x00, 0x81, 0x01, 0x00}},
      {-8, {0x01, 0x00, 0x00, 0x00}},
      {3, {0x10, 0x20, 0x20, 0x00}},
      {0, {0x81, 0x01, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    // Dot 0 is the top bit of byte 0, so this row has dots 0, 7 and 15 set. Shift 1 moves them to
    // 1, 8 and 16, giving 0x40, 0x80, 0x80: dots cross byte borders, and zeros fill the freed
    // places.
    Bytes row = {0x81, 0x01, 0x00, 0x00};
    ShiftRowBits(row, c.shift);
    EXPECT_EQ(row, c.after) << "shift " << c.shift;
  }
}

TEST(RowShifterTest, EveryShiftMovesEveryDot) {
  std::mt19937 rng(109);
  for (std::int32_t s = -8; s <= 8; ++s) {
    Bytes row(13);
    for (auto& b : row) b = static_cast<std::uint8_t>(rng());
    Bytes shifted = row;
    ShiftRowBits(shifted, s);
    const int dots = static_cast<int>(row.size()) * 8;
    for (int x = 0; x < dots; ++x) {
      const int from = x - s;
      // Dot x must come from dot x - s of the untouched copy. Where that falls outside the row the
      // result is 0, and the range test comes first so that row is not indexed out of bounds.
      const bool expected = from >= 0 && from < dots && (row[from / 8] >> (7 - from % 8)) & 1;
      ASSERT_EQ(((shifted[x / 8] >> (7 - x % 8)) & 1) != 0, expected) << "shift " << s << " dot " << x;
    }
  }
}

TEST(RowShifterTest, CreationChecksTheRange) {
  std::int32_t error = 1;
  EXPECT_TRUE(CreateRowShifter(-8, &error));
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(CreateRowShifter(8, &error));
  EXPECT_FALSE(CreateRowShifter(9, &error));
  EXPECT_EQ(error, kRowShifterBadShift);
  EXPECT_FALSE(CreateRowShifter(-9, &error));
  EXPECT_EQ(error, kRowShifterBadShift);
}

TEST(RowShifterTest, ShiftsOnlyOddNozzlesThatHaveNotGoneOutYet) {
  auto ring = CreatePlaneBuffer(300, 2, 2, false);
  // Only the leftmost dot is set, so a row shifted by 1 reads 0x40 and an untouched one 0x80.
  for (int r = 0; r < 300; ++r)
    for (int j = 0; j < 2; ++j) ring->row(r).bytePlane(j)[0] = 0x80;
  // Pass at base 50 with size 2: nozzle k is row 50 + 2k (wrapping at 300).
  ring->row(52).setBlank(true);       // nozzle 1, blank
  ring->row(54 + 2).addEmitted();     // nozzle 3, printed before
  auto shifter = CreateRowShifter(1, nullptr);
  ShiftPassRows(*shifter, *ring, 50, 2);
  for (int k = 0; k < 128; ++k) {
    // The pass wraps: nozzle 125 is row 50 + 250 = 300, which is row 0, and being odd it must
    // still be shifted there.
    const int r = (50 + 2 * k) % 300;
    const bool shifted = k % 2 == 1 && k != 1 && k != 3;
    for (int j = 0; j < 2; ++j)
      EXPECT_EQ(ring->row(r).bytePlane(j)[0], shifted ? 0x40 : 0x80) << "nozzle " << k << " plane " << j;
  }
  // With base 50 and size 2 the pass reaches even rows only, so row 51 lies between two nozzles.
  EXPECT_EQ(ring->row(51).bytePlane(0)[0], 0x80) << "rows outside the pass stay";
}

}  // namespace
}  // namespace engine
