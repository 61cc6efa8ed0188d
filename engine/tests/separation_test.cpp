// Separation: the six rules on known pixels, the Gray file and its codes.
#include "separation_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_file_bytes.h"
#include "engine_codes/custom_codes.h"
#include "platform/files/files.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Pixel {
  std::uint16_t r, g, b;
};
struct InkValues {
  std::uint16_t k, y, c, m;
  bool operator==(const InkValues&) const = default;
};
std::ostream& operator<<(std::ostream& os, const InkValues& v) {
  return os << "K " << v.k << " Y " << v.y << " C " << v.c << " M " << v.m;
}

// Separates one pixel into four planes (and W in a fifth when asked).
InkValues Separate(const SeparationTable* table, Pixel p, std::uint16_t* white = nullptr,
                   std::int32_t* code = nullptr) {
  std::uint16_t k = 1, y = 1, c = 1, m = 1;
  std::vector<std::uint16_t*> planes = {&k, &y, &c, &m};
  if (white) planes.push_back(white);
  const std::uint16_t rgb[3] = {p.r, p.g, p.b};
  const std::int32_t result = SeparateLine(table, rgb, planes, 1, 0);
  if (code) {
    *code = result;
  } else {
    EXPECT_EQ(result, 0);
  }
  return {k, y, c, m};
}

// A Gray file: header, then the curves C, M, Y, K (256 values each).
Bytes GrayFile(const std::vector<std::uint16_t>& c, const std::vector<std::uint16_t>& m,
               const std::vector<std::uint16_t>& y, const std::vector<std::uint16_t>& k,
               const char* signature = "Ostrel Gray File", std::int32_t type = 5, std::int32_t depth = 12) {
  Bytes bytes = testing::DataFileHeaderBytes(signature, type, depth);
  for (const auto* curve : {&c, &m, &y, &k}) testing::AppendCurve(bytes, *curve);
  return bytes;
}

std::vector<std::uint16_t> Ramp(std::uint16_t step) {
  std::vector<std::uint16_t> v(256);
  for (std::size_t j = 0; j < 256; ++j) v[j] = static_cast<std::uint16_t>(step * j);
  return v;
}

class SeparationTest : public platform::testing::PlatformTest {
 protected:
  std::string path_ = (root() / "gray.bin").string();

  std::unique_ptr<SeparationTable> create(std::int32_t mode, const Bytes& gray = {}) {
    if (!gray.empty()) {
      EXPECT_TRUE(platform::WriteWholeFile(path_, gray));
    }
    std::int32_t error = 1;
    auto table = CreateSeparationTable(mode, path_, &error);
    EXPECT_EQ(error, 0);
    return table;
  }
};

TEST_F(SeparationTest, RulesWithoutCurvesOnKnownPixels) {
  struct Case {
    std::int32_t mode;
    Pixel in;
    InkValues out;
  };
  const Case cases[] = {
      {4, {1020, 1020, 1020}, {0, 0, 0, 0}},
      {4, {0, 0, 0}, {4080, 0, 0, 0}},
      {4, {1020, 520, 20}, {0, 4000, 0, 2000}},
      {5, {509, 509, 509}, {0, 0, 0, 0}},            // k = 511
      {5, {508, 508, 508}, {65280, 0, 0, 0}},        // k = 512
      {5, {1020, 508, 0}, {0, 65280, 0, 65280}},     // m - k = 512, y - k = 1020
      {1, {510, 510, 510}, {510, 1530, 1530, 1530}},  // grey
      {1, {0, 510, 1020}, {0, 0, 4080, 2040}},       // k = 0: plain complements
      // c 600, m 300, y 300: A = 720 x 600, B = A - 300 x 300; C = 2100 A / B.
      {1, {420, 720, 720}, {300, 1136, 2652, 1136}},
      {2, {700, 700, 700}, {1280, 0, 0, 0}},         // grey: black only
      {2, {1020, 0, 1020}, {0, 0, 0, 4080}},
  };
  for (const Case& c : cases) {
    auto table = create(c.mode);
    EXPECT_EQ(Separate(table.get(), c.in), c.out) << "mode " << c.mode << " pixel " << c.in.r << " " << c.in.g
                                                  << " " << c.in.b;
  }
}

TEST_F(SeparationTest, BlendCurveShiftsTheGreyComponentIntoBlackWithDarkness) {
  auto table = create(2);
  EXPECT_EQ(table->blend[343], 0);
  EXPECT_EQ(table->blend[344], 1);
  EXPECT_EQ(table->blend[1020], 1020);
  // A dark pixel (k = 1000, blend 888) mixes plain under-colour removal
  // (80) with the spread rule (4080): 888 x 80 / 1020 + 132 x 4080 / 1020;
  // a light one (k = 100, blend 0) takes the spread rule alone.
  const InkValues dark = Separate(table.get(), {0, 20, 20});
  EXPECT_EQ(dark.k, 4000);
  EXPECT_EQ(dark.c, 69 + 528);
  const InkValues light = Separate(table.get(), {720, 920, 920});  // c 300, m = y = 100
  const std::uint32_t a = 920 * 300, b = a - 200 * 100;
  EXPECT_EQ(light.c, (4 * 300 - 4 * 100) * a / b);
  EXPECT_EQ(light.k, 400);
}

