// The look-up table's kernels, line functions and rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "color_lut.h"
#include "data_file_bytes.h"
#include "platform/files/files.h"
#include "platform/testing/platform_fixture.h"
#include "tetrahedral_kernel.h"

namespace engine {
namespace {

using Entry = std::function<void(int r, int g, int b, std::uint16_t* values)>;

// Grid points sit at 0, 16, 32 and so on up to 240, and the last one at 255. The final interval is
// therefore 15 wide instead of 16.
int Coordinate(int k) { return GridCoordinate(k); }

class ColorLutTest : public platform::testing::PlatformTest {
 protected:
  // Writes a table file and reads it back.
  std::unique_ptr<ColorLut> MakeLut(int type, int depth, const Entry& entry) {
    std::vector<std::uint8_t> bytes = testing::DataFileHeaderBytes("Ostrel LUT File", type, depth);
    // An RGB table has 3 channels; ink types 2 and 3 have 4 and 5. The callback may fill all five
    // values, but just this many reach the file.
    const int channels = type == 1 ? 3 : type + 2;
    // Blue runs fastest, so entry r * 289 + g * 17 + b of the file is also the entry with that
    // index in the loaded grid.
    for (int r = 0; r < 17; ++r)
      for (int g = 0; g < 17; ++g)
        for (int b = 0; b < 17; ++b) {
          std::uint16_t values[5] = {};
          entry(r, g, b, values);
          for (int ch = 0; ch < channels; ++ch) {
            // Values take one byte just for an 8-bit RGB table. The other depths, and ink tables
            // of any depth, store two bytes with the low one first.
            if (type == 1 && depth == 8)
              bytes.push_back(static_cast<std::uint8_t>(values[ch]));
            else
              testing::AppendLe16(bytes, values[ch]);
          }
        }
    // The counter gives each table its own file, so a test can build several tables without one
    // overwriting another.
    const std::string path = (root() / ("t" + std::to_string(counter_++) + ".vll")).string();
    EXPECT_TRUE(platform::WriteWholeFile(path, bytes));
    std::int32_t error = 0;
    std::unique_ptr<ColorLut> lut =
        type == 1 ? CreateRgbLut(path, true, &error) : CreateInkLut(path, type == 3, &error);
    // This check does not stop the test and the table is returned even after an error, which is
    // why some tests assert on the pointer before using it.
    EXPECT_EQ(error, 0);
    return lut;
  }
  // Every channel of every entry random within 0..top.
  Entry RandomEntries(int top, unsigned seed) {
    // A std::function may be copied, so the generator is shared: copies continue one sequence
    // instead of restarting it. The same seed and top always give the same table, which the
    // rebuild test uses to make a reference.
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine, top](int, int, int, std::uint16_t* v) {
      // Five numbers are drawn for each entry whatever the table's channel count, and the modulus
      // by top + 1 lets top itself occur.
      for (int ch = 0; ch < 5; ++ch) v[ch] = static_cast<std::uint16_t>((*engine)() % (top + 1));
    };
  }
  // Each channel equal to its own axis' coordinate times scale.
  static Entry Identity(double scale) {
    return [scale](int r, int g, int b, std::uint16_t* v) {
      // The scale sets the full value: 255 becomes 1020 with scale 4 and 4080 with scale 16.
      // Channels past the third keep the zeros that MakeLut put there.
      v[0] = static_cast<std::uint16_t>(std::lround(Coordinate(r) * scale));
      v[1] = static_cast<std::uint16_t>(std::lround(Coordinate(g) * scale));
      v[2] = static_cast<std::uint16_t>(std::lround(Coordinate(b) * scale));
    };
  }
  int counter_ = 0;
};

struct InkRow {
  // One buffer per plane, plus the plain pointers that ApplyInkLutLine takes. The pointers refer
  // to the inner vectors, so these must not be grown, and a copied InkRow would still point into
  // the original.
  explicit InkRow(int n, int planes) : values(static_cast<std::size_t>(planes), std::vector<std::uint16_t>(n, 0)) {
    for (auto& p : values) pointers.push_back(p.data());
  }
  std::vector<std::vector<std::uint16_t>> values;
  std::vector<std::uint16_t*> pointers;
};

std::vector<std::uint16_t> InkPixel(const ColorLut* lut, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                    int planes) {
  InkRow row(1, planes);
  const std::uint8_t rgb[3] = {r, g, b};
  // The last two arguments are the pixel count and the first output index. The number of pointers
  // in the row decides whether the four-plane or the five-plane line is run.
  EXPECT_EQ(ApplyInkLutLine(lut, rgb, row.pointers, 1, 0), 0);
  std::vector<std::uint16_t> out;
  for (int p = 0; p < planes; ++p) out.push_back(row.values[static_cast<std::size_t>(p)][0]);
  return out;
}

const std::uint16_t* Entry16(const ColorLut& lut, int index) {
  // This works on the 16-bit grid. An 8-bit table keeps its values in grid8, which the tests read
  // directly.
  return lut.grid16.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(lut.channels);
}

TEST_F(ColorLutTest, CubeCornersGiveTheFirstAndLastEntryInEveryKernel) {
  for (int depth : {8, 10, 12, 16}) {
    auto lut = MakeLut(1, depth, RandomEntries(depth == 8 ? 255 : 1020, 7u + static_cast<unsigned>(depth)));
    ASSERT_TRUE(lut);
    // Entry 4912 is 16 * 289 + 16 * 17 + 16, the last of the 17 * 17 * 17 points. Inputs of 0 and
    // 255 must land on the end entries exactly, with no share from a neighbour.
    for (int corner : {0, 4912}) {
      const int v = corner == 0 ? 0 : 255;
      std::uint8_t out8[3] = {};
      std::uint16_t out16[3] = {};
      if (depth == 16) {
        // Multiplying by 257 spreads an 8-bit value over 16 bits, so 255 becomes 65535, the very
        // top of the input range.
        const std::uint16_t in[3] = {static_cast<std::uint16_t>(v * 257), static_cast<std::uint16_t>(v * 257),
                                     static_cast<std::uint16_t>(v * 257)};
        ASSERT_EQ(ApplyRgbLutLine(lut.get(), in, out16, 1), 0);
      } else {
        const std::uint8_t in[3] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                                    static_cast<std::uint8_t>(v)};
        ASSERT_EQ(ApplyRgbLutLine(lut.get(), in, depth == 8 ? static_cast<void*>(out8) : out16, 1), 0);
      }
      for (int ch = 0; ch < 3; ++ch) {
        const int expected = depth == 8 ? lut->grid8[static_cast<std::size_t>(corner * 3 + ch)]
                                        : Entry16(*lut, corner)[ch];
        EXPECT_EQ(depth == 8 ? out8[ch] : out16[ch], expected) << "depth " << depth << " entry " << corner;
      }
    }
  }
  for (int type : {2, 3}) {
    auto lut = MakeLut(type, 12, RandomEntries(4080, 3u + static_cast<unsigned>(type)));
    const int planes = type + 2;
    const auto black = InkPixel(lut.get(), 0, 0, 0, planes);
    for (int p = 0; p < planes; ++p) EXPECT_EQ(black[static_cast<std::size_t>(p)], Entry16(*lut, 0)[p]);
    const auto white = InkPixel(lut.get(), 255, 255, 255, planes);
    // Plane 0 is checked apart because the fix-up for pixels with a channel at 255 clears it,
    // while for a grey such as white the other inks stay as the table has them.
    EXPECT_EQ(white[0], 0) << "a pixel with a channel at 255 prints no black";
    for (int p = 1; p < planes; ++p) EXPECT_EQ(white[static_cast<std::size_t>(p)], Entry16(*lut, 4912)[p]);
  }
}

