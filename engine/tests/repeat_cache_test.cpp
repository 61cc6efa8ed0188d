// Rows converted from their distinct pixels against the plain way: runs of
// equal pixels found by the vector scan as by the plain loop, and whole rows
// through the ink front in every stage configuration the cache serves (and
// some it leaves to the plain way) against the look-up and the row order run
// on every pixel of a cleared row.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "auto_setting.h"
#include "color_stage.h"
#include "colour_session_settings.h"
#include "ink_front.h"
#include "pixel_runs.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

// A line of runs of random pixels, each run 1 .. maxRun long, drawn from a
// few colours so that runs also meet equal pixels after a different one.
std::vector<std::uint8_t> RunLine(std::mt19937& random, std::int32_t width, std::int32_t maxRun) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * 3);
  const std::uint8_t palette[4][3] = {{254, 254, 254}, {255, 255, 255}, {0, 0, 0}, {255, 0, 128}};
  for (std::int32_t x = 0; x < width;) {
    const std::int32_t run = 1 + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(maxRun));
    std::uint8_t pixel[3];
    if (random() % 3 == 0) {
      std::memcpy(pixel, palette[random() % 4], 3);
    } else {
      for (auto& v : pixel) v = static_cast<std::uint8_t>(random());
    }
    for (std::int32_t i = 0; i < run && x < width; ++i, ++x) std::memcpy(&rgb[static_cast<std::size_t>(x) * 3], pixel, 3);
  }
  return rgb;
}

void ExpectSameRuns(const PixelRuns& actual, const PixelRuns& expected, const std::string& what) {
  ASSERT_EQ(actual.count, expected.count) << what;
  for (std::int32_t r = 0; r < expected.count; ++r) {
    ASSERT_EQ(actual.ends[static_cast<std::size_t>(r)], expected.ends[static_cast<std::size_t>(r)]) << what << " run " << r;
    ASSERT_EQ(std::memcmp(&actual.heads[static_cast<std::size_t>(r) * 3], &expected.heads[static_cast<std::size_t>(r) * 3], 3), 0)
        << what << " run " << r;
  }
}

// Runs of every length up to beyond two vectors, lines of every width up to
// a few vectors (a run ending at the line's end, a line of one pixel), on
// every vector target the processor has.
TEST(PixelRunsTest, VectorScanFindsTheRunsOfThePlainLoop) {
  std::mt19937 random(26);
  PixelRuns expected, actual;
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    for (std::int32_t maxRun = 1; maxRun <= 80; maxRun += maxRun < 12 ? 1 : 17)
      for (std::int32_t width = 1; width <= 200; width += width < 40 ? 1 : 23) {
        const std::vector<std::uint8_t> rgb = RunLine(random, width, maxRun);
        FindPixelRunsReference(rgb.data(), width, expected);
        ASSERT_TRUE(FindPixelRuns(rgb.data(), width, width, actual));
        ExpectSameRuns(actual, expected,
                       std::string(hwy::TargetName(target)) + " width " + std::to_string(width) + " runs up to " +
                           std::to_string(maxRun));
        // Values spread over the runs give back a value per pixel.
        std::vector<std::uint16_t> values(static_cast<std::size_t>(expected.count));
        for (std::size_t r = 0; r < values.size(); ++r) values[r] = static_cast<std::uint16_t>(1000 + r);
        std::vector<std::uint16_t> line(static_cast<std::size_t>(width + kRunSpreadSlack), 7);
        SpreadRuns(actual, values.data(), line.data());
        std::int32_t run = 0;
        for (std::int32_t x = 0; x < width; ++x) {
          if (x > 0 && std::memcmp(&rgb[static_cast<std::size_t>(x) * 3], &rgb[static_cast<std::size_t>(x) * 3 - 3], 3) != 0) ++run;
          ASSERT_EQ(line[static_cast<std::size_t>(x)], 1000 + run) << "pixel " << x << " of " << width;
        }
      }
  }
  hwy::SetSupportedTargetsForTest(0);
}