TEST_F(SeparationTest, GreyBalanceWithLinearCurvesIsPlainComplement) {
  // Curves 16 j expand to 4 i: the grey balance then gives 4c, 4m, 4y, 4k
  // as long as the pixel is light enough to keep the curves' black.
  auto table = create(0, GrayFile(Ramp(16), Ramp(16), Ramp(16), Ramp(16)));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->grayC[1020], 4080);
  EXPECT_EQ(table->grayC[5], 20);
  const Pixel pixels[] = {{1020, 1020, 1020}, {0, 0, 0}, {300, 300, 300}, {500, 800, 900}, {900, 200, 700}};
  for (const Pixel p : pixels) {
    const std::uint16_t c = 1020 - p.r, m = 1020 - p.g, y = 1020 - p.b;
    const std::uint16_t k = std::min({c, m, y});
    EXPECT_EQ(Separate(table.get(), p), (InkValues{static_cast<std::uint16_t>(4 * k),
                                                   static_cast<std::uint16_t>(4 * y),
                                                   static_cast<std::uint16_t>(4 * c),
                                                   static_cast<std::uint16_t>(4 * m)}))
        << p.r << " " << p.g << " " << p.b;
  }
}

TEST_F(SeparationTest, GreyBalanceOfDarkColoursTurnsToPlainBlack) {
  // Black curve 0 everywhere: only the blend of dark pixels prints black.
  auto table = create(0, GrayFile(Ramp(16), Ramp(16), Ramp(16), Ramp(0)));
  // d = 6 c + 3 m + y: 9680 for c = m = 1020, y = 500 (f = 100, x - k = 520),
  // so n = 0 and a = 0: H = 1020 x 520 = 530400, I = (0 - 500) 520 + H =
  // 270400; C = M = min(4080, 2080 H / I) = 4080, Y = 0, K = 4k = 2000.
  EXPECT_EQ(Separate(table.get(), {0, 0, 520}), (InkValues{2000, 0, 4080, 4080}));
  // Light pixel (d <= 6120): black from the curve alone.
  EXPECT_EQ(Separate(table.get(), {900, 920, 1000}).k, 0);
  // d = 6520: f = 19, black 19 % of 4k.
  EXPECT_EQ(Separate(table.get(), {0, 920, 920}).k, 19 * 400 / 100);
  // d = 10080 (f = 100) but x - k = 120 < 200: f = 60, black 60 % of 4k.
  EXPECT_EQ(Separate(table.get(), {0, 0, 120}).k, 60 * 3600 / 100);
}

TEST_F(SeparationTest, GreyBalanceOnHandWorkedPixels) {
  // Flat curves C 400, M 3600, Y 1200, K 2000: the curve of the largest
  // complement x gives a / 4 = 100 (C), 900 (M) or 300 (Y).
  const Bytes gray = GrayFile(std::vector<std::uint16_t>(256, 400), std::vector<std::uint16_t>(256, 3600),
                              std::vector<std::uint16_t>(256, 1200), std::vector<std::uint16_t>(256, 2000));
  struct Case {
    const char* what;
    Pixel in;
    InkValues out;
    std::uint16_t white;  // mode 3: 4 (1020 - k)
  };
  const Case cases[] = {
      // c = m = y = 500: the curves at 500.
      {"grey", {520, 520, 520}, {2000, 1200, 400, 3600}, 2080},
      // c 600, m 300, y 200: k 200, x 600 (C curve), d 4700; a / 4 = 100 < k.
      // H = (600 - 100)(1020 - 200) = 410000, I = (100 - 200)(600 - 200) + H
      // = 370000; C = 1600 H / I + 400 = 1772 + 400, M = 400 H / I + 3600 =
      // 443 + 3600, Y = 0 + 1200, K = 2000.
      {"a / 4 < k, d <= 6120", {420, 720, 820}, {2000, 1200, 2172, 4043}, 3280},
      // m 500 instead: M = 1200 H / I + 3600 = 1329 + 3600, held at 4080.
      {"a / 4 < k, ink held at 4080", {420, 520, 820}, {2000, 1200, 2172, 4080}, 3280},
      // c 100, m 250, y 150: k 100, x 250 (M curve), d 1500; a / 4 = 900 is
      // held at x, so H = 0 and every colour is its curve value.
      {"a / 4 > x, d <= 6120", {920, 770, 870}, {2000, 1200, 400, 3600}, 3680},
      // c 1000, m 300, y 200: k 200, x 1000 (C curve), d 7100: f = 980 x 100
      // / 2040 = 48, n = 52 x 200 / 100 = 104, a / 4 = 100 < k.
      // H = 900 x 820 = 738000, I = (100 - 200) 800 + H = 658000;
      // C = 3200 H / I + 400 = 3589 + 400, M = 400 H / I + 3600 = 448 + 3600,
      // Y = 1200, K = (2000 x 52 + 48 x 800) / 100 = 1424.
      {"a / 4 < k, d > 6120", {20, 720, 820}, {1424, 1200, 3989, 4048}, 3280},
      // c 700, m 800, y 300: k 300, x 800 (M curve), d 6900: f = 38, n = 186;
      // a / 4 = 900 held at x: the curve values; K = (2000 x 62 + 38 x 1200)
      // / 100 = 1696.
      {"a / 4 > x, d > 6120", {320, 220, 720}, {1696, 1200, 400, 3600}, 2880},
  };
  for (const std::int32_t mode : {0, 3}) {
    auto table = create(mode, gray);
    ASSERT_TRUE(table);
    for (const Case& c : cases) {
      std::uint16_t white = 7;
      EXPECT_EQ(Separate(table.get(), c.in, mode == 3 ? &white : nullptr), c.out) << c.what << ", mode " << mode;
      EXPECT_EQ(white, mode == 3 ? c.white : 7) << c.what;
    }
  }
}

