// The key-colour fade and the pure-white rule on rows of planes.
#include "key_color_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine_codes/colour_codes.h"
#include "plane_buffer.h"

namespace engine {
namespace {

constexpr std::int32_t kStart = 2;          // pixels start two samples into the planes
constexpr std::uint32_t kKey = 0x00C89664;  // R 100, G 150, B 200
constexpr std::uint16_t kInk = 2040;        // K, Y, C, M as the look-up left them
constexpr std::uint16_t kLutWhite = 3000;   // W as the look-up left it

// A calibration white curve: 16 x v, so the curve's value is visible.
std::vector<std::uint16_t> WhiteCurve() {
  std::vector<std::uint16_t> curve(4081);
  for (std::size_t v = 0; v < curve.size(); ++v) curve[v] = static_cast<std::uint16_t>(16 * v);
  return curve;
}

// The ink planes of a wide row (five when it has them) and its length.
InkPlanes Planes(PlaneRow& row) { return InkPlanesOf(row, row.planeCount() >= 5); }
std::int32_t Length(const PlaneRow& row) { return row.rowWidth(); }

struct Pixel {
  std::uint8_t r, g, b;
};

// Runs the rule over one row of `pixels` and returns the planes at the
// pixels (plane-major: K, Y, C, M, W each of pixels.size() values).
struct RowResult {
  std::vector<std::array<std::uint16_t, 5>> px;
};

RowResult RunRule(bool keyOn, std::int32_t radius, std::int32_t whiteInkMode, const std::vector<Pixel>& pixels,
                  const std::vector<std::uint16_t>* curve) {
  const auto width = static_cast<std::int32_t>(pixels.size());
  auto buffer = CreatePlaneBuffer(1, kStart + width + 1, 5, true);
  PlaneRow& row = buffer->row(0);
  for (std::int32_t p = 0; p < 4; ++p)
    for (std::int32_t i = 0; i < width; ++i) row.widePlane(p)[kStart + i] = kInk;
  for (std::int32_t i = 0; i < width; ++i) row.widePlane(4)[kStart + i] = kLutWhite;
  std::vector<std::uint8_t> rgb;
  for (const Pixel& p : pixels) rgb.insert(rgb.end(), {p.r, p.g, p.b});

  auto rule = CreateKeyColorRule({.keyOn = keyOn,
                                  .keyRgb = kKey,
                                  .radius = radius,
                                  .start = kStart,
                                  .width = width,
                                  .whiteInkMode = whiteInkMode});
  if (curve) SetKeyWhiteCurve(*rule, *curve);
  EXPECT_EQ(SetKeyColorLine(rule.get(), rgb), 0);
  EXPECT_EQ(ApplyKeyColorRule(rule.get(), Planes(row), Length(row)), 0);
  RowResult out;
  for (std::int32_t i = 0; i < width; ++i) {
    std::array<std::uint16_t, 5> v{};
    for (std::int32_t p = 0; p < 5; ++p) v[static_cast<std::size_t>(p)] = row.widePlane(p)[kStart + i];
    out.px.push_back(v);
  }
  EXPECT_EQ(row.widePlane(4)[kStart - 1], 0) << "samples before the pixels stay untouched";
  EXPECT_EQ(row.widePlane(4)[kStart + width], 0) << "samples after the pixels stay untouched";
  return out;
}

TEST(KeyColorRuleTest, FadesInksInsideTheRadiusAndWhiteInsideThreeTimesIt) {
  // Radius 10: inks fade below a squared distance of 100, white below 900.
  // An ink of 2040 faded by f becomes 2040 x f / 255 = 8 f; the white goes
  // through the curve first (3000 -> 16 x 3000 = 48000) and is then faded:
  // 48000 x f / 255, rounded.
  const std::vector<std::uint16_t> curve = WhiteCurve();
  struct Case {
    const char* what;
    Pixel pixel;
    std::uint16_t ink;
    std::uint16_t white;
  };
  const Case cases[] = {
      {"the key colour itself: nothing left", {100, 150, 200}, 0, 0},
      // d2 = 25: ink fade entry 25 x 255 / 100 = 63 (149): 8 x 149 = 1192;
      // white entry 7 (20): 48000 x 20 / 255 = 3764.7.
      {"inside the ink radius", {105, 150, 200}, 1192, 3765},
      // d2 = 100: no ink fade; white entry 100 x 255 / 900 = 28 (77):
      // 48000 x 77 / 255 = 14494.1.
      {"at the ink radius", {110, 150, 200}, kInk, 14494},
      // d2 = 882: white entry 249 (254): 48000 x 254 / 255 = 47811.8.
      {"just inside the white radius", {100, 171, 221}, kInk, 47812},
      {"at the white radius", {100, 150, 230}, kInk, 48000},
      {"pure white far away", {255, 255, 255}, kInk, 0},
  };
  std::vector<Pixel> pixels;
  for (const Case& tc : cases) pixels.push_back(tc.pixel);
  const RowResult out = RunRule(true, 10, 2, pixels, &curve);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(out.px[i][p], cases[i].ink) << cases[i].what;
    EXPECT_EQ(out.px[i][4], cases[i].white) << cases[i].what;
  }
}

TEST(KeyColorRuleTest, WhitePerModeWithTheKeyOffAndOn) {
  // The test's white curve is 16 x v: the look-up's white 3000 reads 48000,
  // full white 4080 reads 65280.
  const std::vector<std::uint16_t> curve = WhiteCurve();
  const std::vector<Pixel> pixels = {{255, 255, 255}, {10, 20, 30}, {254, 254, 254}};
  struct Case {
    bool keyOn;
    std::int32_t radius;
    std::int32_t mode;
    std::array<std::uint16_t, 3> white;
  };
  const Case cases[] = {
      // Key off, the look-up's white: only pure white changes.
      {false, 10, 1, {0, kLutWhite, kLutWhite}},
      {false, 10, 2, {0, kLutWhite, kLutWhite}},
      // Key off, another mode: full white except pure white.
      {false, 10, 3, {0, 4080, 4080}},
      // Key on with radius 0: nothing fades, W goes through the curve, pure
      // white still ends with none.
      {true, 0, 2, {0, 48000, 48000}},
      // Key on, another mode: W starts full (or 0 for pure white) and goes
      // through the curve.
      {true, 0, 3, {0, 65280, 65280}},
  };
  for (const Case& tc : cases) {
    const RowResult out = RunRule(tc.keyOn, tc.radius, tc.mode, pixels, &curve);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      EXPECT_EQ(out.px[i][4], tc.white[i]) << "key " << tc.keyOn << " mode " << tc.mode << " pixel " << i;
      EXPECT_EQ(out.px[i][0], kInk);
    }
  }
}

