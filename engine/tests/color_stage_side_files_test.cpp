// The side files in the colour stage: a layer mask written by the layer-file
// entries and transparency records, read back while rows are converted.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "auto_setting.h"
#include "color_stage.h"
#include "engine_codes/side_file_codes.h"
#include "ink_front.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "spool_capture.h"
#include "transparency_kernels.h"
#include "transparency_writer.h"

namespace engine {
namespace {

// Two of the tests write a side file with the engine's own writers, convert one fixed page without
// it and then with it, and compare the planes pixel by pixel. The unmasked or unscaled run serves
// as the reference, so the expected values need no stored numbers. The last test asks for side
// files that do not exist and checks the error code. The fixture shares the random page, the
// settings and convert(), which runs the page through a fresh stage and ink front row by row, in
// page order. A side file is closed before a stage opens it.
constexpr int kWidth = 37;
constexpr int kHeight = 9;
constexpr int kStart = 6;
constexpr int kRowLength = kWidth + 2 * kStart;
// Row bytes rounded up to a multiple of four: 37 x 3 = 111, and (111 + 3) / 4 x 4 = 112, so one
// padding byte ends a row.
constexpr int kStride = (kWidth * 3 + 3) / 4 * 4;
constexpr std::int32_t kKey[3] = {200, 30, 90};

class ColorStageSideFilesTest : public platform::testing::PlatformTest {
 protected:
  // The data folder is in place before a test body runs, and the destructor drops the override so
  // that it does not reach later tests.
  ColorStageSideFilesTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }
  ~ColorStageSideFilesTest() override { platform::ClearModuleOverrides(); }

  static ImgProcessSettings Settings(bool white) {
    ImgProcessSettings s{};
    s.autoDataFiles = 1;
    s.white.whiteOn = white;
    s.white.whiteInkMode = 2;
    s.white.whiteAmount = 400;
    s.white.whiteCurveLevel = 20;
    s.blackFactor = 1.0f;
    EXPECT_EQ(ApplyAutoSetting(&s), 0);
    // Set after ApplyAutoSetting, so whatever limit that call leaves has no effect here.
    s.inkLimitPercent = 400;  // never bites: the planes stay comparable
    return s;
  }

  // A page whose pixels are random, the key colour, or pure white.
  std::vector<std::uint8_t> page_ = [] {
    std::vector<std::uint8_t> page(kStride * kHeight, 0);
    // The fixed seed gives the same page on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::uint8_t* p = &page[y * kStride + 3 * x];
        // About a quarter of the pixels are the key colour, a quarter white and half random, so
        // both sides of the mask occur.
        switch (random() % 4) {
          case 0: p[0] = kKey[0], p[1] = kKey[1], p[2] = kKey[2]; break;
          case 1: p[0] = p[1] = p[2] = 255; break;
          // The comma operator fixes the order of the three draws, which keeps the page the same
          // with any compiler.
          default: p[0] = static_cast<std::uint8_t>(random()), p[1] = static_cast<std::uint8_t>(random()),
                   p[2] = static_cast<std::uint8_t>(random());
        }
      }
    return page;
  }();

  // Every row of the page through a stage built from `s`; the planes of each
  // row one after the other. Rows listed in `blank` go through without pixels.
  std::vector<std::uint16_t> convert(const ImgProcessSettings& s, std::vector<int> blank = {}) {
    std::int32_t error = 0;
    auto stage = CreateColorStage(s, LayersOf(s), kWidth, kStart, &error);
    EXPECT_TRUE(stage) << error;
    auto front = CreateInkFront(s, s.white.whiteOn != 0, &error);
    EXPECT_TRUE(front) << error;
    const int planes = s.white.whiteOn ? 5 : 4;
    // One row buffer serves the whole page, so its planes must be copied out before the next row
    // overwrites them.
    auto rows = CreatePlaneBuffer(1, kRowLength, planes, true);
    std::vector<std::uint16_t> out;
    for (int y = 0; y < kHeight; ++y) {
      const bool none = std::find(blank.begin(), blank.end(), y) != blank.end();
      const std::uint8_t* rgb = none ? nullptr : &page_[y * kStride];
      // The stage gets the row as drawn before the conversion of that same row; a blank row is
      // announced with null as well.
      EXPECT_EQ(SetKeyColorLine(stage.get(), rgb), 0);
      EXPECT_EQ(ApplyInkFront(front.get(), rgb, kWidth, rows->row(0), kStart, y, stage.get()), 0) << y;
      for (int p = 0; p < planes; ++p)
        out.insert(out.end(), rows->row(0).widePlane(p), rows->row(0).widePlane(p) + kRowLength);
    }
    return out;
  }
  static std::uint16_t At(const std::vector<std::uint16_t>& v, int planes, int y, int p, int x) {
    // Rows follow one another with their planes inside, margins included: with 5 planes, row 2,
    // plane 4, x 6 is (2 x 5 + 4) x 49 + 6 = 692.
    return v[(static_cast<std::size_t>(y) * planes + p) * kRowLength + x];
  }

  void setPath(char (&field)[260], const std::string& path) {
    // Strictly less, because strcpy also writes the closing zero: 259 characters at most. A failed
    // ASSERT leaves this helper, not the calling test.
    ASSERT_LT(path.size(), sizeof field);
    std::strcpy(field, path.c_str());
  }
};

