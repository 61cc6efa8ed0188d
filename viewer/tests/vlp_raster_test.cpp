// Raster rows: decoding, placement in the density buffers, pass
// bookkeeping, layers, and the bounds that keep odd files safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "viewer/vlp_file.h"
#include "vlp_test_support.h"

namespace viewer::testing {
namespace {

constexpr int kWidth = 1060;   // 14 inch platen at 600 dpi
constexpr int kHeight = 1200;  // 16 inch platen at 600 dpi
constexpr std::uint16_t kTop = 378;  // first image row at 600 dpi

// Density of one pixel, preview row counted from the top.
int White(const CVlpFile& f, int row, int column) {
  return f.whiteDensity()[static_cast<std::size_t>((f.previewHeight() - 1 - row) * f.previewWidth() + column)];
}
int Cmyk(const CVlpFile& f, int row, int column, int plane) {
  return f.cmykDensity()[static_cast<std::size_t>(((f.previewHeight() - 1 - row) * f.previewWidth() + column) * 4 +
                                                  plane)];
}

VlpBuilder Header() { return std::move(VlpBuilder().EngineLikeHeader('H')); }

class RasterTest : public VlpTest {};

TEST_F(RasterTest, RowsLandOnTheirPreviewPixels) {
  VlpBuilder b = Header();
  b.WhiteStart().Compress(0).LineFeed(kTop).Row(60, Bytes{0xFF, 0x0F, 0x01}, false);
  b.Compress(5).Record(60, {0x80, 0xFF});  // 129 x 0xFF, four dot rows lower: same preview row
  b.ColorStart().Compress(0).LineFeed(kTop + 4);
  // Two nozzle rows, four dot rows apart: preview rows 0 and 1.
  for (int n = 0; n < 2; ++n) {
    b.Row(14, Bytes{0x80}, false).Row(15, Bytes{0, 0x03}, false).Row(16, Bytes{0, 0, 0xFF}, false);
    b.Row(17, Bytes{0, 0, 0, 0x01}, false);
  }
  CVlpFile file("job.vlp");
  const ParseResult r = ParseBytes(file, b.End().bytes());
  ASSERT_EQ(r.code, 0) << r.text;
  ASSERT_EQ(file.previewWidth(), kWidth);
  ASSERT_EQ(file.previewHeight(), kHeight);
  EXPECT_EQ(White(file, 0, 0), 16);
  EXPECT_EQ(White(file, 0, 1), 12);
  EXPECT_EQ(White(file, 0, 2), 9);
  EXPECT_EQ(White(file, 0, 128), 8);
  EXPECT_EQ(White(file, 0, 129), 0);
  EXPECT_EQ(DensitySum(file, kPlaneWhite), 8u + 4 + 1 + 129 * 8);
  for (int row : {0, 1}) {
    EXPECT_EQ(Cmyk(file, row, 0, kPlaneK), 1);
    EXPECT_EQ(Cmyk(file, row, 1, kPlaneY), 2);
    EXPECT_EQ(Cmyk(file, row, 2, kPlaneC), 8);
    EXPECT_EQ(Cmyk(file, row, 3, kPlaneM), 1);
  }
  EXPECT_EQ(DensitySum(file, kPlaneC), 16u);
}

TEST_F(RasterTest, ColourShiftMovesOnlyTheColourLayer) {
  VlpBuilder b = Header();
  b.Record(67, {0, 64, 0, 0});
  b.WhiteStart().Compress(0).LineFeed(kTop + 64).Row(60, Bytes{0xFF}, false);
  b.ColorStart().Compress(0).LineFeed(kTop + 64).Row(14, Bytes{0xFF}, false);
  CVlpFile file("job.vlp");
  ASSERT_EQ(ParseBytes(file, b.End().bytes()).code, 0);
  EXPECT_EQ(White(file, 8, 0), 8);
  EXPECT_EQ(Cmyk(file, 0, 0, kPlaneK), 8);
}

TEST_F(RasterTest, CRScanPairsPlaceRowsAtTheirLeftOffset) {
  for (std::uint8_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    VlpBuilder b = Header();
    b.HeadMoveMode(mode).WhiteStart().Compress(0);
    b.CRScan(0, 10).LineFeed(kTop).Row(60, Bytes{0xFF}, false);
    // The next pair is queued ahead of the feed that follows printed rows.
    b.CRScan(0, 20).LineFeed(8).Row(60, Bytes{0x0F}, false);
    CVlpFile file("job.vlp");
    ASSERT_EQ(ParseBytes(file, b.End().bytes()).code, 0);
    EXPECT_EQ(White(file, 0, mode ? 10 : 0), 8);
    EXPECT_EQ(White(file, 1, mode ? 20 : 0), 4);
    EXPECT_EQ(DensitySum(file, kPlaneWhite), 12u);
  }
}

TEST_F(RasterTest, MultiLevelWhiteShowsTheSelectedBitPlaneOnly) {
  VlpBuilder b = Header();
  b.WhiteStart(true).Compress(0).LineFeed(kTop);
  b.Row(14, Bytes{0x01}, false).Row(15, Bytes{0x03}, false).Row(16, Bytes{0x07}, false).Row(17, Bytes{0x0F}, false);
  b.ColorStart().Compress(0).LineFeed(kTop).Row(14, Bytes{0xFF}, false).ZeroRaster();
  const std::string path = WriteJobFile(b.End().bytes());
  const struct {
    int plane;
    int white;
  } kPlanes[] = {{kPlaneC, 3}, {kPlaneM, 4}, {kPlaneY, 2}, {kPlaneK, 1}, {7, 0}};
  for (const auto& p : kPlanes) {
    SCOPED_TRACE(p.plane);
    CVlpFile file(path);
    std::string text;
    std::uint32_t background = 0;
    ASSERT_EQ(file.LoadFile(&text, p.plane, &background, 0, 0), 0) << text;
    EXPECT_EQ(White(file, 0, 0), p.white);
    EXPECT_EQ(DensitySum(file, kPlaneWhite), static_cast<std::uint64_t>(p.white));
    EXPECT_EQ(DensitySum(file, kPlaneK), 8u);  // only the colour layer's row
    EXPECT_EQ(DensitySum(file, kPlaneC) + DensitySum(file, kPlaneM) + DensitySum(file, kPlaneY), 0u);
  }
}

// The engine asked for multi-level white with a highlight level writes a
// white start that says multi-level and single-level white rows, then the
// highlight layer; both layers must load.
TEST_F(RasterTest, HighlightLayerReplacesTheFirstWhiteLayerOnRequest) {
  VlpBuilder b = Header();
  b.WhiteStart(true).Compress(5).LineFeed(kTop).Row(60, Bytes{0x01}, true).ZeroRaster().Row(60, Bytes{0x03}, true);
  b.HighlightStart().Compress(5).LineFeed(kTop).Row(60, Bytes{0xFF}, true).WhiteEnd();
  b.ColorStart().Compress(5).LineFeed(kTop);
  b.Row(14, Bytes{0x11}, true).Row(15, Bytes{0x11}, true).Row(16, Bytes{0x11}, true).Row(17, Bytes{0x11}, true);
  b.ColorEnd().DotCounts(61, 11, 11, 11, 11).DotCounts(19, 2, 2, 2, 2).End(7);
  for (int show : {0, 1}) {
    SCOPED_TRACE(show);
    CVlpFile file("job.vlp");
    file.SetShowHighlight(show);
    const ParseResult r = ParseBytes(file, b.bytes());
    ASSERT_EQ(r.code, 0) << r.text;
    EXPECT_EQ(DensitySum(file, kPlaneWhite), show ? 8u : 3u);
    for (int plane : {kPlaneC, kPlaneM, kPlaneY, kPlaneK}) EXPECT_EQ(DensitySum(file, plane), 2u);
    EXPECT_EQ(file.fields().whiteDotTotal, 44u);
    EXPECT_EQ(file.fields().colorDotTotal, 8u);
  }
}

TEST_F(RasterTest, RowDotsCountEveryRowReadWhereverItLands) {
  VlpBuilder b = Header();
  b.WhiteStart(true).Compress(0).LineFeed(kTop);
  b.Row(14, Bytes{0x01}, false).Row(15, Bytes{0x03}, false).Row(16, Bytes{0x07}, false).Row(17, Bytes{0x0F}, false);
  b.HighlightStart().Compress(0).LineFeed(kTop).Row(60, Bytes{0xFF, 0x80}, false).WhiteEnd();
  b.ColorStart().Compress(5).LineFeed(kTop).Row(14, Bytes{0x11}, true).Row(15, Bytes{0x11, 0x11}, true);
  b.Row(16, Bytes{0x01}, true).Row(17, Bytes{0}, true);
  // Far below the platen: outside the preview, but the file carries it.
  b.LineFeed(60000).Row(14, Bytes{0xFF}, true).Row(15, Bytes{}, true).Row(16, Bytes{}, true).Row(17, Bytes{0x03}, true);
  const std::string path = WriteJobFile(b.End().bytes());
  for (int show : {0, 1}) {
    SCOPED_TRACE(show);
    CVlpFile file(path);
    file.SetShowHighlight(show);
    std::string text;
    std::uint32_t background = 0;
    ASSERT_EQ(file.LoadFile(&text, 0, &background, 0, 0), 0) << text;
    const VlpRowDots& dots = file.rowDots();
    EXPECT_EQ(dots.color[kPlaneK], 2u + 8u);
    EXPECT_EQ(dots.color[kPlaneY], 4u);
    EXPECT_EQ(dots.color[kPlaneC], 1u);
    EXPECT_EQ(dots.color[kPlaneM], 2u);
    // The white layer's bit-planes when it is read, the highlight's rows
    // when that is.
    const std::uint64_t planes[5] = {3, 4, 2, 1, 0}, highlight[5] = {0, 0, 0, 0, 9};
    for (int plane = 0; plane < 5; ++plane) EXPECT_EQ(dots.white[plane], (show ? highlight : planes)[plane]) << plane;
    EXPECT_EQ(dots.highlightStarts, 1);
  }
}

TEST_F(RasterTest, EveryParseStartsWithoutSkippingALayer) {
  // The first job ends inside the white layer that it passes over to show
  // the highlight; the next job on the same object is read from its start.
  CVlpFile file("job.vlp");
  file.SetShowHighlight(1);
  ASSERT_EQ(ParseBytes(file, Header().WhiteStart().bytes()).code, kVlpNoJobEnd);
  const ParseResult r = ParseBytes(file, VlpBuilder().Start().Resolution(5, 1).End().bytes());
  EXPECT_EQ(r.code, kVlpUndefinedResolutionX);
  EXPECT_EQ(r.text, "undefine resolution x command");
}

TEST_F(RasterTest, AnotherJobOnTheSameObjectStartsFromEmptyBuffers) {
  // A job that fills half the page, then jobs on the same object: a page of the
  // same size (memory kept, cleared), a smaller one and a larger one.
  VlpBuilder full = Header();
  full.WhiteStart().Compress(0).LineFeed(kTop);
  for (int n = 0; n < kHeight; ++n) full.Row(60, Bytes(kWidth, 0xFF), false);
  full.ColorStart().Compress(0).LineFeed(kTop);
  for (int n = 0; n < kHeight / 2; ++n)
    for (std::uint8_t code : {14, 15, 16, 17}) full.Row(code, Bytes(kWidth, 0x0F), false);
  full.End();
  const auto oneRow = [](std::uint16_t width, std::uint16_t height) {
    VlpBuilder b;
    b.Start('H').Platen(width, height).WhiteStart().Compress(0).LineFeed(kTop).Row(60, Bytes{0x01}, false);
    b.ColorStart().Compress(0).LineFeed(kTop).Row(16, Bytes{0, 0x03}, false).End();  // cyan
    return b.bytes();
  };
  CVlpFile file("job.vlp");
  ASSERT_EQ(ParseBytes(file, full.bytes()).code, 0);
  ASSERT_GT(DensitySum(file, kPlaneWhite), 0u);
  ASSERT_GT(DensitySum(file, kPlaneK), 0u);
  for (const auto& [width, height] : {std::pair{8400, 9600}, std::pair{4800, 4800}, std::pair{9600, 12000}}) {
    const Bytes job = oneRow(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
    const ParseResult r = ParseBytes(file, job);
    ASSERT_EQ(r.code, 0) << r.text;
    EXPECT_EQ(file.previewHeight(), height / 8) << width;
    EXPECT_EQ(DensitySum(file, kPlaneWhite), 1u) << width;
    EXPECT_EQ(DensitySum(file, kPlaneC), 2u) << width;
    for (int plane : {kPlaneM, kPlaneY, kPlaneK}) EXPECT_EQ(DensitySum(file, plane), 0u) << width;
    CVlpFile fresh("job.vlp");
    ASSERT_EQ(ParseBytes(fresh, job).code, 0);
    EXPECT_TRUE(std::ranges::equal(file.whiteDensity(), fresh.whiteDensity())) << width;
    EXPECT_TRUE(std::ranges::equal(file.cmykDensity(), fresh.cmykDensity())) << width;
    EXPECT_TRUE(std::ranges::equal(file.dibBits(), fresh.dibBits())) << width;
  }
}

TEST_F(RasterTest, OneGeometryPerJobWhateverFollowsTheFirstLayerStart) {
  // The colour layer starts first with the default 14 x 16 inch platen; a
  // wider platen before the white start changes the texts, not the buffers.
  VlpBuilder b;
  b.Start('H').ColorStart().Platen(16000, 19200).WhiteStart().Compress(0).LineFeed(kTop);
  b.Row(60, Bytes(kWidth, 0x01), false);
  CVlpFile file("job.vlp");
  ASSERT_EQ(ParseBytes(file, b.bytes()).code, kVlpNoJobEnd);
  EXPECT_EQ(file.fields().platenWidthInch, 26.0f);
  EXPECT_EQ(file.previewWidth(), kWidth);
  EXPECT_EQ(file.whiteDensity().size(), file.cmykDensity().size() / 4);
  EXPECT_EQ(DensitySum(file, kPlaneWhite), static_cast<std::uint64_t>(kWidth));
  b.Row(60, Bytes(kWidth + 1, 0x01), false);
  CVlpFile wider("job.vlp");
  EXPECT_EQ(ParseBytes(wider, b.bytes()).code, kVlpRawOverflow);
}

TEST_F(RasterTest, PlatenOfFractionalInchesTakesTheEnginesRowWidth) {
  // 14.5 inches at 600 dpi: the engine's rows are (8700 + 64) dots rounded
  // up to 32, 1096 bytes.
  VlpBuilder b;
  b.Start('H').Resolution(2, 2).Platen(8700, 9660).WhiteStart().Compress(0).LineFeed(kTop);
  b.Row(60, Bytes(1096, 0x01), false).End();
  CVlpFile file("job.vlp");
  const ParseResult r = ParseBytes(file, b.bytes());
  ASSERT_EQ(r.code, 0) << r.text;
  EXPECT_EQ(file.fields().platenWidthInch, 14.0f);
  EXPECT_EQ(file.previewWidth(), 1096);
  EXPECT_EQ(DensitySum(file, kPlaneWhite), 1096u);
}

TEST_F(RasterTest, RowsOutsideThePreviewAddNothing) {
  VlpBuilder b = Header();
  b.WhiteStart().Compress(0);
  b.LineFeed(kTop - 8).Row(60, Bytes{0xFF}, false);                 // above the image
  b.LineFeed(8 + kHeight * 8).Row(60, Bytes{0xFF}, false);          // below the platen
  for (int i = 0; i < 40000; ++i) b.LineFeed(0xFFFF);               // beyond 32-bit dot rows
  b.Row(60, Bytes{0xFF}, false).ZeroRaster().Row(60, Bytes{0xFF}, false).End();
  CVlpFile file("job.vlp");
  const ParseResult r = ParseBytes(file, b.bytes());
  ASSERT_EQ(r.code, 0) << r.text;
  EXPECT_EQ(DensitySum(file, kPlaneWhite), 0u);
}

TEST_F(RasterTest, RunLengthEdgeCases) {
  const struct {
    const char* name;
    Bytes coded;
    std::uint64_t dots;
  } kCases[] = {
      {"Repeat129", {0x80, 0x0F}, 129 * 4},
      {"ControlAsLastByteEndsTheRow", {0x01, 0xF0, 0x0F, 0x85}, 8},
      {"LiteralOf128", [] {
         Bytes c{127};
         c.insert(c.end(), 128, 0x01);
         return c;
       }(), 128},
      {"EmptyRow", {}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CVlpFile file("job.vlp");
    const ParseResult r =
        ParseBytes(file, Header().WhiteStart().Compress(5).LineFeed(kTop).Record(60, c.coded).End().bytes());
    ASSERT_EQ(r.code, 0) << r.text;
    EXPECT_EQ(DensitySum(file, kPlaneWhite), c.dots);
  }
}

}  // namespace
}  // namespace viewer::testing
