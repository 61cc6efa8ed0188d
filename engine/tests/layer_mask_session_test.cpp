// Printing in mask mode: a session with white on prints only inside the
// layer file that an earlier job wrote with the layer-file entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_blocks.h"
#include "engine_codes/side_file_codes.h"
#include "k315imgprcs2.h"
#include "page_printer.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "side_file_jobs.h"
#include "spool_capture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kWidth = 48, kHeight = 40;
constexpr std::int32_t kKey[3] = {40, 120, 200};

class LayerMaskSessionTest : public platform::testing::PlatformTest {
 protected:
  LayerMaskSessionTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }
  ~LayerMaskSessionTest() override { platform::ClearModuleOverrides(); }

  // The layer file of `image` for the key colour, one band per row.
  std::string layerFile(const testing::RgbImage& image, const char* name) {
    const std::string path = (root() / name).string();
    std::int32_t error = 0;
    const intptr_t writer = OpenVLMakeLayerFileParam(path.c_str(), kKey, kWidth, &error);
    EXPECT_NE(writer, -1) << error;
    Bytes row((kWidth * 3 + 3) / 4 * 4, 0);
    BandInfo band{};
    band.biWidth = kWidth;
    band.biHeight = 1;
    for (std::int32_t y = 0; y < image.height; ++y) {
      std::copy_n(image.pixels.begin() + y * kWidth * 3, kWidth * 3, row.begin());
      EXPECT_EQ(VLMakeLayerFile(writer, row.data(), &band), 0);
    }
    EXPECT_EQ(CloseVLMakeLayerFileParam(writer), 0);
    return path;
  }

  testing::PagePrintResult print(const std::string& mask, Bytes* job) {
    ImgProcessSettings settings = testing::DefaultSettings();
    testing::SetWhite(settings, 2);
    mask.copy(settings.layerMaskPath, sizeof settings.layerMaskPath - 1);
    testing::SpoolCapture spool;
    const testing::PagePrintResult result = testing::PrintRgbPage(page_, testing::DefaultJob(), settings, 8, spool);
    *job = spool.job();
    return result;
  }

  // The key colour over the page, with white bands (sent as blank bands).
  testing::RgbImage page_ = [] {
    testing::RgbImage page = SolidPage(kWidth, kHeight, kKey[0], kKey[1], kKey[2]);
    std::fill(page.pixels.begin() + 8 * kWidth * 3, page.pixels.begin() + 16 * kWidth * 3, 255);
    return page;
  }();
};

TEST_F(LayerMaskSessionTest, PrintsOnlyInsideTheMask) {
  Bytes inside, outside;
  ASSERT_TRUE(print(layerFile(page_, "page.layer"), &inside).ok());
  EXPECT_GT(RasterRecordCount(inside), 0);
  ASSERT_TRUE(print(layerFile(SolidPage(kWidth, kHeight, 255, 255, 255), "none.layer"), &outside).ok());
  EXPECT_EQ(RasterRecordCount(outside), 0);
}

TEST_F(LayerMaskSessionTest, LayerFileShorterThanThePageFailsTheBand) {
  Bytes job;
  // Blank bands take their mask rows too: 20 rows run out inside the page.
  EXPECT_EQ(print(layerFile(SolidPage(kWidth, 20, kKey[0], kKey[1], kKey[2]), "short.layer"), &job).band,
            kLayerReaderPastEnd);
}

}  // namespace
}  // namespace engine
