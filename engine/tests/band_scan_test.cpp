// The pass scan: margins, blank rows and dot counts; the dot-count file.
#include "band_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>

#include "pin_dot_file.h"
#include "platform/files/files.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

TEST(BandScanTest, OneDotGivesTheMarginsAndOneCount) {
  auto ring = CreatePlaneBuffer(128, 40, 4, false);
  ring->row(5).bytePlane(1)[10] = 0x80;
  std::vector<DotTable> dots(4);
  const PassScan scan = ScanPass(*ring, 0, 1, dots);
  EXPECT_FALSE(scan.blank);
  EXPECT_EQ(scan.left, 10);
  EXPECT_EQ(scan.right, 29);
  for (int k = 0; k < 128; ++k) EXPECT_EQ(ring->row(k).blank(), k != 5) << k;
  EXPECT_EQ(dots[1][5], 1u);
  EXPECT_EQ(dots[1][kDotTotal], 1u);
  EXPECT_EQ(dots[0][kDotTotal] + dots[2][kDotTotal] + dots[3][kDotTotal], 0u);
}

TEST(BandScanTest, AnEmptyPassIsBlankAndCountsNothing) {
  auto ring = CreatePlaneBuffer(300, 16, 1, false);
  // Ink outside the pass (rows 1, 3, ...) and in a row marked blank earlier.
  ring->row(1).bytePlane(0)[0] = 0xFF;
  ring->row(40).bytePlane(0)[3] = 0xFF;
  ring->row(40).setBlank(true);
  std::vector<DotTable> dots(1);
  const PassScan scan = ScanPass(*ring, 0, 2, dots);
  EXPECT_TRUE(scan.blank);
  EXPECT_EQ(dots[0][kDotTotal], 0u);
  EXPECT_EQ(ring->row(40).bytePlane(0)[3], 0xFF) << "a blank row keeps its bytes";
}

TEST(BandScanTest, PassesWrapAroundTheRing) {
  auto ring = CreatePlaneBuffer(10, 8, 1, false);
  // Pass at base 7 with size 3 over a ring of 10: nozzle 1 is row 0.
  ring->row(0).bytePlane(0)[7] = 0x01;
  std::vector<DotTable> dots(1);
  const PassScan scan = ScanPass(*ring, 7, 3, dots);
  EXPECT_FALSE(scan.blank);
  EXPECT_EQ(scan.left, 7);
  EXPECT_EQ(scan.right, 0);
  // Row 0 is nozzle 1, 11, 21, ... : counted at every nozzle that reads it.
  EXPECT_EQ(dots[0][1], 1u);
  EXPECT_EQ(dots[0][kDotTotal], 13u);
}

// Margins and counts of random rows of every width against a plain count,
// so that the word-wide scan meets row ends and inked bytes at every offset.
TEST(BandScanTest, WordWideScanAgreesWithAPlainCount) {
  std::mt19937 rng(108);
  for (int width : {1, 3, 4, 7, 8, 9, 15, 16, 17, 40, 63}) {
    for (int t = 0; t < 20; ++t) {
      auto ring = CreatePlaneBuffer(128, width, 2, false);
      int left = width, right = width;
      std::uint32_t total[2] = {0, 0};
      bool any = false;
      for (int k = 0; k < 128; ++k) {
        if (rng() % 3) continue;
        for (int j = 0; j < 2; ++j) {
          const int x = static_cast<int>(rng() % static_cast<unsigned>(width));
          const auto v = static_cast<std::uint8_t>(1 + rng() % 255);
          ring->row(k).bytePlane(j)[x] = v;
          left = std::min(left, x);
          right = std::min(right, width - 1 - x);
          total[j] += static_cast<std::uint32_t>(std::popcount(v));
          any = true;
        }
      }
      std::vector<DotTable> dots(2);
      const PassScan scan = ScanPass(*ring, 0, 1, dots);
      ASSERT_EQ(scan.blank, !any);
      if (!any) continue;
      EXPECT_EQ(scan.left, left) << width;
      EXPECT_EQ(scan.right, right) << width;
      EXPECT_EQ(dots[0][kDotTotal], total[0]);
      EXPECT_EQ(dots[1][kDotTotal], total[1]);
    }
  }
}

class PinDotFileTest : public platform::testing::PlatformTest {};

TEST_F(PinDotFileTest, WritesTotalsThenOneLinePerNozzleWithCrLf) {
  std::vector<DotTable> tables(4);
  for (int plane = 0; plane < 4; ++plane) {
    for (int k = 0; k < kNozzles; ++k) tables[plane][k] = static_cast<std::uint32_t>(plane * 1000 + k);
    tables[plane][kDotTotal] = static_cast<std::uint32_t>(plane + 1) * 750'000'000u;  // past 2^31 too
  }
  ASSERT_TRUE(platform::WriteWholeFile("C:\\PinDot.csv", std::vector<std::uint8_t>(10000, 'x')));
  WritePinDotFile(tables);
  const auto bytes = platform::ReadWholeFile("C:\\PinDot.csv");
  ASSERT_TRUE(bytes);
  const std::string text(bytes->begin(), bytes->end());
  // Planes K 0, Y 1, C 2, M 3; the file lists C, M, Y, K.
  const std::string head = "C All,2250000000,,M All,3000000000,,Y All,1500000000,,K All,750000000\r\n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("\r\nC1,2000,,M1,3000,,Y1,1000,,K1,0\r\nC2,2001,"), std::string::npos);
  const std::string tail = "C128,2127,,M128,3127,,Y128,1127,,K128,127\r\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 129);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 129);
}

}  // namespace
}  // namespace engine
