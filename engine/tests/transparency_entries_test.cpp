// Transparency records through the exported entries: written on a session's
// colour stream, stored, and named by a later job that prints through them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "default_blocks.h"
#include "engine_codes/side_file_codes.h"
#include "k315imgprcs2.h"
#include "page_printer.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "side_file_jobs.h"
#include "side_file_lines.h"
#include "spool_capture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::SpoolCapture;

constexpr std::int32_t kWidth = 64, kHeight = 48;

// Rows padded to four bytes, as bands carry them.
Bytes Padded(const testing::RgbImage& image) {
  const std::size_t row = static_cast<std::size_t>(image.width) * 3, stride = (row + 3) / 4 * 4;
  Bytes out(stride * image.height, 0);
  for (std::int32_t y = 0; y < image.height; ++y)
    std::copy_n(image.pixels.begin() + y * row, row, out.begin() + y * stride);
  return out;
}

class TransparencyEntriesTest : public platform::testing::PlatformTest {
 protected:
  TransparencyEntriesTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }
  ~TransparencyEntriesTest() override { platform::ClearModuleOverrides(); }

  // The records of `image` as a caller stores them: a session opened with
  // side-file mode 1, what arrives on its colour stream until the writer's
  // end of stream.
  std::string storeRecords(const testing::RgbImage& image, const char* name) {
    ImgProcessJob job = testing::DefaultJob();
    ImgProcessSettings settings = testing::DefaultSettings();
    settings.sideFileMode = 1;
    SpoolCapture spool;
    std::int32_t error = 1;
    const intptr_t session =
        OpenVLImgProcessParam2(&job, &settings, kWidth, spool.user(), SpoolCapture::callback(), &error);
    EXPECT_NE(session, -1) << error;
    const intptr_t writer = OpenVLMakeTransFileParam2(session, kWidth, 3, 4, &error);
    EXPECT_NE(writer, -1) << error;
    const Bytes rows = Padded(image);
    BandInfo band{};
    band.biWidth = kWidth;
    band.biHeight = 16;
    for (std::int32_t first = 0; first < image.height; first += 16)
      EXPECT_EQ(VLMakeTransFile2(writer, rows.data() + first * (rows.size() / image.height), &band, first), 0);
    EXPECT_EQ(CloseVLMakeTransFileParam2(writer), 0);
    const Bytes records = spool.job();
    EXPECT_EQ(CloseVLImgProcessParam2(session), 0);
    const std::string path = (root() / name).string();
    EXPECT_TRUE(platform::WriteWholeFile(path, records));
    return path;
  }

  // Prints `page`; with a path, through those transparency records.
  Bytes print(const testing::RgbImage& page, const std::string& transparency = {}) {
    ImgProcessSettings settings = testing::DefaultSettings();
    if (!transparency.empty()) {
      settings.sideFileMode = 2;
      transparency.copy(settings.transparencyPath, sizeof settings.transparencyPath - 1);
    }
    SpoolCapture spool;
    EXPECT_TRUE(testing::PrintRgbPage(page, testing::DefaultJob(), settings, 16, spool).ok());
    return spool.job();
  }
};