// An identity table reproduces its input wherever the kernel interpolates
// exactly; this also pins the 15-wide last interval.
TEST_F(ColorLutTest, TrilinearKernelsReproduceALinearTable) {
  auto lut8 = MakeLut(1, 8, Identity(1));
  auto lut12 = MakeLut(1, 12, Identity(16));
  auto lut16 = MakeLut(1, 16, [](int r, int g, int b, std::uint16_t* v) {
    // The step 4112 is 16 * 257. A 17th point at 16 * 4112 = 65792 would not fit in 16 bits, so
    // the last one is 65535 and the final interval is 3855 wide instead of 4112.
    v[0] = static_cast<std::uint16_t>(r == 16 ? 65535 : 4112 * r);
    v[1] = static_cast<std::uint16_t>(g == 16 ? 65535 : 4112 * g);
    v[2] = static_cast<std::uint16_t>(b == 16 ? 65535 : 4112 * b);
  });
  std::mt19937 random(11);
  std::vector<std::uint8_t> in;
  for (int i = 0; i < 3000; ++i) in.push_back(static_cast<std::uint8_t>(random()));
  // The value 250 shows why the last interval has to count as 15 wide: (5 * 240 + 10 * 255) / 15
  // is exactly 250, whereas sixteenths would give (6 * 240 + 10 * 255) / 16, truncated to 249.
  for (std::uint8_t v : {250, 241, 254, 255, 0, 16, 239})  // last interval and grid points
    for (int ch = 0; ch < 3; ++ch) in.push_back(v);
  in.insert(in.end(), {250, 17, 3});
  const int n = static_cast<int>(in.size() / 3);
  std::vector<std::uint8_t> out8(in.size());
  std::vector<std::uint16_t> out12(in.size());
  ASSERT_EQ(ApplyRgbLutLine(lut8.get(), in.data(), out8.data(), n), 0);
  ASSERT_EQ(ApplyRgbLutLine(lut12.get(), in.data(), out12.data(), n), 0);
  for (std::size_t i = 0; i < in.size(); ++i) {
    // Random pixels can have a channel at 255, which triggers the fix-up that raises the largest
    // output. It changes nothing here, since that output is already at full value in an identity
    // table.
    ASSERT_EQ(out8[i], in[i]) << "value " << int(in[i]) << " at " << i;
    ASSERT_EQ(out12[i], 16 * in[i]) << "value " << int(in[i]) << " at " << i;
  }

  std::vector<std::uint16_t> in16;
  for (int i = 0; i < 3000; ++i) in16.push_back(static_cast<std::uint16_t>(random()));
  // These pixels aim at the last interval: 61680 is where it begins, 65534 lies just under the
  // top, and 65535 appears alone, in pairs and next to small values.
  in16.insert(in16.end(), {65535, 1000, 61680, 65534, 65535, 65535, 65535, 1000, 1000});
  std::vector<std::uint16_t> out16(in16.size());
  ASSERT_EQ(ApplyRgbLutLine(lut16.get(), in16.data(), out16.data(), static_cast<int>(in16.size() / 3)), 0);
  for (std::size_t i = 0; i < in16.size(); ++i) ASSERT_EQ(out16[i], in16[i]) << "value " << in16[i];
}