TEST(PixelRunsTest, GivesUpOnLinesWithFewRepeats) {
  std::mt19937 random(27);
  PixelRuns runs;
  const std::vector<std::uint8_t> noise = RunLine(random, 2000, 1);
  EXPECT_FALSE(FindPixelRuns(noise.data(), 2000, 1000, runs)) << "a run per pixel";
  EXPECT_TRUE(FindPixelRuns(noise.data(), 2000, 2000, runs)) << "unless told to take any line";
  const std::vector<std::uint8_t> flat = RunLine(random, 2000, 40);
  EXPECT_TRUE(FindPixelRuns(flat.data(), 2000, 1000, runs));
  EXPECT_FALSE(FindPixelRuns(flat.data(), 2000, runs.count - 1, runs)) << "more runs than allowed";
  EXPECT_TRUE(FindPixelRuns(noise.data(), 0, 0, runs)) << "an empty line";
  EXPECT_EQ(runs.count, 0);
}

constexpr std::int32_t kStart = 5, kMargin = 3;

class RepeatCacheTest : public platform::testing::PlatformTest {
 public:
  RepeatCacheTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }
  ~RepeatCacheTest() override { platform::ClearModuleOverrides(); }

  static ImgProcessSettings Settings(bool white, int whiteInkMode) { return ColourSessionSettings(white, whiteInkMode); }

  struct Session {
    std::unique_ptr<ColorStage> stage;
    std::unique_ptr<InkFront> front;
    std::unique_ptr<PlaneBuffer> rows;
  };
  static Session Open(ImgProcessSettings s, std::int32_t width) {
    EXPECT_EQ(ApplyAutoSetting(&s), 0);
    Session session;
    std::int32_t error = 0;
    session.stage = CreateColorStage(s, LayersOf(s), width, kStart, &error);
    EXPECT_EQ(error, 0);
    session.front = CreateInkFront(s, s.white.whiteOn != 0, &error);
    EXPECT_EQ(error, 0);
    session.rows = CreatePlaneBuffer(1, width + kStart + kMargin, s.white.whiteOn ? 5 : 4, true);
    return session;
  }
};

// A row as the plain way converts it: the cleared row, the look-up on every
// pixel (a row with pixels), the stage's row order.
std::int32_t PlainRow(InkFront& front, ColorStage& stage, const std::uint8_t* rgb, std::int32_t width, PlaneRow& row,
                      std::int32_t pageRow) {
  row.clearPlanes();
  const InkPlanes planes = InkPlanesOf(row, front.whiteOn);
  if (rgb != nullptr) {
    const std::int32_t code = ApplyInkLutLine(
        front.lut.get(), rgb, std::span(planes.plane.data(), static_cast<std::size_t>(planes.count)), width, kStart);
    if (code < 0) return code;
  }
  return front.whiteOn ? ConvertLineWhite(&stage, rgb, width, row, kStart, pageRow)
                       : ConvertLineInk(&stage, rgb, width, row, kStart, pageRow);
}

// How a row is handed over, row after row.
enum class Next {
  kNewRow,        // new pixels in a new buffer
  kSameRow,       // the last row's pixels again, in another buffer (a new band)
  kReusedBuffer,  // new pixels in the last row's buffer (a band buffer used again)
  kNoKeyRow,      // the last row's pixels in another buffer, not handed to the key-colour rule
                  // (which holds the last row, or none before the first)
  kOtherKeyRow,   // the key-colour rule handed other pixels than those converted
  kNoPixels,      // a row without pixels
};

