// Rebuilding look-up table grids through the Chroma curve.
#include <gtest/gtest.h>

#include "chroma_adjust.h"
#include "color_lut.h"
#include "curve_file_fixture.h"
#include "engine_codes/colour_codes.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

using testing::LinearCurve;

// Position of a grid point in the table, red slowest and blue fastest, with 289 = 17 * 17. Point
// (12, 8, 4) is entry 3468 + 136 + 4 = 3608; callers multiply by the channel count to reach its
// first value.
constexpr std::size_t Entry(int r, int g, int b) { return static_cast<std::size_t>(r * 289 + g * 17 + b); }

// A type-1 depth-10 table that maps every grid colour to itself (4 x its
// 8-bit coordinate), or a type-3 ink table whose channels vary with the
// grid indices in different ways (so a moved colour reads other values).
std::unique_ptr<ColorLut> IdentityRgbTable() {
  auto lut = std::make_unique<ColorLut>();
  lut->kind = 1;
  lut->depth = 10;
  lut->channels = 3;
  lut->grid16.resize(kGridEntries * 3);
  for (int r = 0; r < 17; ++r)
    for (int g = 0; g < 17; ++g)
      for (int b = 0; b < 17; ++b) {
        // The index array lets the channel loop pick the axis that belongs to each channel. Index
        // 12 is coordinate 192 and stores 768; index 16 is coordinate 255 and stores 1020.
        const int index[3] = {r, g, b};
        for (std::size_t c = 0; c < 3; ++c)
          lut->grid16[Entry(r, g, b) * 3 + c] = static_cast<std::uint16_t>(4 * GridCoordinate(index[c]));
      }
  return lut;
}

std::unique_ptr<ColorLut> InkTable() {
  auto lut = std::make_unique<ColorLut>();
  lut->kind = 3;
  lut->channels = 5;
  lut->grid16.resize(kGridEntries * 5);
  for (int r = 0; r < 17; ++r)
    for (int g = 0; g < 17; ++g)
      for (int b = 0; b < 17; ++b) {
        std::uint16_t* e = &lut->grid16[Entry(r, g, b) * 5];
        // The five formulas differ so that a read from a wrong point or channel shows up. Point
        // (12, 8, 4) holds 960, 2880, 960, 1920 and 3060. The first channel is zero as soon as one
        // index is 16.
        e[0] = static_cast<std::uint16_t>(240 * std::min({16 - r, 16 - g, 16 - b}));
        e[1] = static_cast<std::uint16_t>(240 * (16 - b));
        e[2] = static_cast<std::uint16_t>(240 * (16 - r));
        e[3] = static_cast<std::uint16_t>(240 * (16 - g));
        e[4] = static_cast<std::uint16_t>(255 * std::max({r, g, b}));
      }
  return lut;
}

class ChromaRebuildTest : public platform::testing::PlatformTest {
 protected:
  ChromaRebuildTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", root().string()); }
  ~ChromaRebuildTest() override { platform::ClearModuleOverrides(); }
  // Curves that push every chroma index up by 30 steps at level 40.
  void WriteChromaFile() const {
    std::vector<Curve256> curves;
    // The integer division makes the four lifts 7, 15, 22 and 30 steps. Level 40 takes the last
    // curve unmixed, so the tests below work with the full 30.
    for (int d = 1; d <= 4; ++d)
      curves.push_back(testing::MakeCurve([d](int k) { return 4 * std::min(255, k + 30 * d / 4); }));
    testing::WriteCurveFile((root() / "K315.vlcp").string(), {"Ostrel Chroma File", 1, 10, curves, 0});
  }
};