TEST_F(ColorLutTest, GreyInputInterpolatesTheDiagonalsFirstChannel) {
  auto lut = MakeLut(1, 8, RandomEntries(255, 5));
  const std::uint8_t in[3] = {100, 100, 100};
  std::uint8_t out[3];
  ASSERT_EQ(ApplyRgbLutLine(lut.get(), in, out, 1), 0);
  // Grey points are 289 + 17 + 1 = 307 entries apart. The input 100 is 6 * 16 + 4, so it lies four
  // sixteenths of the way from diagonal point 6 to point 7.
  const int e6 = lut->grid8[static_cast<std::size_t>(6 * 307 * 3)];
  const int e7 = lut->grid8[static_cast<std::size_t>(7 * 307 * 3)];
  const int expected = ((16 - 4) * e6 + 4 * e7) / 16;
  EXPECT_EQ(out[0], expected);
  // All three outputs equal the value from the first channel, although the random table holds
  // other numbers in the second and third. A grey input therefore always gives a grey output.
  EXPECT_EQ(out[1], expected);
  EXPECT_EQ(out[2], expected);
}

TEST_F(ColorLutTest, PurePrimaryFixups) {
  // RGB: the largest output becomes the depth's full value.
  auto lut8 = MakeLut(1, 8, [](int, int, int, std::uint16_t* v) { v[0] = 10, v[1] = 200, v[2] = 30; });
  // The table is the same everywhere, so interpolation gives 10, 200, 30 for both pixels and any
  // difference comes from the fix-up. Only the first pixel has a channel at 255.
  const std::uint8_t in[6] = {255, 128, 0, 200, 128, 0};
  std::uint8_t out[6];
  ASSERT_EQ(ApplyRgbLutLine(lut8.get(), in, out, 2), 0);
  EXPECT_EQ(out[1], 255) << "(255, 128, 0): largest channel raised";
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[4], 200) << "no channel at 255: no fix-up";

  // Inks: black removed, the least present of C, M, Y removed (Y, M, C on a tie).
  struct Case {
    // The order k, y, c, m is that of the table's channels and the output planes; the names
    // starting with e are the expected results.
    std::uint16_t k, y, c, m;
    std::uint8_t r, g, b;
    std::uint16_t ek, ey, ec, em;
  };
  // In the first row C is the smallest of 300, 200 and 900 and goes to zero along with black. In
  // the fourth, C and M tie at 300 below Y at 700, and M is the one removed.
  const Case cases[] = {
      {500, 300, 200, 900, 255, 40, 0, 0, 300, 0, 900},
      {500, 300, 900, 200, 255, 40, 0, 0, 300, 900, 0},
      {500, 300, 300, 300, 255, 40, 0, 0, 0, 300, 300},
      {500, 700, 300, 300, 0, 40, 255, 0, 700, 300, 0},
      {500, 300, 200, 900, 255, 255, 255, 0, 300, 200, 900},  // grey: inks kept
      {500, 300, 200, 900, 254, 40, 0, 500, 300, 200, 900},   // no channel at 255
  };
  for (const Case& c : cases) {
    // Every grid point holds the same inks, so the result does not depend on where the pixel
    // falls. The lambda refers to c, which is fine because MakeLut calls it before returning.
    auto lut = MakeLut(2, 12, [&](int, int, int, std::uint16_t* v) { v[0] = c.k, v[1] = c.y, v[2] = c.c, v[3] = c.m; });
    const auto inks = InkPixel(lut.get(), c.r, c.g, c.b, 4);
    EXPECT_EQ(inks, (std::vector<std::uint16_t>{c.ek, c.ey, c.ec, c.em}))
        << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST_F(ColorLutTest, WhiteOnlyPixelInAFivePlaneLine) {
  auto lut = MakeLut(3, 12, RandomEntries(4080, 9));
  InkRow row(3, 5);
  // The filler 77 makes untouched cells visible. Assigning three values to vectors that already
  // hold three keeps their storage, so the row's pointers stay valid.
  for (auto& plane : row.values) plane.assign(3, 77);
  const std::uint8_t rgb[9] = {254, 254, 254, 254, 254, 254, 10, 20, 30};
  // Two pixels are written from output index 1. The start index moves the output but not the
  // input: the first two input pixels are the white-only ones, and if reading began at pixel 1 the
  // colour 10, 20, 30 would land at output index 2.
  ASSERT_EQ(ApplyInkLutLine(lut.get(), rgb, row.pointers, 2, 1), 0);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(row.values[static_cast<std::size_t>(p)][1], 77) << "inks untouched, plane " << p;
    EXPECT_EQ(row.values[static_cast<std::size_t>(p)][2], 77);
  }
  EXPECT_EQ(row.values[4][1], 4080);
  EXPECT_EQ(row.values[4][2], 4080);
  EXPECT_EQ(row.values[4][0], 77) << "nothing before the start index";
  // Four planes: (254, 254, 254) is an ordinary colour.
  EXPECT_NE(InkPixel(lut.get(), 254, 254, 254, 4)[0], 77);
}

