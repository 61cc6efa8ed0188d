// End to end: a sample photograph printed through the engine and drawn by
// the viewer's preview looks like the photograph. Each preview pixel covers
// 8 x 8 dots, so it is compared with the mean of the photograph's 8 x 8
// pixel block there (one pixel is printed as one dot, the page starting at
// the top of the platen behind the rows' blank left margin); the figure is
// the peak signal-to-noise ratio over the three channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "default_blocks.h"
#include "img_process_session.h"
#include "page_printer.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "rgb_image.h"
#include "spool_capture.h"
#include "viewer/vlp_file.h"

namespace {

using engine::testing::RgbImage;

constexpr int kBlock = 8;  // dots per preview pixel, each way
constexpr int kLeft = engine::kLeftMarginDots / kBlock;  // preview pixels left of the page

struct Garment {
  const char* name;
  std::uint32_t colour;  // COLORREF
};
constexpr Garment kWhiteGarment{"white_garment", 0xFFFFFF};
constexpr Garment kBlackGarment{"black_garment", 0x000000};

// Each layer configuration on the garments it is meant for. A job without
// black has its colour fade into the garment where the under-base is
// missing (under the darkest colours), which only a dark garment hides.
struct Layers {
  const char* name;
  void (*apply)(ImgProcessSettings&);
  std::vector<Garment> garments;
};

const Layers kLayers[] = {
    {"colour_only", [](ImgProcessSettings&) {}, {kWhiteGarment}},
    {"white", [](ImgProcessSettings& s) { engine::testing::SetWhite(s, 2); }, {kWhiteGarment, kBlackGarment}},
    {"white_without_black", [](ImgProcessSettings& s) { engine::testing::SetWhite(s, 1); }, {kBlackGarment}},
};

// The photograph's 8 x 8 blocks averaged, top row first, R, G, B; a block
// cut by the edge averages what it holds.
std::vector<double> BlockMeans(const RgbImage& image, int* width, int* height) {
  *width = (image.width + kBlock - 1) / kBlock;
  *height = (image.height + kBlock - 1) / kBlock;
  std::vector<double> sums(static_cast<std::size_t>(*width * *height * 3), 0.0);
  std::vector<int> counts(static_cast<std::size_t>(*width * *height), 0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::size_t block = static_cast<std::size_t>((y / kBlock) * *width + x / kBlock);
      const std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 3)];
      for (int c = 0; c < 3; ++c) sums[block * 3 + static_cast<std::size_t>(c)] += p[c];
      ++counts[block];
    }
  for (std::size_t i = 0; i < sums.size(); ++i) sums[i] /= counts[i / 3];
  return sums;
}

// Preview pixel (x, y), counted from the top left, as R, G, B.
void PreviewPixel(const viewer::CVlpFile& file, int x, int y, double (&rgb)[3]) {
  const std::size_t row = static_cast<std::size_t>(file.previewHeight() - 1 - y);  // bottom-up rows
  const std::uint8_t* p = &file.dibBits()[(row * static_cast<std::size_t>(file.previewWidth()) + static_cast<std::size_t>(x)) * 3];
  rgb[0] = p[2];
  rgb[1] = p[1];
  rgb[2] = p[0];
}

double Psnr(const viewer::CVlpFile& file, const std::vector<double>& reference, int width, int height) {
  double squares = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double rgb[3];
      PreviewPixel(file, kLeft + x, y, rgb);
      for (int c = 0; c < 3; ++c) {
        const double d = rgb[c] - reference[static_cast<std::size_t>((y * width + x) * 3 + c)];
        squares += d * d;
      }
    }
  const double mse = squares / (3.0 * width * height);
  return 10 * std::log10(255.0 * 255.0 / std::max(mse, 1e-9));
}

class PreviewFidelityTest : public platform::testing::PlatformTest,
                            public ::testing::WithParamInterface<std::tuple<const char*, const Layers*>> {
 protected:
  PreviewFidelityTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }
};

// The figures lie between 22 and 33 dB; a table, variant, offset or row
// order gone wrong drops them to about 15 dB or less.
TEST_P(PreviewFidelityTest, PreviewMatchesThePhotograph) {
  const auto [imageName, layers] = GetParam();
  std::string error;
  const auto image = engine::testing::ReadRgbImage(std::string(PX_SAMPLE_IMAGES) + imageName + ".png", &error);
  ASSERT_TRUE(image) << error;
  ImgProcessJob job = engine::testing::DefaultJob();
  ImgProcessSettings settings = engine::testing::DefaultSettings();
  layers->apply(settings);
  engine::testing::SpoolCapture spool;
  spool.setKeepCallData(false);
  const auto printed = engine::testing::PrintRgbPage(*image, job, settings, 64, spool);
  ASSERT_TRUE(printed.ok());
  ASSERT_TRUE(platform::WriteWholeFile("C:\\photo.vlp", spool.job()));

  int width = 0, height = 0;
  const std::vector<double> reference = BlockMeans(*image, &width, &height);
  for (const Garment& garment : layers->garments) {
    viewer::CVlpFile file("C:\\photo.vlp");
    std::uint32_t background = garment.colour;
    ASSERT_EQ(file.LoadFile(&error, 0, &background, 0, 0), 0) << error;
    ASSERT_GE(file.previewWidth(), kLeft + width);
    ASSERT_GE(file.previewHeight(), height);
    const double psnr = Psnr(file, reference, width, height);
    std::printf("preview PSNR %s %s %s: %.2f dB\n", imageName, layers->name, garment.name, psnr);
    RecordProperty(std::string("psnr_") + garment.name, std::to_string(psnr));
    EXPECT_GT(psnr, 20.0) << garment.name;
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<const char*, const Layers*>>& info) {
  return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param)->name;
}

INSTANTIATE_TEST_SUITE_P(SamplePhotographs, PreviewFidelityTest,
                         ::testing::Combine(::testing::Values("astronaut", "chelsea", "coffee"),
                                            ::testing::Values(&kLayers[0], &kLayers[1], &kLayers[2])),
                         CaseName);

}  // namespace