TEST_F(TransparencyEntriesTest, RecordsStoredFromASessionReadBackAsTheImagesGrey) {
  testing::RgbImage image = SolidPage(kWidth, kHeight, 255, 255, 255);
  for (std::int32_t y = 5; y < 40; ++y)
    for (std::int32_t x = y % 7; x < kWidth - 3; ++x) {
      std::uint8_t* p = &image.pixels[(y * kWidth + x) * 3];
      p[0] = static_cast<std::uint8_t>(x * 4), p[1] = static_cast<std::uint8_t>(y * 5), p[2] = 90;
    }
  const std::string path = storeRecords(image, "image.trans");
  const Bytes stored = platform::ReadWholeFile(path).value_or(Bytes{});
  ASSERT_GE(stored.size(), 16u);
  EXPECT_EQ((Bytes(stored.begin(), stored.begin() + 12)), (Bytes{0x23, 0x23, 0, 0, 0, 0, 0, 8, 0, kWidth, 3, 4}));

  // Full ink is 255 x 256, so a pixel of grey g leaves 256 g of it. Worked
  // by hand, grey = (3 R + 6 G + B) / 10 cut to a whole number:
  struct Spot {
    std::int32_t x, y;
    std::uint16_t ink;
  };
  const Spot spots[] = {
      {0, 7, 7680},     // (0, 35, 90): (0 + 210 + 90) / 10 = 30; 256 x 30
      {10, 5, 9216},    // (40, 25, 90): (120 + 150 + 90) / 10 = 36; 256 x 36
      {20, 30, 31488},  // (80, 150, 90): (240 + 900 + 90) / 10 = 123; 256 x 123
      {60, 30, 43776},  // (240, 150, 90): (720 + 900 + 90) / 10 = 171; 256 x 171
      {62, 30, 65280},  // right of the painted span: white, all ink stays
      {20, 40, 65280},  // below it
  };
  std::int32_t error = 0;
  auto reader = OpenTransparency(path.c_str(), false, &error);
  ASSERT_TRUE(reader) << error;
  for (std::int32_t y = 0; y < kHeight; ++y) {
    auto buffer = CreatePlaneBuffer(1, kWidth, 4, true);
    for (int p = 0; p < 4; ++p) std::fill_n(buffer->row(0).widePlane(p), kWidth, 65280);
    ASSERT_EQ(ApplyTransLine(reader.get(), buffer->row(0), kWidth, 0, y), 0) << y;
    const std::uint16_t* ink = buffer->row(0).widePlane(2);
    for (const Spot& s : spots)
      if (s.y == y) {
        EXPECT_EQ(ink[s.x], s.ink) << "pixel " << s.x << " of row " << y;
      }
    // Everywhere: white pixels keep all ink; painted ones keep a whole
    // multiple of 256 below it, growing to the right with their red.
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const bool painted = y >= 5 && y < 40 && x >= y % 7 && x < kWidth - 3;
      if (!painted) {
        ASSERT_EQ(ink[x], 65280) << x << " " << y;
        continue;
      }
      ASSERT_EQ(ink[x] % 256, 0) << x << " " << y;
      ASSERT_LT(ink[x], 65280) << x << " " << y;
      if (x > y % 7) {
        ASSERT_GE(ink[x], ink[x - 1]) << x << " " << y;
      }
    }
  }
}

TEST_F(TransparencyEntriesTest, LaterJobPrintsThroughTheStoredRecords) {
  const testing::RgbImage page = SolidPage(kWidth, kHeight, 40, 120, 200);
  // Opaque everywhere: no record at all, the page prints.
  const std::string opaque = storeRecords(SolidPage(kWidth, kHeight, 255, 255, 255), "opaque.trans");
  EXPECT_GT(RasterRecordCount(print(page, opaque)), 0);
  // Fully transparent: every ink is removed, nothing is printed.
  const std::string clear = storeRecords(SolidPage(kWidth, kHeight, 0, 0, 0), "clear.trans");
  EXPECT_EQ(RasterRecordCount(print(page, clear)), 0);
}

TEST_F(TransparencyEntriesTest, EntriesRefuseMissingHandles) {
  std::int32_t error = 0;
  EXPECT_EQ(OpenVLMakeTransFileParam2(-1, kWidth, 0, 0, &error), -1);
  EXPECT_EQ(error, kTransWriterNoSession);
  EXPECT_EQ(OpenVLMakeTransFileParam2(0, kWidth, 0, 0, &error), -1);
  EXPECT_EQ(error, kTransWriterNoSession);
  BandInfo band{};
  EXPECT_EQ(VLMakeTransFile2(-1, nullptr, &band, 0), kTransWriterBadBand);
  EXPECT_EQ(CloseVLMakeTransFileParam2(0), kTransWriterBadClose);
}

}  // namespace
}  // namespace engine
