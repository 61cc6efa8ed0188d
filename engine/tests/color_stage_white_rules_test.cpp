// The key-colour rule, the pure-white reset, the white adjustment and the
// table rebuilds in their places of the colour stage, over the default set.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "auto_setting.h"
#include "color_stage.h"
#include "curve_file_fixture.h"
#include "engine_codes/colour_codes.h"
#include "improve_table.h"
#include "ink_front.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

constexpr int kWidth = 6;
constexpr int kStart = 3;
constexpr int kRowLength = kWidth + 2 * kStart;

class WhiteRulesTest : public platform::testing::PlatformTest {
 protected:
  WhiteRulesTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }
  ~WhiteRulesTest() override { platform::ClearModuleOverrides(); }

  static ImgProcessSettings WhiteSettings(int whiteInkMode) {
    ImgProcessSettings s{};
    s.autoDataFiles = 1;
    s.white.whiteOn = 1;
    s.white.whiteInkMode = whiteInkMode;
    s.white.whiteAmount = 400;
    s.white.whiteCurveLevel = 20;
    s.inkLimitPercent = 400;
    s.blackFactor = 1.0f;
    EXPECT_EQ(ApplyAutoSetting(&s), 0);
    return s;
  }

  // One row through the ink front and the stage; the five planes at the
  // row's pixels. `drawn` is what the application drew, `converted` what
  // reaches the look-up (the grey of White Only, else the same row).
  struct Planes {
    std::vector<std::array<std::uint16_t, 5>> px;
  };
  static Planes Convert(const ImgProcessSettings& s, const std::vector<std::uint8_t>& drawn,
                        const std::vector<std::uint8_t>& converted, bool whiteOnlyGrey = false) {
    std::int32_t error = 0;
    JobLayers layers = LayersOf(s);
    layers.whiteOnly = whiteOnlyGrey;  // the line pipeline has already set White Only's ink mode to 1
    auto stage = CreateColorStage(s, layers, kWidth, kStart, &error);
    EXPECT_TRUE(stage) << error;
    auto front = CreateInkFront(s, s.white.whiteOn != 0, &error);
    EXPECT_TRUE(front) << error;
    auto rows = CreatePlaneBuffer(1, kRowLength, 5, true);
    Planes out;
    if (!stage || !front) return out;
    std::vector<std::uint8_t> row = drawn;
    EXPECT_EQ(SetKeyColorLine(stage.get(), row.data()), 0);
    row = converted;  // the line pipeline greys White Only rows after the rule took its copy
    EXPECT_EQ(ApplyInkFront(front.get(), row.data(), kWidth, rows->row(0), kStart, 0, stage.get()), 0);
    for (int i = 0; i < kWidth; ++i) {
      std::array<std::uint16_t, 5> v{};
      for (int p = 0; p < 5; ++p) v[static_cast<std::size_t>(p)] = rows->row(0).widePlane(p)[kStart + i];
      out.px.push_back(v);
    }
    return out;
  }

  // W as the look-up table gives it, before any rule.
  static std::vector<std::uint16_t> TableWhite(const ImgProcessSettings& s, const std::vector<std::uint8_t>& rgb) {
    std::int32_t error = 0;
    auto lut = CreateInkLut(s.lutPath, true, &error);
    std::vector<std::array<std::uint16_t, kWidth>> planes(5);
    std::array<std::uint16_t*, 5> pointers{};
    for (std::size_t p = 0; p < 5; ++p) pointers[p] = planes[p].data();
    EXPECT_EQ(ApplyInkLutLine(lut.get(), rgb.data(), pointers, kWidth, 0), 0);
    return {planes[4].begin(), planes[4].end()};
  }

  static CalibrationCurve WhiteCurve(const ImgProcessSettings& s) {
    std::int32_t error = 0;
    auto stage = CreateColorStage(s, LayersOf(s), kWidth, kStart, &error);
    return *GetWhiteCurve(stage->calibration.get());
  }
};

// Pixels: the key colour, a neighbour inside the ink radius, pure white,
// a far colour, a dark grey, the 254 grey.
const std::vector<std::uint8_t> kRow = {40,  120, 200, 44, 120, 200, 255, 255, 255,
                                        200, 40,  40,  60, 60,  60,  254, 254, 254};

TEST_F(WhiteRulesTest, KeyColourMapsWhiteOnceThroughTheWhiteCurve) {
  ImgProcessSettings s = WhiteSettings(2);
  s.keyColorOn = 1;
  s.keyColorRgb = 0x00C87828;  // R 40, G 120, B 200
  s.keyColorRadius = 10;
  const CalibrationCurve curve = WhiteCurve(s);
  const std::vector<std::uint16_t> lutWhite = TableWhite(s, kRow);
  const Planes out = Convert(s, kRow, kRow);
  ASSERT_EQ(out.px.size(), 6u);
  EXPECT_EQ(out.px[0][kPlaneW], 0) << "the key colour itself keeps no white";
  EXPECT_LT(out.px[1][kPlaneW], curve[lutWhite[1]]) << "a neighbour's white fades";
  EXPECT_EQ(out.px[2][kPlaneW], 0) << "pure white keeps no white, whatever the curve";
  for (int i : {3, 4, 5})
    EXPECT_EQ(out.px[static_cast<std::size_t>(i)][kPlaneW], curve[lutWhite[static_cast<std::size_t>(i)]])
        << "pixel " << i << ": W through the white curve once";
  // The key colour's inks are gone before calibration: what is left is the
  // calibration of nothing.
  const Planes plain = Convert(WhiteSettings(2), kRow, kRow);
  for (int p = 0; p < 4; ++p)
    EXPECT_LE(out.px[0][static_cast<std::size_t>(p)], plain.px[2][static_cast<std::size_t>(p)]);
}