// A line with runs, white-only pixels and fix-up pixels gives exactly what
// each pixel gives alone: the one-pixel cache never changes a result.
TEST_F(ColorLutTest, LineEqualsPixelByPixel) {
  auto lut = MakeLut(3, 12, RandomEntries(4080, 21));
  std::vector<std::uint8_t> rgb;
  // The order matters. It has repeats, a return to 10, 20, 30 after a white-only pixel, a repeated
  // fix-up pixel, and 10, 20, 31, which differs in one byte from a colour seen earlier. A stale
  // cached result would show at one of these.
  const std::uint8_t pixels[][3] = {{10, 20, 30}, {10, 20, 30}, {254, 254, 254}, {10, 20, 30},
                                    {255, 40, 0}, {255, 40, 0}, {254, 254, 254}, {254, 254, 254},
                                    {0, 0, 0},    {10, 20, 31}, {255, 255, 255}, {255, 255, 255}};
  for (const auto& p : pixels) rgb.insert(rgb.end(), p, p + 3);
  const int n = static_cast<int>(std::size(pixels));
  // The pixel 254, 254, 254 is special with five planes but an ordinary colour with four, so the
  // same line takes different paths. A five-channel table can serve both.
  for (int planes : {4, 5}) {
    InkRow row(n, planes);
    ASSERT_EQ(ApplyInkLutLine(lut.get(), rgb.data(), row.pointers, n, 0), 0);
    for (int i = 0; i < n; ++i) {
      // Each comparison pixel gets a fresh zeroed row, like the long row. Planes that a white-only
      // pixel skips thus hold zero on both sides.
      InkRow single(1, planes);
      ASSERT_EQ(ApplyInkLutLine(lut.get(), pixels[i], single.pointers, 1, 0), 0);
      for (int p = 0; p < planes; ++p)
        EXPECT_EQ(row.values[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)], single.values[static_cast<std::size_t>(p)][0])
            << "pixel " << i << " plane " << p;
    }
  }
}