TEST(KeyColorRuleTest, RowCopyKeepsTheColoursAsDrawn) {
  // White Only: the rule takes its copy, then the row is turned into grey.
  auto buffer = CreatePlaneBuffer(1, 2, 5, true);
  PlaneRow& planes = buffer->row(0);
  for (std::int32_t p = 0; p < 5; ++p) planes.widePlane(p)[0] = planes.widePlane(p)[1] = kInk;
  const std::vector<std::uint8_t> rgb = {100, 150, 200, 255, 255, 255};
  // The same pixels in grey, as the line pipeline makes them:
  // (3 x 100 + 6 x 150 + 200) / 10 = 140, and white stays 255.
  const std::vector<std::uint8_t> grey = {140, 140, 140, 255, 255, 255};
  for (bool copy : {true, false}) {
    std::vector<std::uint8_t> row = rgb;
    auto rule = CreateKeyColorRule(
        {.keyOn = true, .keyRgb = kKey, .radius = 10, .width = 2, .rowCopy = copy, .whiteInkMode = 1});
    ASSERT_EQ(SetKeyColorLine(rule.get(), row), 0);
    std::copy(grey.begin(), grey.end(), row.begin());  // in place: the rule may hold the row itself
    for (std::int32_t p = 0; p < 5; ++p) planes.widePlane(p)[0] = planes.widePlane(p)[1] = kInk;
    ASSERT_EQ(ApplyKeyColorRule(rule.get(), Planes(planes), Length(planes)), 0);
    if (copy)
      EXPECT_EQ(planes.widePlane(0)[0], 0) << "the drawn key colour is found in the copy";
    else
      EXPECT_EQ(planes.widePlane(0)[0], kInk) << "without a copy the grey (140, 140, 140) is compared";
    EXPECT_EQ(planes.widePlane(4)[1], 0) << "pure white stays pure white in grey";
  }
}