TEST_F(ColorStageSideFilesTest, LayerFileOfThePageMasksEveryInkOutsideTheKeyColour) {
  const std::string path = (root() / "page.layer").string();
  std::int32_t error = 0;
  const intptr_t writer = OpenVLMakeLayerFileParam(path.c_str(), kKey, kWidth, &error);
  ASSERT_NE(writer, -1) << error;
  BandInfo band{};
  band.biWidth = kWidth;
  // Nine rows go in as bands of 4, 4 and 1, so the writer has to carry on across calls and take a
  // short last band.
  for (int first = 0; first < kHeight; first += 4) {
    band.biHeight = std::min(4, kHeight - first);
    ASSERT_EQ(VLMakeLayerFile(writer, &page_[first * kStride], &band), 0);
  }
  ASSERT_EQ(CloseVLMakeLayerFileParam(writer), 0);

  const ImgProcessSettings plain = Settings(true);
  ImgProcessSettings masked = plain;
  setPath(masked.layerMaskPath, path);
  // The file holds a mask row for row 4 too. Were it not consumed, rows 5 to 8 would be masked
  // with the row before their own.
  const std::vector<int> blank = {4};  // a row without pixels still takes its mask row
  const auto without = convert(plain, blank);
  const auto with = convert(masked, blank);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = &page_[y * kStride + 3 * x];
      // Row 4 went through without pixels, so zero is expected there even where the page has the
      // key colour.
      const bool key = y != 4 && p[0] == kKey[0] && p[1] == kKey[1] && p[2] == kKey[2];
      for (int plane = 0; plane < 5; ++plane)
        ASSERT_EQ(At(with, 5, y, plane, kStart + x), key ? At(without, 5, y, plane, kStart + x) : 0)
            << "row " << y << " pixel " << x << " plane " << plane;
    }
  // The mask's white under the key colour is really there to keep.
  EXPECT_GT(At(without, 5, 0, 4, kStart) + At(without, 5, 1, 4, kStart + 1), 0);
}

TEST_F(ColorStageSideFilesTest, TransparencyRecordsScaleTheCalibratedInks) {
  // The page's own grey as the opacity layer, written through a colour writer.
  testing::SpoolCapture capture;
  PrintDataWriterConfig config;
  config.user = capture.user();
  config.write = testing::SpoolCapture::callback();
  config.stream = 1;
  std::int32_t error = 0;
  // The transparency writer is opened on the colour writer, which therefore has to stay alive
  // until the former is closed.
  auto colour = CreatePrintDataWriter(config);
  auto trans = OpenTransWriter(colour.get(), kWidth, 0, 0, &error);
  ASSERT_TRUE(trans) << error;
  BandInfo band{};
  band.biWidth = kWidth;
  band.biHeight = kHeight;
  ASSERT_EQ(WriteTransBand(trans.get(), page_.data(), &band, 0), 0);
  // Closing takes ownership of the writer, and comes before the captured bytes are read for the
  // file.
  ASSERT_EQ(CloseTransWriter(std::move(trans)), 0);
  const std::string path = (root() / "page.trans").string();
  ASSERT_TRUE(platform::WriteWholeFile(path, capture.job()));

  for (const bool white : {false, true}) {
    SCOPED_TRACE(white ? "white on" : "white off");
    const ImgProcessSettings plain = Settings(white);
    ImgProcessSettings scaled = plain;
    scaled.sideFileMode = 2;
    setPath(scaled.transparencyPath, path);
    const int planes = white ? 5 : 4;
    const auto without = convert(plain);
    const auto with = convert(scaled);
    std::vector<std::uint8_t> grey(kWidth);
    for (int y = 0; y < kHeight; ++y) {
      // The expected opacity is computed from the page itself, row by row, with the grey kernel.
      RgbRowToGrey(&page_[y * kStride], kWidth, grey.data());
      for (int x = 0; x < kWidth; ++x) {
        // Held in 32 bits for the products below. The division cuts: an ink of 1000 under grey 128
        // becomes 128000 / 255 = 501.
        const std::uint32_t g = grey[x];
        for (int p = 0; p < 4; ++p)
          ASSERT_EQ(At(with, planes, y, p, kStart + x), At(without, planes, y, p, kStart + x) * g / 255)
              << y << " " << x << " " << p;
        // White follows its own curve instead of the plain grey. The product needs unsigned
        // arithmetic: 65535 x 65535 = 4294836225 fits 32 bits unsigned but not signed.
        if (white) {
          ASSERT_EQ(At(with, 5, y, 4, kStart + x),
                    At(without, 5, y, 4, kStart + x) * std::uint32_t{kWhiteTransparencyCurve[g]} / 65535);
        }
      }
    }
  }
}

TEST_F(ColorStageSideFilesTest, MissingSideFilesFailTheStage) {
  ImgProcessSettings s = Settings(true);
  setPath(s.layerMaskPath, (root() / "missing.layer").string());
  std::int32_t error = 0;
  EXPECT_FALSE(CreateColorStage(s, LayersOf(s), kWidth, kStart, &error));
  EXPECT_EQ(error, kLayerReaderNotOpened);
  // Fresh settings drop the mask path, so this failure comes from the transparency file alone.
  s = Settings(false);
  s.sideFileMode = 2;
  setPath(s.transparencyPath, (root() / "missing.trans").string());
  EXPECT_FALSE(CreateColorStage(s, LayersOf(s), kWidth, kStart, &error));
  EXPECT_EQ(error, kLayerReaderNotOpened);
}

}  // namespace
}  // namespace engine