TEST_F(ColorLutTest, TetrahedralWeightTableTellingEntries) {
  struct Case {
    // Fractions count sixteenths of a cell and run up to 16, not 15: an input of 255 belongs to
    // the last cell with its fraction at the far end.
    int fr, fg, fb;
    // Weights are whole numbers, so their sum varies from entry to entry and is kept with them.
    // For 3, 2, 1 it is 35498 + 3 * 2730 = 43688, not 43690; dividing by a fixed number would make
    // a flat table come out slightly wrong.
    std::uint32_t divisor;
    std::uint16_t weight[8];
  };
  const Case cases[] = {
      {0, 0, 0, 43690, {43690, 0, 0, 0, 0, 0, 0, 0}},
      {1, 0, 0, 43690, {40960, 0, 0, 0, 2730, 0, 0, 0}},
      {3, 2, 1, 43688, {35498, 0, 0, 0, 2730, 2730, 0, 2730}},
      {8, 8, 8, 43690, {21845, 0, 0, 0, 0, 0, 0, 21845}},
      {16, 0, 0, 43690, {0, 0, 0, 0, 43690, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const TetrahedralWeights& w = TetrahedralWeightEntry(c.fr, c.fg, c.fb);
    EXPECT_EQ(w.divisor, c.divisor) << c.fr << "," << c.fg << "," << c.fb;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w.weight[i], c.weight[i]) << c.fr << "," << c.fg << "," << c.fb << " corner " << i;
  }
  // Every divisor is the sum of its weights, and the kernel's multiplier
  // divides exactly over the whole range a sum can take.
  for (int n = 0; n < 17 * 17 * 17; ++n) {
    // The index n splits into the three fractions as an entry number splits into grid indices,
    // which covers all 4913 combinations.
    const TetrahedralWeights& w = TetrahedralWeightEntry(n / 289, n / 17 % 17, n % 17);
    std::uint32_t sum = 0;
    for (std::uint16_t x : w.weight) sum += x;
    ASSERT_EQ(w.divisor, sum);
    const TetrahedralStep& step = TetrahedralStepEntry(n / 289, n / 17 % 17, n % 17);
    ASSERT_EQ(step.divisor, w.divisor);
    // Steps of 257 reach both 0 and 65535. For each quotient q the smallest and the largest value
    // that divide to q are tried, as those are where a rounded reciprocal would first slip to a
    // neighbouring result.
    for (std::uint64_t q = 0; q <= 65535; q += 257) {
      for (std::uint64_t value : {q * step.divisor, q * step.divisor + step.divisor - 1}) {
        // Table values are at most 65535 and the weights add up to the divisor, so no sum can
        // exceed 65535 times the divisor. The upper probe for the last q lies beyond that and is
        // left out.
        if (value > 65535ull * step.divisor) continue;
        ASSERT_EQ((value * step.reciprocal) >> kReciprocalShift, value / step.divisor) << value;
      }
    }
  }
}

// The tetrahedral kernel against a floating-point tetrahedral interpolation
// with exact weights, on random points.
TEST_F(ColorLutTest, GridInterpolatorMatchesAFloatingPointReference) {
  auto lut = MakeLut(3, 12, RandomEntries(4080, 33));
  std::mt19937 random(5);
  for (int i = 0; i < 20000; ++i) {
    const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                 static_cast<std::uint8_t>(random())};
    // This colour writes the white plane alone in a five-plane line and is not interpolated, so
    // the reference does not apply to it.
    if (rgb[0] == 254 && rgb[1] == 254 && rgb[2] == 254) continue;
    if (rgb[0] == 255 || rgb[1] == 255 || rgb[2] == 255) continue;  // fix-ups aside
    int base[3];
    double f[3];
    for (int a = 0; a < 3; ++a) {
      // The cell index is at most 15, so adding 1 for the far corner stays within the 17 grid
      // points.
      base[a] = rgb[a] >> 4;
      f[a] = (rgb[a] & 15) / 16.0;
    }
    int order[3] = {0, 1, 2};
    // Axes are ordered by falling fraction. The order of equal fractions does not matter, since
    // the corner between them then has a weight of zero.
    std::stable_sort(order, order + 3, [&](int x, int y) { return f[x] > f[y]; });
    // The four weights add up to 1. Fractions of 3, 2 and 1 sixteenths give 13/16, 1/16, 1/16 and
    // 1/16.
    const double weights[4] = {1 - f[order[0]], f[order[0]] - f[order[1]], f[order[1]] - f[order[2]], f[order[2]]};
    double expected[5] = {};
    int d[3] = {0, 0, 0};
    for (int corner = 0; corner < 4; ++corner) {
      // The walk goes from the near corner to the far one, moving along one axis at a time with
      // the largest fraction first. It thus visits four of the cell's eight corners.
      if (corner) d[order[corner - 1]] = 1;
      const std::uint16_t* e = Entry16(*lut, (base[0] + d[0]) * 289 + (base[1] + d[1]) * 17 + base[2] + d[2]);
      for (int ch = 0; ch < 5; ++ch) expected[ch] += weights[corner] * e[ch];
    }
    const auto out = InkPixel(lut.get(), rgb[0], rgb[1], rgb[2], 5);
    // The kernel truncates (less than 1 below) and its stored weights are
    // rounded (less than 0.4 either way on the 0..4080 scale).
    for (int ch = 0; ch < 5; ++ch) {
      const double error = out[static_cast<std::size_t>(ch)] - expected[ch];
      ASSERT_TRUE(error > -1.4 && error < 0.4)
          << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]) << " channel " << ch << " error " << error;
    }
  }
  // 250 lies in a 16-wide cell for this kernel: only 255 reaches the top point.
  auto identity = MakeLut(1, 10, Identity(4));
  const std::uint8_t in[6] = {250, 250, 250, 255, 255, 255};
  std::uint16_t out[6];
  ASSERT_EQ(ApplyRgbLutLine(identity.get(), in, out, 2), 0);
  // The input 250 is 15 * 16 + 10, so the result is (6 * 960 + 10 * 1020) / 16 = 997 after
  // truncation. The kernels with a 15-wide last interval would give 1000.
  EXPECT_EQ(out[0], (6 * 960 + 10 * 1020) / 16);
  EXPECT_EQ(out[3], 1020);
}

