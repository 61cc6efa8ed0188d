// Image files as pages: formats, depths, colour types, alpha, embedded
// profiles, placement and the bands made from them.
#include "image/image_page.h"
#include "image/page_profile.h"
#include "image/pixmap_rows.h"
#include "image/streamed_file_source.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/platform_fixture.h"

namespace pxprint {
namespace {

using vips::VImage;

class ImagePageTest : public platform::testing::PlatformTest {
 protected:
  ImagePageTest() {
    std::string error;
    // Opening any page starts the image library; a missing file does too.
    ImagePage::Open((root() / "none.png").string(), {}, {}, &error);
  }

  // An image of `bands` bands of `format`, every pixel `pixel`.
  static VImage Flat(int width, int height, VipsBandFormat format, const std::vector<double>& pixel) {
    return (VImage::black(width, height, VImage::option()->set("bands", static_cast<int>(pixel.size()))) + pixel)
        .cast(format);
  }

  std::string Save(const VImage& image, const std::string& name, vips::VOption* options = nullptr) {
    const std::string path = (root() / name).string();
    image.write_to_file(path.c_str(), options);
    return path;
  }

  // The page of `path` on a 1 x 1 inch platen at 100 dpi, the image fitted.
  std::unique_ptr<ImagePage> Fitted(const std::string& path) {
    std::string error;
    auto page = ImagePage::Open(path, {1.0, 1.0, 100, 100}, {{}, {}, true, 0.0, 0.0}, &error);
    EXPECT_TRUE(page) << error;
    return page;
  }

