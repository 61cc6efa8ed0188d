// The preview as a PNG file: the drawn pixels top row first, written whole
// or not at all.
#include "preview_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include "platform/files/files.h"
#include "vlp_test_support.h"

namespace vlp_check {
namespace {

using viewer::testing::Bytes;
using viewer::testing::VlpBuilder;

constexpr int kWidth = 84, kHeight = 76;

class PreviewPngTest : public viewer::testing::VlpTest {
 protected:
  // A colour-only job on a 608 x 608 dot platen (a preview of 84 x 76
  // pixels: 608 dots rounded up to 32, in bytes, and 8 more) with one dot
  // row in its first preview row.
  static Bytes Job() {
    VlpBuilder b;
    b.EngineLikeHeader('E').Platen(608, 608).ColorStart().Compress(0).LineFeed(378);
    b.Row(16, Bytes{0xFF, 0xFF, 0x00, 0xFF}, false);
    return b.End().bytes();
  }
};

TEST_F(PreviewPngTest, PixelsTopRowFirst) {
  viewer::CVlpFile file(viewer::testing::WriteJobFile(Job()));
  std::string error;
  std::uint32_t background = 0;
  ASSERT_EQ(file.LoadFile(&error, 0, &background, 0, 0), 0) << error;
  ASSERT_EQ(file.previewWidth(), kWidth);
  ASSERT_EQ(file.previewHeight(), kHeight);
  const auto png = EncodePreviewPng(file, &error);
  ASSERT_TRUE(png) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png->data(), png->size())) << image.message;
  image.format = PNG_FORMAT_RGB;
  ASSERT_EQ(image.width, static_cast<png_uint_32>(kWidth));
  ASSERT_EQ(image.height, static_cast<png_uint_32>(kHeight));
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;

  // Row y of the PNG is preview row height - 1 - y of the bottom-up pixels,
  // with red and blue in place.
  const auto bits = file.dibBits();
  const std::size_t w = kWidth, h = kHeight;
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x)
      for (std::size_t c = 0; c < 3; ++c)
        ASSERT_EQ(rgb[(y * w + x) * 3 + c], bits[((h - 1 - y) * w + x) * 3 + (2 - c)]) << x << "," << y;
  // The dots are in the top row, drawn on white.
  EXPECT_LT(rgb[0] + rgb[1] + rgb[2], 3 * 255);
  EXPECT_EQ(rgb[(h - 1) * w * 3] + rgb[(h - 1) * w * 3 + 1] + rgb[(h - 1) * w * 3 + 2], 3 * 255);
}

TEST_F(PreviewPngTest, NothingToDrawLeavesTheFileAsItWas) {
  VlpBuilder b;
  viewer::CVlpFile file(viewer::testing::WriteJobFile(b.EngineLikeHeader('H').End().bytes()));
  std::string error;
  std::uint32_t background = 0;
  ASSERT_EQ(file.LoadFile(&error, 0, &background, 0, 0), 0) << error;
  const std::uint8_t before[] = {'o', 'l', 'd'};
  ASSERT_TRUE(platform::WriteWholeFile("C:\\preview.png", before));
  EXPECT_FALSE(WritePreviewPng(file, "C:\\preview.png", &error));
  EXPECT_EQ(error, "the job has nothing to draw (no layer start)");
  EXPECT_EQ(platform::ReadWholeFile("C:\\preview.png"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

TEST_F(PreviewPngTest, WrittenFileHoldsTheImage) {
  viewer::CVlpFile file(viewer::testing::WriteJobFile(Job()));
  std::string error;
  std::uint32_t background = 0;
  ASSERT_EQ(file.LoadFile(&error, 0, &background, 0, 0), 0) << error;
  ASSERT_TRUE(WritePreviewPng(file, "C:\\preview.png", &error)) << error;
  EXPECT_EQ(platform::ReadWholeFile("C:\\preview.png"), EncodePreviewPng(file, &error));
  EXPECT_FALSE(WritePreviewPng(file, "C:\\no such folder\\preview.png", &error));
  EXPECT_EQ(error, "cannot write C:\\no such folder\\preview.png: No such file or directory");
}

}  // namespace
}  // namespace vlp_check