TEST_F(ColorLutTest, DepthsWithoutAConversion) {
  auto lut = MakeLut(1, 9, Identity(1));
  ASSERT_TRUE(lut);
  const std::uint8_t in[3] = {1, 2, 3};
  std::uint16_t out[3] = {9, 9, 9};
  // A table of depth 9 loads, but no line kernel handles it. The call still returns 0, so a caller
  // cannot learn from the result that its output was left alone.
  EXPECT_EQ(ApplyRgbLutLine(lut.get(), in, out, 1), 0);
  EXPECT_EQ(out[0], 9) << "nothing written";
  const auto curve = testing::MakeCurve([](int k) { return 4 * k; });
  // Two different refusals: asking for depth 10 does not match the table's 9, while asking for 9
  // matches but is a depth the rebuild does not support.
  EXPECT_EQ(ResampleRgbLutThroughCurve(lut.get(), curve, 10), kLutDepthDiffers);
  EXPECT_EQ(ResampleRgbLutThroughCurve(lut.get(), curve, 9), kLutBadDepth);
}

TEST_F(ColorLutTest, BadHandles) {
  auto ink2 = MakeLut(2, 12, RandomEntries(4080, 1));
  auto rgb = MakeLut(1, 10, Identity(4));
  const std::uint8_t px[3] = {1, 2, 3};
  InkRow four(1, 4), five(1, 5);
  const auto curve = testing::MakeCurve([](int k) { return 4 * k; });
  // The same null table gives two codes, because the number of plane pointers in the row picks the
  // code.
  EXPECT_EQ(ApplyInkLutLine(nullptr, px, four.pointers, 1, 0), kLutBadInkLine4);
  EXPECT_EQ(ApplyInkLutLine(nullptr, px, five.pointers, 1, 0), kLutBadInkLine5);
  EXPECT_EQ(ApplyInkLutLine(ink2.get(), px, five.pointers, 1, 0), kLutBadInkLine5)
      << "a four-ink table cannot fill a white plane";
  // An RGB table is refused as an ink table and, further down, an ink table as an RGB one. The
  // kind is checked as well as the pointer.
  EXPECT_EQ(ApplyInkLutLine(rgb.get(), px, four.pointers, 1, 0), kLutBadInkLine4);
  EXPECT_EQ(ApplyRgbLutLine(nullptr, px, four.values[0].data(), 1), kLutBadRgbLine);
  EXPECT_EQ(ApplyRgbLutLine(ink2.get(), px, four.values[0].data(), 1), kLutBadRgbLine);
  EXPECT_EQ(ResampleRgbLutThroughCurve(nullptr, curve, 10), kLutBadRebuild);
  EXPECT_EQ(ResampleInkLutThroughCurve(nullptr, curve), kLutBadRebuild);
  EXPECT_EQ(ResampleInkLutThroughCurve(rgb.get(), curve), kLutBadRebuild);
}