TEST_F(WhiteRulesTest, PureWhiteLosesTheFloorOfTheWhiteCurve) {
  const ImgProcessSettings s = WhiteSettings(2);
  const CalibrationCurve curve = WhiteCurve(s);
  ASSERT_GE(curve[0], kHalfInk) << "the data set's white curve has its floor";
  const Planes out = Convert(s, kRow, kRow);
  EXPECT_EQ(out.px[2][kPlaneW], 0);
  EXPECT_GE(out.px[4][kPlaneW], kHalfInk) << "dark grey keeps its floor";
  // whiteInkMode 1 has no floor and no reset after calibration: the rule
  // clears W before calibration, which maps 0 to the curve's start.
  const ImgProcessSettings one = WhiteSettings(1);
  EXPECT_EQ(Convert(one, kRow, kRow).px[2][kPlaneW], WhiteCurve(one)[0]);
}

TEST_F(WhiteRulesTest, WhiteOnlyComparesTheKeyWithTheColoursAsDrawn) {
  ImgProcessSettings s = WhiteSettings(1);
  s.keyColorOn = 1;
  s.keyColorRgb = 0x002828C8;  // R 200, G 40, B 40: pixel 3 as drawn
  s.keyColorRadius = 5;
  // kRow in grey as the line pipeline makes it, (3 R + 6 G + B) / 10 cut
  // to a whole number: (120 + 720 + 200) / 10 = 104, (132 + 720 + 200) / 10
  // = 105.2, 255, (600 + 240 + 40) / 10 = 88, 60, 254.
  const std::vector<std::uint8_t> grey = {104, 104, 104, 105, 105, 105, 255, 255, 255,
                                          88,  88,  88,  60,  60,  60,  254, 254, 254};
  const Planes copied = Convert(s, kRow, grey, true);
  EXPECT_EQ(copied.px[3][kPlaneW], 0) << "the drawn key colour loses its white";
  EXPECT_GT(copied.px[4][kPlaneW], 0);
  const Planes pointed = Convert(s, kRow, grey, false);
  EXPECT_GT(pointed.px[3][kPlaneW], 0) << "without the copy the rule would see the grey";
}

TEST_F(WhiteRulesTest, HighlightLevelsScaleTheWhiteAfterCalibration) {
  const ImgProcessSettings base = WhiteSettings(2);
  const Planes plain = Convert(base, kRow, kRow);
  // The 254 grey prints full white without a highlight (65280), and its
  // table offset is 100: each level keeps the half 32640 and adds
  // 32640 x 100 x level / 40000 of the other half.
  ASSERT_EQ(plain.px[5][kPlaneW], 65280);
  struct Level {
    int level;
    std::uint16_t grey254;
  };
  std::uint16_t previous = 0;
  for (const auto [level, grey254] : {Level{200, 48960},    // 32640 + 16320
                                      Level{300, 57120},    // 32640 + 24480
                                      Level{400, 65280}}) {  // 32640 + 32640
    ImgProcessSettings s = base;
    s.white.highlightLevel = level;
    const Planes out = Convert(s, kRow, kRow);
    const std::uint16_t w = plain.px[4][kPlaneW];
    EXPECT_EQ(out.px[5][kPlaneW], grey254) << "the 254 grey at level " << level;
    EXPECT_GT(out.px[4][kPlaneW], w / 2) << "the data set keeps more than half under grey";
    EXPECT_GT(out.px[4][kPlaneW], previous) << "a higher level keeps more";
    EXPECT_EQ(out.px[2][kPlaneW], 0) << "pure white stays without white";
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ(out.px[4][static_cast<std::size_t>(p)], plain.px[4][static_cast<std::size_t>(p)]);
    previous = out.px[4][kPlaneW];
  }
  ImgProcessSettings s = base;
  s.white.highlightLevel = 300;
  platform::OverrideModuleFolder("K315ImgPrcs.dll", root().string());  // no "K315.vlw" there
  std::int32_t error = 0;
  EXPECT_FALSE(CreateColorStage(s, LayersOf(s), kWidth, kStart, &error));
  EXPECT_EQ(error, kWhiteAdjustNoFile);
}

TEST_F(WhiteRulesTest, InkFrontRebuildsThroughTheImproveCurve) {
  ImgProcessSettings s = WhiteSettings(2);
  std::int32_t error = 0;
  auto plain = CreateInkFront(s, s.white.whiteOn != 0, &error);
  ASSERT_TRUE(plain);
  s.improveLevel = 25;
  auto improved = CreateInkFront(s, s.white.whiteOn != 0, &error);
  ASSERT_TRUE(improved) << error;
  auto table = CreateImproveTable(s.improvePath, 25, error);
  ASSERT_TRUE(table);
  ASSERT_EQ(ResampleInkLutThroughCurve(plain->lut.get(), table->curve), 0);
  EXPECT_EQ(improved->lut->grid16, plain->lut->grid16);

  // A depth-12 Improve file fails the ink front with the header code.
  const std::string path = (root() / "deep.vlia").string();
  testing::WriteCurveFile(path,
                          {"Ostrel Improve File", 7, 12, std::vector<Curve256>(5, testing::LinearCurve(4, 0)), 0});
  std::strcpy(s.improvePath, path.c_str());
  EXPECT_FALSE(CreateInkFront(s, s.white.whiteOn != 0, &error));
  EXPECT_EQ(error, kImproveBadHeader);
  // Chroma level 41 fails it with kChromaBadCall.
  s = WhiteSettings(2);
  s.chromaLevel = 41;
  EXPECT_FALSE(CreateInkFront(s, s.white.whiteOn != 0, &error));
  EXPECT_EQ(error, kChromaBadCall);
}

}  // namespace
}  // namespace engine
