// The Chroma curve's mix by level and the chroma move of single colours.
#include "chroma_adjust.h"

#include <gtest/gtest.h>

#include <cmath>

#include "curve_file_fixture.h"
#include "engine_codes/colour_codes.h"
#include "lab_colour.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

using testing::CurveFileSpec;
using testing::LinearCurve;

// Curves that raise the chroma index: level 10d adds 10 d steps (capped).
std::array<Curve256, 4> RaisingCurves() {
  std::array<Curve256, 4> curves{};
  // Each curve lifts the index by its own amount and carries its number in the low two bits, so a
  // test can tell which curve a value came from. At k = 100 curve 0 gives 4 * 110 + 0 = 440 and
  // curve 3 gives 4 * 140 + 3 = 563. The cap at 255 keeps the largest value at 4 * 255 + 3 = 1023.
  for (std::size_t d = 0; d < 4; ++d)
    for (std::size_t k = 0; k < 256; ++k)
      curves[d][k] = static_cast<std::uint16_t>(4 * std::min<std::size_t>(255, k + 10 * (d + 1)) + d);
  return curves;
}

class ChromaFileTest : public platform::testing::PlatformTest {
 protected:
  // The override makes this test's own folder the one in which ReadChromaFile finds K315.vlcp. It
  // is set through free functions and not held by the fixture, so the destructor has to clear it
  // or it would outlive the test.
  ChromaFileTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", root().string()); }
  ~ChromaFileTest() override { platform::ClearModuleOverrides(); }
  std::string path_ = (root() / "K315.vlcp").string();
  // The failure tests vary these two arguments: type 2 leads to a header refusal, and a non-zero
  // cut leaves the file too short for its curves.
  static CurveFileSpec Spec(std::int32_t type, std::size_t cut) {
    const auto c = RaisingCurves();
    return {"Ostrel Chroma File", type, 12345, {c[0], c[1], c[2], c[3]}, cut};
  }
};

TEST_F(ChromaFileTest, LevelsMixTheFileCurvesWithTheIdentityBelowTen) {
  testing::WriteCurveFile(path_, Spec(1, 0));
  const auto c = RaisingCurves();
  Curve256 curve{};
  ASSERT_EQ(ReadChromaFile(10, curve), 0);
  EXPECT_EQ(curve, c[0]) << "level 10 is the first file curve itself";
  ASSERT_EQ(ReadChromaFile(5, curve), 0);
  // Below level 10 the other end of the mix is the identity, 4 * k, here weighted by 5 (hence 20 *
  // k). For k = 100 that is (5 * 440 + 2000) / 10 = 420, halfway between 400 and 440.
  for (std::size_t k = 0; k < 256; ++k) ASSERT_EQ(curve[k], (5 * c[0][k] + 20 * k) / 10) << k;
  ASSERT_EQ(ReadChromaFile(0, curve), 0);
  EXPECT_EQ(curve, LinearCurve(4, 0)) << "level 0 is the identity";
  ASSERT_EQ(ReadChromaFile(33, curve), 0);
  // Level 33 lies three tenths of the way from the third curve to the fourth. For k = 100 the sum
  // is 3 * 563 + 7 * 522 = 5343, and the integer division gives 534.
  for (std::size_t k = 0; k < 256; ++k) ASSERT_EQ(curve[k], (3 * c[3][k] + 7 * c[2][k]) / 10) << k;
  ASSERT_EQ(ReadChromaFile(40, curve), 0);
  EXPECT_EQ(curve, c[3]);
}