TEST(KeyColorRuleTest, ClearPureWhiteAndBadCalls) {
  auto buffer = CreatePlaneBuffer(1, 3, 5, true);
  PlaneRow& planes = buffer->row(0);
  for (std::int32_t i = 0; i < 3; ++i) planes.widePlane(4)[i] = 40000;
  const std::vector<std::uint8_t> rgb = {255, 255, 255, 255, 255, 254, 255, 255, 255};
  auto rule = CreateKeyColorRule({.width = 3, .whiteInkMode = 2});
  EXPECT_EQ(ClearPureWhite(rule.get(), Planes(planes), Length(planes)), 0) << "no row yet: nothing changes";
  EXPECT_EQ(planes.widePlane(4)[0], 40000);
  ASSERT_EQ(SetKeyColorLine(rule.get(), rgb), 0);
  EXPECT_EQ(ClearPureWhite(rule.get(), Planes(planes), Length(planes)), 0);
  EXPECT_EQ(planes.widePlane(4)[0], 0);
  EXPECT_EQ(planes.widePlane(4)[1], 40000);
  EXPECT_EQ(planes.widePlane(4)[2], 0);

  EXPECT_EQ(SetKeyColorLine(rule.get(), std::span(rgb).first(8)), kKeyColourBadLine) << "row shorter than the width";
  auto narrow = CreatePlaneBuffer(1, 2, 5, true);
  EXPECT_EQ(ApplyKeyColorRule(rule.get(), Planes(narrow->row(0)), Length(narrow->row(0))), kKeyColourBadApply)
      << "planes narrower than the pixels";
  auto four = CreatePlaneBuffer(1, 3, 4, true);
  EXPECT_EQ(ClearPureWhite(rule.get(), Planes(four->row(0)), Length(four->row(0))), kKeyColourBadPureWhite)
      << "no white plane";
  EXPECT_EQ(SetKeyColorLine(nullptr, rgb), kKeyColourBadLine);
  EXPECT_EQ(ApplyKeyColorRule(nullptr, Planes(planes), Length(planes)), kKeyColourBadApply);
  EXPECT_EQ(ClearPureWhite(nullptr, Planes(planes), Length(planes)), kKeyColourBadPureWhite);
  // An empty row (a blank band row) leaves the rule without a row.
  ASSERT_EQ(SetKeyColorLine(rule.get(), {}), 0);
  planes.widePlane(4)[0] = 123;
  EXPECT_EQ(ClearPureWhite(rule.get(), Planes(planes), Length(planes)), 0);
  EXPECT_EQ(planes.widePlane(4)[0], 123);
}

TEST(KeyColorRuleTest, WhiteAboveTheCurveIsReadAtItsLastEntry) {
  // A look-up table file may hold white values above 4080; the curve has
  // 4081 entries, so such a value reads the last one.
  std::vector<std::uint16_t> curve = WhiteCurve();
  auto buffer = CreatePlaneBuffer(1, 1, 5, true);
  PlaneRow& planes = buffer->row(0);
  planes.widePlane(4)[0] = 65535;
  const std::vector<std::uint8_t> rgb = {0, 0, 0};
  auto rule = CreateKeyColorRule({.keyOn = true, .keyRgb = 0x00FFFFFF, .radius = 1, .width = 1, .whiteInkMode = 2});
  SetKeyWhiteCurve(*rule, curve);
  ASSERT_EQ(SetKeyColorLine(rule.get(), rgb), 0);
  ASSERT_EQ(ApplyKeyColorRule(rule.get(), Planes(planes), Length(planes)), 0);
  EXPECT_EQ(planes.widePlane(4)[0], 65280) << "16 x 4080";
}

TEST(KeyColorRuleTest, RadiusFromTheSettingsOfAnySizeFadesWithoutOverflow) {
  // The radius is a setting that an engineering override can make anything.
  // From a radius of a few thousand on, every colour lies in the first fade
  // entry of both radii, so a huge radius must give exactly that, not a
  // squared radius that has overflowed.
  const std::vector<std::uint16_t> curve = WhiteCurve();
  for (std::int32_t radius : {8000, 1 << 20, 2147483647, -2147483647 - 1}) {
    const RowResult out = RunRule(true, radius, 2, {{0, 0, 0}, {100, 150, 201}}, &curve);
    for (const auto& px : out.px)
      for (std::size_t p = 0; p < 5; ++p) EXPECT_EQ(px[p], 0) << "radius " << radius << " plane " << p;
  }
}

}  // namespace
}  // namespace engine