  // The page's pixel at (x, y), reading bands of 16 rows from the top.
  static std::vector<int> PixelAt(ImagePage& page, int x, int y) {
    Band band;
    while (page.NextBand(16, band)) {
      if (y < band.firstRow + band.rows) {
        const std::uint8_t* p =
            band.pixels.data() + BandRowBytes(page.width()) * static_cast<std::size_t>(y - band.firstRow) + 3 * x;
        return {p[0], p[1], p[2]};
      }
    }
    return {};
  }
};

void ExpectNear(const std::vector<int>& got, const std::vector<int>& want, int tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "band " << i;
}

TEST_F(ImagePageTest, FormatsDepthsAndColourTypes) {
  struct Case {
    const char* name;
    std::function<std::string()> write;
    std::vector<int> pixel;  // as printed
    int tolerance;
    std::int32_t bits;
  } cases[] = {
      {"8-bit RGB PNG", [&] { return Save(Flat(20, 20, VIPS_FORMAT_UCHAR, {200, 100, 50}), "rgb.png"); },
       {200, 100, 50}, 0, 8},
      // 16-bit samples: 0x8000 of 0xFFFF is half, 128 of 255.
      {"16-bit RGB PNG",
       [&] {
         VImage image = Flat(20, 20, VIPS_FORMAT_USHORT, {0x8000, 0xFFFF, 0}).copy(
             VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
         return Save(image, "rgb16.png", VImage::option()->set("bitdepth", 16));
       },
       {128, 255, 0}, 1, 16},
      {"8-bit grey PNG", [&] { return Save(Flat(20, 20, VIPS_FORMAT_UCHAR, {90}), "grey.png"); }, {90, 90, 90}, 0, 8},
      {"16-bit grey TIFF",
       [&] {
         VImage image = Flat(20, 20, VIPS_FORMAT_USHORT, {0x4000}).copy(
             VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
         return Save(image, "grey16.tif");
       },
       {64, 64, 64}, 1, 16},
      {"palette PNG",
       [&] {
         return Save(Flat(20, 20, VIPS_FORMAT_UCHAR, {30, 160, 220}), "palette.png",
                     VImage::option()->set("palette", true)->set("Q", 100)->set("dither", 0.0));
       },
       {30, 160, 220}, 0, 8},
      {"JPEG", [&] { return Save(Flat(24, 24, VIPS_FORMAT_UCHAR, {40, 120, 200}), "flat.jpg"); }, {40, 120, 200}, 4, 8},
      {"WebP lossless",
       [&] {
         return Save(Flat(20, 20, VIPS_FORMAT_UCHAR, {10, 20, 30}), "flat.webp",
                     VImage::option()->set("lossless", true));
       },
       {10, 20, 30}, 0, 8},
      // Alpha over white: fully transparent prints nothing (white), half
      // transparent black prints mid grey.
      {"transparent RGBA PNG", [&] { return Save(Flat(20, 20, VIPS_FORMAT_UCHAR, {0, 0, 0, 0}), "clear.png"); },
       {255, 255, 255}, 0, 8},
      {"half transparent RGBA PNG",
       [&] { return Save(Flat(20, 20, VIPS_FORMAT_UCHAR, {0, 0, 0, 128}), "half.png"); }, {127, 127, 127}, 1, 8},
      {"half transparent 16-bit grey and alpha PNG",
       [&] {
         VImage image = Flat(20, 20, VIPS_FORMAT_USHORT, {0, 0x8000}).copy(
             VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
         return Save(image, "half16.png", VImage::option()->set("bitdepth", 16));
       },
       {127, 127, 127}, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.write();
    auto page = Fitted(path);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->facts().bitsPerSample, c.bits);
    ExpectNear(PixelAt(*page, 50, 50), c.pixel, c.tolerance);
  }
}

TEST_F(ImagePageTest, PalettePngIsStoredAsAPalette) {
  const std::string path = Save(Flat(8, 8, VIPS_FORMAT_UCHAR, {30, 160, 220}), "palette.png",
                                VImage::option()->set("palette", true)->set("Q", 100)->set("dither", 0.0));
  std::ifstream file(path, std::ios::binary);
  char header[26] = {};
  file.read(header, sizeof header);
  EXPECT_EQ(header[25], 3) << "colour type 3: indexed";
}

// An RGB profile with the sRGB primaries and white but a linear tone curve.
std::vector<std::uint8_t> LinearRgbProfile() {
  cmsCIExyY white;
  cmsWhitePointFromTemp(&white, 6504);
  const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(linear);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

TEST_F(ImagePageTest, EmbeddedProfileIsConvertedToSrgb) {
  // Linear 128 of 255 is 0.502 of the light; sRGB encodes that as
  // 1.055 * 0.502^(1/2.4) - 0.055 = 0.735, 188 of 255.
  const std::vector<std::uint8_t> profile = LinearRgbProfile();
  VImage image = Flat(20, 20, VIPS_FORMAT_UCHAR, {128, 128, 128});
  image.set(VIPS_META_ICC_NAME, nullptr, const_cast<std::uint8_t*>(profile.data()), profile.size());
  for (const char* name : {"linear.png", "linear.tif", "linear.jpg"}) {
    SCOPED_TRACE(name);
    auto page = Fitted(Save(image, name));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->facts().profile, EmbeddedProfile::converted);
    ExpectNear(PixelAt(*page, 10, 10), {188, 188, 188}, 3);
  }
  // The same pixels without a profile are taken as sRGB already.
  auto untagged = Fitted(Save(Flat(20, 20, VIPS_FORMAT_UCHAR, {128, 128, 128}), "plain.png"));
  EXPECT_EQ(untagged->facts().profile, EmbeddedProfile::none);
  ExpectNear(PixelAt(*untagged, 10, 10), {128, 128, 128}, 0);
}

TEST_F(ImagePageTest, PlacedAtItsResolutionAndCutAtTheEdge) {
  // 100 x 50 pixels at 200 dpi: half an inch by a quarter. On a 2 x 1 inch
  // platen at 400 dpi it covers 200 x 100 dots, centred at (300, 150).
  VImage red = Flat(100, 50, VIPS_FORMAT_UCHAR, {255, 0, 0}).copy(
      VImage::option()->set("xres", 200 / 25.4)->set("yres", 200 / 25.4));
  const std::string path = Save(red, "red.png");
  std::string error;
  auto page = ImagePage::Open(path, {2.0, 1.0, 400, 400}, {}, &error);
  ASSERT_TRUE(page) << error;
  EXPECT_TRUE(page->facts().resolutionStated);
  EXPECT_NEAR(page->facts().dpiX, 200, 0.01);
  const Placement& at = page->placement();
  EXPECT_EQ(page->width(), 800);
  EXPECT_EQ(page->height(), 400);
  EXPECT_EQ(at.pixelWidth, 200);
  EXPECT_EQ(at.pixelHeight, 100);
  EXPECT_EQ(at.left, 300);
  EXPECT_EQ(at.top, 150);
  EXPECT_FALSE(at.cut);

  // Every band: padded rows, red exactly inside the placed rectangle (one
  // pixel of resampling ring allowed at its border), white elsewhere; bands
  // without red marked blank.
  Band band;
  std::int32_t expectedFirst = 0, blankBands = 0;
  while (page->NextBand(64, band)) {
    EXPECT_EQ(band.firstRow, expectedFirst);
    EXPECT_EQ(band.rows, std::min(64, 400 - expectedFirst));
    EXPECT_EQ(band.pixels.size(), BandRowBytes(800) * static_cast<std::size_t>(band.rows));
    bool anyRed = false;
    for (std::int32_t y = 0; y < band.rows; ++y) {
      const std::int32_t row = band.firstRow + y;
      for (std::int32_t x = 0; x < 800; x += 7) {
        const std::uint8_t* p = band.pixels.data() + BandRowBytes(800) * y + 3 * x;
        const bool inside = x > 300 && x < 499 && row > 150 && row < 249;
        const bool outside = x < 299 || x > 500 || row < 149 || row > 250;
        if (inside) {
          ASSERT_EQ(p[0], 255);
          ASSERT_LE(p[1], 1) << x << "," << row;
          anyRed = true;
        } else if (outside) {
          ASSERT_EQ(p[0] + p[1] + p[2], 765) << x << "," << row;
        }
      }
    }
    EXPECT_EQ(band.blank, band.firstRow + band.rows <= 150 || band.firstRow >= 250);
    EXPECT_EQ(anyRed, !band.blank);
    blankBands += band.blank;
    expectedFirst += band.rows;
  }
  EXPECT_EQ(expectedFirst, 400);
  EXPECT_EQ(blankBands, 5) << "the bands of rows 0..127 and 256..399 hold no red";
  EXPECT_TRUE(page->error().empty());

  // At an offset that leaves the platen on the right: cut, and the page
  // keeps the platen's size.
  auto cut = ImagePage::Open(path, {2.0, 1.0, 400, 400}, {{}, {}, false, 1.75, 0.0}, &error);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->placement().cut);
  EXPECT_EQ(cut->width(), 800);
  ExpectNear(PixelAt(*cut, 799, 10), {255, 0, 0}, 1);
}

// Every band of a page, one after the other.
std::vector<std::uint8_t> AllBands(ImagePage& page, std::int32_t rows) {
  std::vector<std::uint8_t> bytes;
  Band band;
  while (page.NextBand(rows, band)) bytes.insert(bytes.end(), band.pixels.begin(), band.pixels.end());
  return bytes;
}

TEST_F(ImagePageTest, PortablePixmapsAreReadInStripsWithTheSamePixels) {
  // A textured image, placed unscaled and cut at the platen's edge: the
  // pixmaps give the page the PNG of the same pixels gives.
  const VImage xy = VImage::xyz(230, 170);
  const VImage image = ((xy[0] * 7 + xy[1] * 13) % 256)
                           .bandjoin(xy[0])
                           .bandjoin((xy[0] * xy[1]) % 251)
                           .cast(VIPS_FORMAT_UCHAR)
                           .copy(VImage::option()
                                     ->set("interpretation", VIPS_INTERPRETATION_sRGB)
                                     ->set("xres", 1.0)
                                     ->set("yres", 1.0));  // no resolution: 72 dpi, as a pixmap
  const std::string png = Save(image, "texture.png");
  const PlatenArea platen{4.0, 3.0, 72, 72};
  const PlacementRequest at{{}, {}, false, 1.0, 0.5};  // 230 pixels from 72 reach past 4 in
  std::string error;
  auto reference = ImagePage::Open(png, platen, at, &error);
  ASSERT_TRUE(reference) << error;
  EXPECT_FALSE(LoaderMapsWholeFile(png));
  const std::vector<std::uint8_t> want = AllBands(*reference, 16);

  // The page of the image on a platen of its own size at its own origin,
  // where whole rows of the pixmap are whole rows of the band.
  const PlatenArea ownSize{230 / 72.0, 170 / 72.0, 72, 72};
  const PlacementRequest origin{{}, {}, false, 0.0, 0.0};
  auto whole = ImagePage::Open(png, ownSize, origin, &error);
  ASSERT_TRUE(whole) << error;
  const std::vector<std::uint8_t> wantWhole = AllBands(*whole, 16);
  // Scaled: through the image library.
  const PlacementRequest scaled{1.5, {}, false, 0.0, 0.0};
  auto resized = ImagePage::Open(png, platen, scaled, &error);
  ASSERT_TRUE(resized) << error;
  const std::vector<std::uint8_t> wantScaled = AllBands(*resized, 16);

  struct Case {
    const char* name;
    bool ascii;
    const PlatenArea& platen;
    const PlacementRequest& at;
    const std::vector<std::uint8_t>& want;
  } cases[] = {
      {"binary P6, cut at the platen's edge", false, platen, at, want},
      {"binary P6, the whole page", false, ownSize, origin, wantWhole},
      {"binary P6, scaled", false, platen, scaled, wantScaled},
      {"ASCII P3, cut at the platen's edge", true, platen, at, want},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ppm = Save(image, std::string("texture-") + (c.ascii ? "p3" : "p6") + ".ppm",
                                 VImage::option()->set("ascii", c.ascii));
    EXPECT_TRUE(LoaderMapsWholeFile(ppm));
    auto page = ImagePage::Open(ppm, c.platen, c.at, &error);
    ASSERT_TRUE(page) << error;
    EXPECT_EQ(page->facts().width, 230);
    EXPECT_EQ(AllBands(*page, 16), c.want);
    EXPECT_TRUE(page->error().empty()) << page->error();
  }

  // A pixmap cut short opens, and its rows fail while the page is rendered.
  for (const PlacementRequest& where : {at, scaled}) {
    const std::string cut = Save(image, "cut.ppm");
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    auto page = ImagePage::Open(cut, platen, where, &error);
    ASSERT_TRUE(page) << error;
    AllBands(*page, 16);
    EXPECT_FALSE(page->error().empty());
  }
}

// The page of a sample photograph computed by the image library on its own,
// the whole image at once: the embedded profile to sRGB, resampled to the
// placement's size, placed on white; rows padded as the driver's.
std::vector<std::uint8_t> WholePage(const std::string& path, const Placement& at) {
  VImage image = VImage::new_from_file(path.c_str());
  if (image.get_typeof(VIPS_META_ICC_NAME) != 0)
    image = image.icc_transform("srgb", VImage::option()->set("embedded", true)->set("depth", 8));
  if (at.pixelWidth != image.width() || at.pixelHeight != image.height())
    image = image.resize(static_cast<double>(at.pixelWidth) / image.width(),
                         VImage::option()
                             ->set("vscale", static_cast<double>(at.pixelHeight) / image.height())
                             ->set("kernel", VIPS_KERNEL_LANCZOS3));
  image = image.cast(VIPS_FORMAT_UCHAR)
              .embed(at.left, at.top, at.pageWidth, at.pageHeight,
                     VImage::option()
                         ->set("extend", VIPS_EXTEND_BACKGROUND)
                         ->set("background", std::vector<double>{255, 255, 255}));
  std::size_t size = 0;
  void* pixels = image.write_to_memory(&size);
  const std::size_t pixelBytes = static_cast<std::size_t>(at.pageWidth) * 3;
  std::vector<std::uint8_t> page;
  for (std::int32_t y = 0; y < at.pageHeight; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(pixels) + pixelBytes * static_cast<std::size_t>(y);
    page.insert(page.end(), row, row + pixelBytes);
    page.resize(page.size() + BandRowBytes(at.pageWidth) - pixelBytes, 0);
  }
  g_free(pixels);
  return page;
}

TEST_F(ImagePageTest, ThreadedBandsHoldTheWholePagesPixels) {
  // The sample photographs (two with an sRGB profile, one without), at
  // their own size with a margin, scaled up and cut at the edge, in bands
  // from one row to more than the page: every band's pixels are the page
  // the library computes whole, and each band is blank exactly when all its
  // pixels are white.
  struct Case {
    const char* image;
    PlatenArea platen;
    PlacementRequest at;
  } cases[] = {
      {"astronaut.png", {8.0, 8.0, 72, 72}, {}},
      {"coffee.png", {9.0, 7.0, 72, 72}, {{}, {}, false, 0.25, 0.5}},
      {"chelsea.png", {4.0, 3.0, 150, 150}, {7.0, {}, false, 0.5, 0.25}},
  };
  for (const Case& c : cases) {
    const std::string path = std::string(PX_SAMPLE_IMAGES) + c.image;
    for (const std::int32_t rows : {1, 7, 64, 2000}) {
      SCOPED_TRACE(std::string(c.image) + ", bands of " + std::to_string(rows));
      std::string error;
      auto page = ImagePage::Open(path, c.platen, c.at, &error);
      ASSERT_TRUE(page) << error;
      const std::vector<std::uint8_t> want = WholePage(path, page->placement());
      const std::size_t rowBytes = BandRowBytes(page->width());
      Band band;
      std::int32_t next = 0;
      while (page->NextBand(rows, band)) {
        ASSERT_EQ(band.firstRow, next);
        ASSERT_EQ(band.rows, std::min(rows, page->height() - next));
        const auto from = want.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(next));
        ASSERT_TRUE(std::equal(band.pixels.begin(), band.pixels.end(), from)) << "rows from " << next;
        bool white = true;
        for (std::int32_t y = 0; y < band.rows; ++y)
          for (std::size_t x = 0; x < static_cast<std::size_t>(page->width()) * 3; ++x)
            white = white && band.pixels[rowBytes * static_cast<std::size_t>(y) + x] == 255;
        EXPECT_EQ(band.blank, white) << "rows from " << next;
        next += band.rows;
      }
      EXPECT_EQ(next, page->height());
      EXPECT_TRUE(page->error().empty()) << page->error();
    }
  }
}

TEST_F(ImagePageTest, ThreadedBandsStopEarlyAndReportACutFile) {
  const VImage xy = VImage::xyz(300, 400);
  const VImage image = ((xy[0] * 7 + xy[1] * 13) % 256).bandjoin(xy[1] % 256).bandjoin(xy[0] % 251).cast(
      VIPS_FORMAT_UCHAR);
  const std::string png = Save(image, "texture.png");
  // A page left after two of its bands: its threads stop with it.
  {
    auto page = Fitted(png);
    ASSERT_TRUE(page);
    Band band;
    EXPECT_TRUE(page->NextBand(8, band));
    EXPECT_TRUE(page->NextBand(8, band));
  }
  // A file cut short: the bands end with the library's word for it.
  const std::string cut = Save(image, "cut.png");
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
  auto page = Fitted(cut);
  ASSERT_TRUE(page);
  Band band;
  std::int32_t rows = 0;
  while (page->NextBand(16, band)) rows += band.rows;
  EXPECT_LT(rows, 100);
  EXPECT_NE(page->error().find("cannot be read to its end"), std::string::npos) << page->error();
  // Another band height than the first is refused.
  auto other = Fitted(png);
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->NextBand(8, band));
  EXPECT_FALSE(other->NextBand(16, band));
  EXPECT_NE(other->error().find("bands of 16 rows"), std::string::npos) << other->error();
}

TEST_F(ImagePageTest, AnImageInThePagesOwnProfileIsNotConverted) {
  // The conversion from the page's sRGB profile to itself changes none of
  // the 2^24 colours of 8-bit RGB (r and g run along x and y, b counts the
  // 256 x 256 squares): leaving it out keeps every pixel.
  const std::span<const std::uint8_t> own = PageProfile();
  ASSERT_FALSE(own.empty());
  const auto tagged = [&](VImage image) {
    image = image.copy();
    image.set(VIPS_META_ICC_NAME, nullptr, const_cast<std::uint8_t*>(own.data()), own.size());
    return image;
  };
  const VImage xy = VImage::xyz(4096, 4096);
  const VImage colours = tagged((xy[0] % 256)
                                    .bandjoin(xy[1] % 256)
                                    .bandjoin(xy[0] / 256 + (xy[1] / 256) * 16)
                                    .cast(VIPS_FORMAT_UCHAR)
                                    .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
                                    .copy_memory());
  const VImage converted = colours.icc_transform("srgb", VImage::option()->set("embedded", true)->set("depth", 8));
  EXPECT_EQ(converted.cast(VIPS_FORMAT_INT).subtract(colours).abs().max(), 0.0);

  // Files in that profile print the page the library computes with the
  // conversion; with 16-bit samples, and with another profile named sRGB
  // (the sample photograph's), the conversion is made.
  const VImage texture = xy.extract_area(0, 0, 300, 200);
  const VImage rgb = ((texture[0] * 7 + texture[1] * 13) % 256)
                         .bandjoin(texture[0] % 256)
                         .bandjoin((texture[0] * texture[1]) % 251)
                         .cast(VIPS_FORMAT_UCHAR)
                         .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  struct Case {
    std::string path;
    EmbeddedProfile profile;
  } cases[] = {
      {Save(tagged(rgb), "own.png"), EmbeddedProfile::thePagesOwn},
      {Save(tagged(rgb), "own.jpg"), EmbeddedProfile::thePagesOwn},
      {Save(tagged(rgb.bandjoin(texture[1] % 256 + 0).cast(VIPS_FORMAT_UCHAR)), "own-alpha.png"),
       EmbeddedProfile::thePagesOwn},
      {Save(tagged((rgb.cast(VIPS_FORMAT_USHORT) * 257)
                       .cast(VIPS_FORMAT_USHORT)
                       .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16))),
            "own16.png", VImage::option()->set("bitdepth", 16)),
       EmbeddedProfile::converted},
      {std::string(PX_SAMPLE_IMAGES) + "astronaut.png", EmbeddedProfile::converted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    auto page = ImagePage::Open(c.path, {5.0, 5.0, 72, 72}, {{}, {}, false, 0.5, 0.25}, &error);
    ASSERT_TRUE(page) << error;
    EXPECT_EQ(page->facts().profile, c.profile);
    if (page->facts().alpha) continue;  // the whole page below composites no alpha
    EXPECT_EQ(AllBands(*page, 64), WholePage(c.path, page->placement()));
  }
}

TEST(PixmapHeaderTest, OnlyBinaryEightBitPixmapsWithSaneSizes) {
  const auto parse = [](const std::string& text) {
    return ParsePixmapHeader(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  };
  struct Case {
    const char* text;
    std::int32_t width, height;  // 0: refused
    std::size_t dataOffset;
  } cases[] = {
      {"P6\n3 2\n255\nrgb", 3, 2, 11},
      {"P6 3 2 255 rgb", 3, 2, 11},
      {"P6\n# made by a RIP\n8400 9600\n# 8-bit\n255\n", 8400, 9600, 41},
      {"P6\n3 2\n255", 0, 0, 0},           // no blank after the maximum
      {"P6\n3 2\n65535\n", 0, 0, 0},      // 16-bit samples
      {"P6\n3 2\n1\n", 0, 0, 0},
      {"P3\n3 2\n255\n", 0, 0, 0},        // ASCII samples
      {"P60 3 2 255\n", 0, 0, 0},
      {"P6\n0 2\n255\n", 0, 0, 0},
      {"P6\n1000001 2\n255\n", 0, 0, 0},  // more than a million pixels wide
      {"P6\n99999999999999999999 2\n255\n", 0, 0, 0},
      {"P6\n3", 0, 0, 0},
      {"P6\n3 x\n255\n", 0, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto header = parse(c.text);
    ASSERT_EQ(header.has_value(), c.width > 0);
    if (!header) continue;
    EXPECT_EQ(header->width, c.width);
    EXPECT_EQ(header->height, c.height);
    EXPECT_EQ(header->dataOffset, c.dataOffset);
  }
  // A header whose comments run past the longest header read is refused.
  EXPECT_FALSE(parse("P6\n#" + std::string(kMaxPixmapHeaderBytes, 'x') + "\n3 2\n255\n"));
}

TEST_F(ImagePageTest, UnstatedResolutionIsTakenAs72Dpi) {
  // 72 pixels with no resolution of their own: one inch.
  const std::string path = Save(Flat(72, 36, VIPS_FORMAT_UCHAR, {0, 0, 0}).copy(
                                    VImage::option()->set("xres", 1.0)->set("yres", 1.0)),
                                "unstated.png");
  std::string error;
  auto page = ImagePage::Open(path, {4.0, 4.0, 300, 300}, {}, &error);
  ASSERT_TRUE(page) << error;
  EXPECT_FALSE(page->facts().resolutionStated);
  EXPECT_DOUBLE_EQ(page->placement().widthInches, 1.0);
  EXPECT_EQ(page->placement().pixelWidth, 300);
  EXPECT_EQ(page->placement().pixelHeight, 150);
}

TEST_F(ImagePageTest, FilesThatAreNoImages) {
  std::string error;
  EXPECT_FALSE(ImagePage::Open((root() / "missing.png").string(), {1, 1, 100, 100}, {}, &error));
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
  std::ofstream(root() / "text.png") << "not an image at all";
  EXPECT_FALSE(ImagePage::Open((root() / "text.png").string(), {1, 1, 100, 100}, {}, &error));

  // A PNG cut short: its header opens, its rows fail while the page is
  // rendered, and the band source says so.
  const std::string path = Save(VImage::gaussnoise(300, 300).cast(VIPS_FORMAT_UCHAR), "noise.png",
                                VImage::option()->set("compression", 0));
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  auto page = ImagePage::Open(path, {3.0, 3.0, 100, 100}, {}, &error);
  if (!page) {
    SUCCEED() << "refused at once: " << error;
    return;
  }
  Band band;
  while (page->NextBand(32, band)) {
  }
  EXPECT_FALSE(page->error().empty());
}

}  // namespace
}  // namespace pxprint
