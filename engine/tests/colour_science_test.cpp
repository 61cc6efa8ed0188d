// L*a*b* (D50) and the six-sector hue model against known colours.
#include <gtest/gtest.h>

#include <cmath>

#include "hex_hue.h"
#include "lab_colour.h"

namespace engine {
namespace {

struct KnownColour {
  const char* name;
  std::uint8_t r, g, b;
  double l, a, bStar;  // published L*a*b* (D50, Bradford-adapted sRGB)
};

// The corners of the RGB cube do not depend on the tone curve, so their
// published sRGB values hold for the 2.2 gamma as well.
constexpr KnownColour kKnown[] = {
    {"red", 255, 0, 0, 54.29, 80.81, 69.89},      {"green", 0, 255, 0, 87.82, -79.27, 80.99},
    {"blue", 0, 0, 255, 29.57, 68.30, -112.03},   {"yellow", 255, 255, 0, 97.61, -15.75, 93.39},
    {"cyan", 0, 255, 255, 90.67, -50.67, -14.96}, {"magenta", 255, 0, 255, 60.17, 93.55, -60.50},
    {"white", 255, 255, 255, 100.0, 0.0, 0.0},    {"black", 0, 0, 0, 0.0, 0.0, 0.0},
};

TEST(LabColourTest, CubeCornersMatchPublishedD50Values) {
  for (const KnownColour& c : kKnown) {
    const Lch lch = RgbToLch(c.r, c.g, c.b);
    const double chroma = std::hypot(c.a, c.bStar);
    EXPECT_NEAR(lch.l, c.l, 0.05) << c.name;
    EXPECT_NEAR(lch.c, chroma, 0.05) << c.name;
    if (chroma > 1) {
      double hue = std::atan2(c.bStar, c.a) * 180.0 / 3.14159265358979;
      if (hue < 0) hue += 360.0;
      EXPECT_NEAR(lch.h, hue, 0.05) << c.name;
    }
  }
}

TEST(LabColourTest, PublishedLabValuesConvertBackToTheirCorners) {
  for (const KnownColour& c : kKnown) {
    const Xyz xyz = LabToXyz(Lab{c.l, c.a, c.bStar});
    const Lab back = XyzToLab(xyz);
    EXPECT_NEAR(back.l, c.l, 1e-9) << c.name;
    EXPECT_NEAR(back.a, c.a, 1e-9) << c.name;
    EXPECT_NEAR(back.b, c.bStar, 1e-9) << c.name;

    const double chroma = std::hypot(c.a, c.bStar);
    const double hue = std::atan2(c.bStar, c.a) * 180.0 / 3.14159265358979;
    // The published values carry two decimals; near 0 the inverse gamma
    // turns that rounding into up to 3 steps of 8 bits.
    const std::array<std::uint16_t, 3> rgb = LchToRgb(Lch{c.l, chroma, hue});
    EXPECT_NEAR(rgb[0], 4 * c.r, 12) << c.name;
    EXPECT_NEAR(rgb[1], 4 * c.g, 12) << c.name;
    EXPECT_NEAR(rgb[2], 4 * c.b, 12) << c.name;
  }
}

TEST(LabColourTest, MidGreyFollowsTheGammaOf22) {
  // (128 / 255)^2.2 = 0.21953 of white's luminance: L* = 116 x 0.6032 - 16.
  const Lch grey = RgbToLch(128, 128, 128);
  EXPECT_NEAR(grey.l, 53.97, 0.01);
  EXPECT_LT(grey.c, 0.05);
  const std::array<std::uint16_t, 3> back = LchToRgb(grey);
  EXPECT_EQ(back, (std::array<std::uint16_t, 3>{512, 512, 512}));
}

TEST(LabColourTest, OutOfRangeValuesAreClamped) {
  // A very dark, very saturated colour has negative linear channels: 0.
  const std::array<std::uint16_t, 3> rgb = LchToRgb(Lch{5.0, 120.0, 300.0});
  for (std::uint16_t v : rgb) EXPECT_LE(v, 1020);
  EXPECT_EQ(LchToRgb(Lch{200.0, 0.0, 0.0}), (std::array<std::uint16_t, 3>{1020, 1020, 1020}));
  const Lab lab = XyzToLab(Xyz{5.0, 5.0, 0.0});
  EXPECT_EQ(lab.l, 100.0);
  EXPECT_EQ(lab.b, 128.0);
}

TEST(HexHueTest, PrimariesAndSecondariesSitOnTheirSectorAngles) {
  struct Case {
    std::uint8_t r, g, b;
    double hue, lightness;
  };
  const Case cases[] = {
      {255, 0, 0, 45, 60},         {255, 255, 0, 105, 90}, {0, 255, 0, 165, 30},       {0, 255, 255, 225, 40},
      {0, 0, 255, 285, 10},        {255, 0, 255, 345, 70}, {128, 128, 128, 0, 50.196}, {255, 128, 0, 75.118, 75.059},
      {255, 0, 1, 44.765, 60.039},  // just before red: 405 less a little, brought below 360
  };
  for (const Case& c : cases) {
    const HexHue h = RgbToHexHue(c.r, c.g, c.b);
    EXPECT_NEAR(h.hue, c.hue, 0.001) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_NEAR(h.lightness, c.lightness, 0.001) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(HexHueTest, ColoursAreRebuiltFromLightnessChromaAndHue) {
  // Every colour of a coarse cube comes back within the model's rounding.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        const auto r8 = static_cast<std::uint8_t>(r), g8 = static_cast<std::uint8_t>(g),
                   b8 = static_cast<std::uint8_t>(b);
        if (r == g && g == b) continue;
        const HexHue h = RgbToHexHue(r8, g8, b8);
        const double spread = std::max({r, g, b}) - std::min({r, g, b});
        const std::array<std::uint8_t, 3> rgb = HexHueToRgb(h.lightness, spread, h.hue);
        EXPECT_NEAR(rgb[0], r, 2) << r << "," << g << "," << b;
        EXPECT_NEAR(rgb[1], g, 2) << r << "," << g << "," << b;
        EXPECT_NEAR(rgb[2], b, 2) << r << "," << g << "," << b;
      }
}

TEST(HexHueTest, FullColourOfAHueHasTheWholeSpread) {
  const std::array<std::uint8_t, 3> red = HexHueToRgb(60.0, 255.0, 45.0);
  EXPECT_EQ(red[0], 255);
  EXPECT_LE(red[1], 1);
  EXPECT_LE(red[2], 1);
  // A hue below 45 belongs to the last sector (between magenta and red).
  const std::array<std::uint8_t, 3> rose = HexHueToRgb(65.0, 255.0, 15.0);
  EXPECT_EQ(rose[0], 255);
  EXPECT_GT(rose[2], rose[1]);
}

}  // namespace
}  // namespace engine