// Rows through the ink front of one session (its stage converting from
// distinct pixels) and the same rows the plain way in a second session of
// the same settings: the same planes, margins included, and the same codes.
void ExpectPlainRows(const ImgProcessSettings& settings, std::int32_t width, bool evenIfFew, std::uint32_t seed) {
  RepeatCacheTest::Session cached = RepeatCacheTest::Open(settings, width);
  RepeatCacheTest::Session plain = RepeatCacheTest::Open(settings, width);
  ASSERT_TRUE(cached.stage && cached.front && plain.stage && plain.front);
  cached.stage->repeatsEvenIfFew = evenIfFew;
  std::mt19937 random(seed);
  const Next order[] = {Next::kNoKeyRow, Next::kSameRow, Next::kNewRow,  Next::kSameRow,     Next::kSameRow,   Next::kReusedBuffer, Next::kSameRow,
                        Next::kNoKeyRow, Next::kSameRow,    Next::kNoPixels,  Next::kSameRow,      Next::kOtherKeyRow,
                        Next::kSameRow, Next::kReusedBuffer, Next::kNewRow,   Next::kSameRow};
  std::vector<std::vector<std::uint8_t>> buffers;
  buffers.push_back(RunLine(random, width, 1 + static_cast<std::int32_t>(seed % 9)));
  PlaneRow& row = cached.rows->row(0);
  PlaneRow& expected = plain.rows->row(0);
  for (std::int32_t y = 0; y < static_cast<std::int32_t>(std::size(order)); ++y) {
    const Next next = order[y];
    SCOPED_TRACE(::testing::Message() << "width " << width << " row " << y << " seed " << seed);
    if (next == Next::kNewRow) buffers.push_back(RunLine(random, width, 1 + static_cast<std::int32_t>(random() % 30)));
    if (next == Next::kSameRow || next == Next::kNoKeyRow) buffers.push_back(buffers.back());
    if (next == Next::kReusedBuffer) buffers.back() = RunLine(random, width, 1 + static_cast<std::int32_t>(random() % 30));
    const std::uint8_t* rgb = next == Next::kNoPixels ? nullptr : buffers.back().data();
    const std::vector<std::uint8_t> other = RunLine(random, width, 4);
    const std::uint8_t* keyRow = next == Next::kOtherKeyRow ? other.data() : rgb;
    if (next != Next::kNoKeyRow) {
      ASSERT_EQ(SetKeyColorLine(cached.stage.get(), keyRow), 0);
      ASSERT_EQ(SetKeyColorLine(plain.stage.get(), keyRow), 0);
    }
    // Whatever the window row held before never shows.
    for (int p = 0; p < row.planeCount(); ++p) std::fill_n(row.widePlane(p), row.rowWidth(), std::uint16_t(y * 77));
    const std::int32_t code = ApplyInkFront(cached.front.get(), rgb, width, row, kStart, y, cached.stage.get());
    ASSERT_EQ(code, PlainRow(*plain.front, *plain.stage, rgb, width, expected, y));
    for (int p = 0; p < row.planeCount(); ++p)
      for (std::int32_t x = 0; x < row.rowWidth(); ++x)
        ASSERT_EQ(row.widePlane(p)[x], expected.widePlane(p)[x]) << "plane " << p << " sample " << x;
  }
}

TEST_F(RepeatCacheTest, RowsMatchThePlainWayInEveryStageConfiguration) {
  struct Case {
    const char* name;
    ImgProcessSettings settings;
  };
  std::vector<Case> cases = {{"colour", Settings(false, 0)},
                             {"white from the table", Settings(true, 2)},
                             {"white below half ink", Settings(true, 1)},
                             {"full white", Settings(true, 0)},
                             {"white only (plain way)", Settings(true, 3)}};
  ImgProcessSettings key = Settings(true, 2);
  key.keyColorOn = 1;
  key.keyColorRgb = 0x00800080;
  key.keyColorRadius = 90;
  cases.push_back({"key colour", key});
  key.white.whiteInkMode = 0;
  cases.push_back({"key colour, full white", key});
  ImgProcessSettings highlight = Settings(true, 2);
  highlight.white.highlightLevel = 300;
  cases.push_back({"highlight", highlight});
  ImgProcessSettings weighted = Settings(false, 0);
  weighted.blackFactor = 2.5f;
  weighted.inkLimitPercent = 150;
  cases.push_back({"weighted ink limit", weighted});
  std::uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::int32_t width : {1, 2, 37, 700})
      for (const bool evenIfFew : {true, false}) ExpectPlainRows(c.settings, width, evenIfFew, seed++);
  }
}

}  // namespace
}  // namespace engine
