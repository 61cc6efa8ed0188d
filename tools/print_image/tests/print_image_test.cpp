// End to end: the sample photographs printed through the engine's entries in
// every layer configuration load in the checker, and the densities it
// collects from the raster rows add up to the job's dot totals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "default_blocks.h"
#include "page_printer.h"
#include "platform/files.h"
#include "platform/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "rgb_image.h"
#include "spool_capture.h"
#include "viewer/vlp_file.h"

namespace {

using engine::testing::PrintRgbPage;
using engine::testing::RgbImage;
using engine::testing::SpoolCapture;

struct Configuration {
  const char* name;
  void (*apply)(ImgProcessJob&, ImgProcessSettings&);
};

using engine::testing::SetWhite;

const Configuration kConfigurations[] = {
    {"colour_only", [](ImgProcessJob&, ImgProcessSettings&) {}},
    {"colour_only_raw_rows", [](ImgProcessJob& j, ImgProcessSettings&) { j.compression = 0; }},
    {"colour_only_300dpi", [](ImgProcessJob&, ImgProcessSettings& s) { s.xResolutionIndex = s.yResolutionIndex = 2; }},
    {"colour_only_450dpi_full_rows",
     [](ImgProcessJob& j, ImgProcessSettings& s) {
       s.xResolutionIndex = s.yResolutionIndex = 1;
       j.headMoveMode = 0;
     }},
    {"colour_only_multi_pass", [](ImgProcessJob& j, ImgProcessSettings&) { j.multiPass = 1; }},
    {"white", [](ImgProcessJob&, ImgProcessSettings& s) { SetWhite(s, 2); }},
    {"white_without_black", [](ImgProcessJob&, ImgProcessSettings& s) { SetWhite(s, 1); }},
    {"white_with_highlight",
     [](ImgProcessJob&, ImgProcessSettings& s) {
       SetWhite(s, 2);
       s.white.highlightLevel = 300;
     }},
    {"white_multi_level",
     [](ImgProcessJob&, ImgProcessSettings& s) {
       SetWhite(s, 2);
       s.white.whiteMultiLevel = 1;
     }},
    {"white_only",
     [](ImgProcessJob&, ImgProcessSettings& s) {
       SetWhite(s, 3);
       s.white.chokeWidthX = s.white.chokeWidthY = 0;
     }},
    {"white_multi_pass_bidi",
     [](ImgProcessJob& j, ImgProcessSettings& s) {
       SetWhite(s, 2);
       j.multiPass = 1;
       j.bidiShift = 3;
     }},
};

struct Case {
  const char* image;
  const Configuration* configuration;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.image) + "_" + info.param.configuration->name;
}

class PrintImageTest : public platform::testing::PlatformTest, public ::testing::WithParamInterface<Case> {
 protected:
  PrintImageTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }
};

TEST_P(PrintImageTest, LoadsInTheCheckerWithMatchingTotals) {
  const Case c = GetParam();
  std::string error;
  const auto image = engine::testing::ReadRgbImage(std::string(PX_SAMPLE_IMAGES) + c.image + ".png", &error);
  ASSERT_TRUE(image) << error;

  ImgProcessJob job = engine::testing::DefaultJob();
  std::strcpy(job.documentName, c.image);
  ImgProcessSettings settings = engine::testing::DefaultSettings();
  c.configuration->apply(job, settings);

  SpoolCapture spool;
  spool.setKeepCallData(false);
  const auto result = PrintRgbPage(*image, job, settings, 48, spool);
  ASSERT_TRUE(result.ok()) << result.open << " " << result.band << " " << result.endPage << " " << result.close;
  const std::string path = "C:\\job.vlp";
  ASSERT_TRUE(platform::WriteWholeFile(path, spool.job()));

  // Load once per white layer or bit-plane the checker can show.
  const bool white = settings.white.whiteOn != 0;
  const bool multiLevel = white && settings.white.whiteMultiLevel && !settings.white.highlightLevel;
  const bool highlight = white && settings.white.highlightLevel != 0;
  std::uint64_t whiteSum = 0, colorSum = 0;
  std::uint32_t colorTotal = 0, whiteTotal = 0;
  const int views = multiLevel ? 4 : highlight ? 2 : 1;
  for (int view = 0; view < views; ++view) {
    viewer::CVlpFile file(path);
    file.SetShowHighlight(highlight && view == 1);
    std::uint32_t background = 0;
    std::string text;
    ASSERT_EQ(file.LoadFile(&text, multiLevel ? view : 0, &background, 1, 0), 0) << text;
    colorTotal = file.fields().colorDotTotal;
    whiteTotal = file.fields().whiteDotTotal;
    colorSum = viewer::DensitySum(file, viewer::kPlaneC) + viewer::DensitySum(file, viewer::kPlaneM) + viewer::DensitySum(file, viewer::kPlaneY) +
               viewer::DensitySum(file, viewer::kPlaneK);
    whiteSum += viewer::DensitySum(file, viewer::kPlaneWhite);
  }
  EXPECT_GT(colorTotal + whiteTotal, 0u);
  EXPECT_EQ(colorSum, colorTotal);
  // The white record carries four values: the bit-plane totals with
  // multi-level white, else the layer's total four times (white plus
  // highlight with a highlight layer).
  EXPECT_EQ(multiLevel ? whiteSum : 4 * whiteSum, whiteTotal);
  if (!white) {
    EXPECT_EQ(whiteTotal, 0u);
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const char* image : {"astronaut", "chelsea", "coffee"})
    for (const Configuration& configuration : kConfigurations) cases.push_back({image, &configuration});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(SampleImages, PrintImageTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