TEST_F(SeparationTest, ModeThreeAddsWhiteOnlyWhereAFifthPlaneIsGiven) {
  auto table = create(3, GrayFile(Ramp(16), Ramp(16), Ramp(16), Ramp(16)));
  std::uint16_t white = 7;
  const InkValues inks = Separate(table.get(), {100, 400, 800}, &white);
  EXPECT_EQ(white, 4 * 800);  // four times the brightest channel
  EXPECT_EQ(inks.k, 4 * 220);
  EXPECT_EQ(Separate(table.get(), {100, 400, 800}), inks);  // four planes: no white written
}

TEST_F(SeparationTest, CurvesOutsideTheComplementRangeStayBounded) {
  // A curve far above 4x (and beyond the ink scale) and one far below 4k:
  // the grey balance must not divide by zero or wrap; every ink stays on
  // its scale.
  for (const std::uint16_t step : {0, 257}) {
    auto table = create(0, GrayFile(Ramp(step), Ramp(step), Ramp(step), Ramp(16)));
    ASSERT_TRUE(table);
    for (std::uint16_t r = 0; r <= 1020; r += 60)
      for (std::uint16_t g = 0; g <= 1020; g += 60)
        for (std::uint16_t b = 0; b <= 1020; b += 60) {
          const InkValues v = Separate(table.get(), {r, g, b});
          ASSERT_LE(std::max({v.k, v.y, v.c, v.m}), 4080) << r << " " << g << " " << b;
        }
  }
}

TEST_F(SeparationTest, InputsAboveTheScaleAreTakenAsItsTop) {
  auto table = create(0, GrayFile(Ramp(16), Ramp(16), Ramp(16), Ramp(16)));
  EXPECT_EQ(Separate(table.get(), {5000, 65535, 1021}), Separate(table.get(), {1020, 1020, 1020}));
}

TEST_F(SeparationTest, CreationAndLineCodes) {
  std::int32_t error = 0;
  auto unknown = CreateSeparationTable(7, "", &error);
  ASSERT_TRUE(unknown);
  std::int32_t code = 0;
  Separate(unknown.get(), {0, 0, 0}, nullptr, &code);
  EXPECT_EQ(code, kSeparationBadMode);
  Separate(nullptr, {0, 0, 0}, nullptr, &code);
  EXPECT_EQ(code, kSeparationBadLine);

  Bytes good = GrayFile(Ramp(16), Ramp(16), Ramp(16), Ramp(16));
  struct Case {
    const char* what;
    Bytes file;
    std::int32_t code;
  };
  const Case cases[] = {
      {"wrong signature", GrayFile(Ramp(16), Ramp(16), Ramp(16), Ramp(16), "Ostrel LUT File"), kSeparationBadHeader},
      {"wrong type", GrayFile(Ramp(16), Ramp(16), Ramp(16), Ramp(16), "Ostrel Gray File", 6), kSeparationBadHeader},
      {"wrong depth", GrayFile(Ramp(16), Ramp(16), Ramp(16), Ramp(16), "Ostrel Gray File", 5, 16),
       kSeparationBadHeader},
      {"short header", Bytes(good.begin(), good.begin() + 115), kSeparationBadHeader},
      {"short last curve", Bytes(good.begin(), good.end() - 1), kSeparationShortCurve},
      {"three curves", Bytes(good.begin(), good.end() - 512), kSeparationShortCurve},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::WriteWholeFile(path_, c.file));
    for (const std::int32_t mode : {0, 3}) {
      EXPECT_FALSE(CreateSeparationTable(mode, path_, &error)) << c.what;
      EXPECT_EQ(error, c.code) << c.what;
    }
  }
  EXPECT_FALSE(CreateSeparationTable(0, (root() / "missing").string(), &error));
  EXPECT_EQ(error, kSeparationNotOpened);
  EXPECT_TRUE(CreateSeparationTable(4, (root() / "missing").string(), &error));  // no file needed
}

}  // namespace
}  // namespace engine