TEST_F(ChromaRebuildTest, GreyAxisKeepsItsEntriesAndColoursMove) {
  WriteChromaFile();
  // Both table builders go through the same checks, since the rebuild has to handle three 10-bit
  // channels as well as five ink channels.
  for (auto make : {&IdentityRgbTable, &InkTable}) {
    auto lut = make();
    const std::vector<std::uint16_t> before = lut->grid16;
    ASSERT_EQ(ResampleLutThroughChroma(lut.get(), 40), 0);
    const auto channels = static_cast<std::size_t>(lut->channels);
    // Greys have no chroma to raise, so the 17 points with equal indices must read back their own
    // old entries exactly, without any rounding drift.
    for (int k = 0; k < 17; ++k)
      for (std::size_t c = 0; c < channels; ++c)
        EXPECT_EQ(lut->grid16[Entry(k, k, k) * channels + c], before[Entry(k, k, k) * channels + c])
            << "grey " << k << " channel " << c;
    // This counts changed values, not changed entries. The RGB table has 4913 * 3 = 14739 values,
    // so more than 3684 must differ; a rebuild that silently did nothing would pass the grey check
    // but fail here.
    std::size_t moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i) moved += lut->grid16[i] != before[i];
    EXPECT_GT(moved, before.size() / 4) << "kind " << lut->kind;
  }
}

TEST_F(ChromaRebuildTest, RgbTableKeepsTheTopOfAChannelOnItsLastGridPoint) {
  WriteChromaFile();
  auto lut = IdentityRgbTable();
  ASSERT_EQ(ResampleLutThroughChroma(lut.get(), 40), 0);
  for (int g = 0; g < 17; ++g)
    for (int b = 0; b < 17; ++b) {
      // With a channel at grid index 16 the colour is already at the top of that channel. The
      // moved colour must still read exactly the last grid point there, since slipping slightly
      // below it would dim saturated colours.
      EXPECT_EQ(lut->grid16[Entry(16, g, b) * 3], 1020) << g << "," << b;
      EXPECT_EQ(lut->grid16[Entry(g, 16, b) * 3 + 1], 1020) << g << "," << b;
    }
  // A colour gains chroma: its largest channel stays, the others spread.
  const std::uint16_t* orange = &lut->grid16[Entry(12, 8, 4) * 3];
  // Point (12, 8, 4) is the colour 192, 128, 64, stored as 768, 512, 256. More chroma pushes the
  // blue value under 256, while red may lose at most 8, two 8-bit steps.
  EXPECT_LT(orange[2], 4 * 64) << "smallest channel moves down";
  EXPECT_GE(orange[0], 4 * 192 - 8);
}

TEST_F(ChromaRebuildTest, RefusalsLeaveTheTableUnchanged) {
  auto lut = InkTable();
  const std::vector<std::uint16_t> before = lut->grid16;
  // No Chroma file exists: a level above 40 is refused before any access.
  EXPECT_EQ(ResampleLutThroughChroma(lut.get(), 41), kChromaBadCall);
  EXPECT_EQ(ResampleLutThroughChroma(lut.get(), -3), kChromaBadCall);
  EXPECT_EQ(ResampleLutThroughChroma(nullptr, 10), kChromaBadCall);
  EXPECT_EQ(ResampleLutThroughChroma(lut.get(), 10), kChromaNotOpened);
  // This file holds one curve instead of four. Level 10 would need no more than the first, yet the
  // read is refused: a file has to be complete whatever level is asked for.
  testing::WriteCurveFile((root() / "K315.vlcp").string(), {"Ostrel Chroma File", 1, 10, {LinearCurve(4, 0)}, 0});
  EXPECT_EQ(ResampleLutThroughChroma(lut.get(), 10), kChromaShortCurve);
  EXPECT_EQ(lut->grid16, before);

  WriteChromaFile();
  // A complete Chroma file is now in place, so the depth is the one thing left that can cause the
  // refusal.
  auto deep = IdentityRgbTable();
  deep->depth = 12;
  const std::vector<std::uint16_t> deepBefore = deep->grid16;
  EXPECT_EQ(ResampleLutThroughChroma(deep.get(), 10), kLutDepthDiffers) << "only 10-bit type-1 tables are rebuilt";
  EXPECT_EQ(deep->grid16, deepBefore);
}

}  // namespace
}  // namespace engine