TEST_F(ColorLutTest, RebuildThroughTheIdentityCurveKeepsTheTable) {
  auto ink = MakeLut(3, 12, RandomEntries(4080, 2));
  const std::vector<std::uint16_t> before = ink->grid16;
  const auto identity = testing::MakeCurve([](int k) { return 4 * k; });
  ASSERT_EQ(ResampleInkLutThroughCurve(ink.get(), identity), 0);
  // Entries with one channel at 255 keep their black here, although ApplyInkLutLine would clear
  // it. The rebuild therefore has to read the grid without the line's fix-ups, or it would write
  // them into the table for good.
  EXPECT_EQ(ink->grid16, before);

  auto rgb = MakeLut(1, 10, Identity(4));
  const std::vector<std::uint16_t> rgbBefore = rgb->grid16;
  ASSERT_EQ(ResampleRgbLutThroughCurve(rgb.get(), identity, 10), 0);
  EXPECT_EQ(rgb->grid16, rgbBefore);
}

TEST_F(ColorLutTest, RebuildThroughACurveMovesEveryPointAlongIt) {
  // A curve that darkens: each grid point takes the old table's value at the
  // curve's output.
  const auto half = testing::MakeCurve([](int k) { return 2 * k; });
  auto ink = MakeLut(2, 12, RandomEntries(4080, 4));
  // The same seed gives the same contents, so this second table still has the old values after the
  // first has been rebuilt in place.
  auto reference = MakeLut(2, 12, RandomEntries(4080, 4));
  ASSERT_EQ(ResampleInkLutThroughCurve(ink.get(), half), 0);
  for (int k : {0, 5, 16}) {
    const int c = Coordinate(k);
    // Index 5 is coordinate 80; the curve gives 160 on the 10-bit scale, which is 40 in 8 bits, or
    // c / 2. For index 16 the curve gives 510, which becomes 127. Green stays at 0, so the point
    // lies off the grey axis.
    const auto expected = InkPixel(reference.get(), static_cast<std::uint8_t>(c / 2), 0, static_cast<std::uint8_t>(c / 2), 4);
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(Entry16(*ink, k * 289 + k)[ch], expected[static_cast<std::size_t>(ch)]);
  }
  // A damaged curve with values beyond the 10-bit scale stays inside the grid.
  const auto wild = testing::MakeCurve([](int k) { return 65535 - k; });
  EXPECT_EQ(ResampleInkLutThroughCurve(ink.get(), wild), 0);

  auto rgb = MakeLut(1, 10, Identity(4));
  ASSERT_EQ(ResampleRgbLutThroughCurve(rgb.get(), half, 10), 0);
  EXPECT_EQ(Entry16(*rgb, 8 * 289 + 8 * 17 + 8)[0], 256) << "grey 128 now shows the old value at 64";
  ASSERT_EQ(ResampleRgbLutThroughCurve(rgb.get(), wild, 10), 0);
}

}  // namespace
}  // namespace engine