TEST_F(ChromaFileTest, FailuresGiveTheirCodesAndLevel41TouchesNoFile) {
  Curve256 curve = LinearCurve(1, 7);
  const Curve256 before = curve;
  // No file exists yet: a level above 40 is refused before any file access.
  EXPECT_EQ(ReadChromaFile(41, curve), kChromaBadCall);
  EXPECT_EQ(ReadChromaFile(-1, curve), kChromaBadCall);
  EXPECT_EQ(ReadChromaFile(20, curve), kChromaNotOpened);
  testing::WriteCurveFile(path_, Spec(2, 0));
  EXPECT_EQ(ReadChromaFile(20, curve), kChromaBadHeader);
  testing::WriteCurveFile(path_, Spec(1, 2));
  EXPECT_EQ(ReadChromaFile(20, curve), kChromaShortCurve);
  // None of the refusals above may leave a partly filled curve behind, not even the short file,
  // whose header was accepted.
  EXPECT_EQ(curve, before);
  // The shortened file is still on disk, so getting kChromaNotOpened instead of kChromaShortCurve
  // shows that the reader no longer reaches it once the folder is empty.
  platform::OverrideModuleFolder("K315ImgPrcs.dll", "");
  EXPECT_EQ(ReadChromaFile(20, curve), kChromaNotOpened) << "no first-generation library, no data folder";
}

TEST(AdjustChromaTest, GreyAndFullColoursKeepTheirCoordinates) {
  const Curve256 raise = RaisingCurves()[3];
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    const auto w = static_cast<std::uint16_t>(4 * v);
    EXPECT_EQ(AdjustChroma(b, b, b, raise), (std::array<std::uint16_t, 3>{w, w, w})) << v;
  }
  // The primaries and secondaries are the full colours of their hues.
  for (const auto& c : {std::array<std::uint8_t, 3>{255, 0, 0},
                        {0, 255, 0},
                        {0, 0, 255},
                        {255, 255, 0},
                        {0, 255, 255},
                        {255, 0, 255}}) {
    EXPECT_EQ(AdjustChroma(c[0], c[1], c[2], raise),
              (std::array<std::uint16_t, 3>{static_cast<std::uint16_t>(4 * c[0]), static_cast<std::uint16_t>(4 * c[1]),
                                            static_cast<std::uint16_t>(4 * c[2])}));
  }
}

TEST(AdjustChromaTest, IdentityCurveKeepsEveryColourWithinRounding) {
  const Curve256 identity = LinearCurve(4, 0);
  // Steps of 17 visit 16 values per channel, including both 0 and 255. The tolerance of 4 used
  // below is one 8-bit step on the 10-bit output scale.
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 17) {
        const auto out = AdjustChroma(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                      static_cast<std::uint8_t>(b), identity);
        EXPECT_NEAR(out[0], 4 * r, 4) << r << "," << g << "," << b;
        EXPECT_NEAR(out[1], 4 * g, 4) << r << "," << g << "," << b;
        EXPECT_NEAR(out[2], 4 * b, 4) << r << "," << g << "," << b;
      }
}

TEST(AdjustChromaTest, RaisingCurveAddsChromaAndKeepsLightnessAndHue) {
  const Curve256 raise = RaisingCurves()[1];
  for (const auto& c : {std::array<std::uint8_t, 3>{180, 120, 100}, {90, 140, 200}, {120, 160, 110}, {200, 180, 90}}) {
    const auto out = AdjustChroma(c[0], c[1], c[2], raise);
    const Lch before = RgbToLch(c[0], c[1], c[2]);
    // The output is on the 10-bit scale, so dividing by 4 brings it back to what RgbToLch takes.
    // The division truncates, which is part of why lightness and hue are compared with a
    // tolerance.
    const Lch after = RgbToLch(static_cast<std::uint8_t>(out[0] / 4), static_cast<std::uint8_t>(out[1] / 4),
                               static_cast<std::uint8_t>(out[2] / 4));
    EXPECT_GT(after.c, before.c + 3) << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    EXPECT_NEAR(after.l, before.l, 1.0);
    // This is a plain difference with no wrap-around, so a colour added to the list should have a
    // hue away from the point where the angle starts again.
    EXPECT_NEAR(after.h, before.h, 3.0);
  }
}

}  // namespace
}  // namespace engine
