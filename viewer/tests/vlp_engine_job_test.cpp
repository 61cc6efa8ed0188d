// Jobs written by the engine's own print-data writer load with code 0, and
// their density sums equal the dot totals they carry.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "dot_table.h"
#include "print_data_format.h"
#include "print_data_writer.h"
#include "spool_capture.h"
#include "vlp_test_support.h"

namespace viewer::testing {
namespace {

using engine::DotTable;
using engine::kDotTotal;
using engine::testing::SpoolCapture;

// Runs the engine's print-data writer into a captured spool, loads the captured job with the
// viewer's parser and compares the dots on both sides. Writer opens a writer for one stream and
// layer and sends the job header at once; Pass then sends raster rows and counts their set bits
// into dot tables. The tests close the layers, write the dot counts and the job end in that order,
// and only then parse the spool. All writers of a test share the fixture's job, settings and
// spool.
constexpr std::size_t kRowBytes = 1060;  // (8400 + 64) dots rounded up to 32, in bytes
// Engine planes K, Y, C, M as the viewer numbers them.
constexpr int kViewerPlane[4] = {kPlaneK, kPlaneY, kPlaneC, kPlaneM};

class EngineJobTest : public VlpTest {
 protected:
  EngineJobTest() {
    std::strcpy(job.platenName, "Standard 14x16");
    // Hundredths of an inch: 14 inches are 1400 here and 8400 dots at 600 dpi.
    job.platenWidth = 1400;
    job.platenHeight = 1600;
    job.compression = 1;
    job.copies = 1;
    std::strcpy(job.documentName, "engine job");
  }

  std::unique_ptr<engine::PrintDataWriter> Writer(print_data::OutputStream stream, print_data::LayerKind kind) {
    engine::PrintDataWriterConfig config{spool.user(), SpoolCapture::callback(), 0, 0, 0,
                                         static_cast<std::int32_t>(stream), static_cast<std::int32_t>(kind), 0};
    auto w = engine::CreatePrintDataWriter(config);
    // EXPECT and not ASSERT, since GoogleTest's fatal assertions work only in functions that
    // return void.
    EXPECT_EQ(engine::WriteJobHeader(w.get(), job, settings), 0);
    return w;
  }

  // One printed pass of the layer: `rows` nozzle rows with dots, the rest
  // zero rasters; each row's dots are counted into the plane's table.
  void Pass(engine::PrintDataWriter* w, int planes, int rows, std::uint8_t pattern, std::span<DotTable> tables) {
    // A failed ASSERT leaves Pass only; the calling test goes on.
    ASSERT_EQ(engine::WriteCRScan(w, 0, 0), 0);
    ASSERT_EQ(engine::WriteLineFeed(w, 378), 0);
    ASSERT_EQ(engine::WriteScanDirection(w, 0), 0);
    // Each nozzle gets an entry: one row per plane below `rows`, and a single zero raster for all
    // planes from there on.
    for (int n = 0; n < engine::kNozzles; ++n) {
      if (n >= rows) {
        ASSERT_EQ(engine::WriteZeroRaster(w), 0);
        continue;
      }
      for (int plane = 0; plane < planes; ++plane) {
        Bytes row(kRowBytes, 0);
        // Step and shift grow with the plane, so each plane gets fewer dots than the one before
        // and a mix-up of planes shows. Plane 2 in row 4 fills every ninth byte with 0xB7 >> 3 =
        // 0x16: 118 bytes of 3 dots, 354 in all.
        for (std::size_t i = 0; i < row.size(); i += 3 + static_cast<std::size_t>(plane + n % 5))
          row[i] = static_cast<std::uint8_t>(pattern >> (plane + n % 3));
        // Counted on the plain row, before run-length coding changes its bytes.
        for (std::uint8_t v : row) tables[static_cast<std::size_t>(plane)][kDotTotal] += std::popcount(v);
        ASSERT_EQ(engine::WriteRasterRecord(w, EncodeRunLength(row), plane, 0), 0);
      }
    }
  }

  ImgProcessJob job{};
  ImgProcessSettings settings{};
  SpoolCapture spool;
};

TEST_F(EngineJobTest, ColourOnlyJobsLoad) {
  for (int rows : {0, 40}) {
    SCOPED_TRACE(rows);
    // Empties the capture so that the second job does not follow the first. The writer is created
    // afterwards because it is given this spool.
    spool = SpoolCapture();
    auto color = Writer(print_data::OutputStream::Main, print_data::LayerKind::Color);
    DotTable tables[4] = {};
    if (rows) Pass(color.get(), 4, rows, 0xB7, tables);
    ASSERT_EQ(engine::EndLayers(color.get(), nullptr, nullptr, false, false), 0);
    ASSERT_EQ(engine::WriteZeroWhiteDotCount(color.get()), 0);
    ASSERT_EQ(engine::WriteColorDotCount(color.get(), tables), 0);
    ASSERT_EQ(engine::WriteJobEnd(color.get(), nullptr, nullptr), 0);

    CVlpFile file("job.vlp");
    const ParseResult r = ParseBytes(file, spool.job());
    ASSERT_EQ(r.code, 0) << r.text;
    EXPECT_EQ(file.fields().jobKind, kJobColorOnly);
    EXPECT_EQ(file.fields().jobName, "engine job");
    std::uint32_t total = 0;
    for (int plane = 0; plane < 4; ++plane) {
      EXPECT_EQ(DensitySum(file, kViewerPlane[plane]), tables[plane][kDotTotal]) << plane;
      total += tables[plane][kDotTotal];
    }
    EXPECT_EQ(file.fields().colorDotTotal, total);
    // Keeps the comparison from passing on zeros alone: the 40-row job must have dots, the job
    // without a pass none.
    EXPECT_EQ(rows == 0, total == 0);
  }
}

// Multi-level white asked for together with a highlight level: the white
// start says multi-level, the rows of both white layers use the white code.
TEST_F(EngineJobTest, WhiteJobWithHighlightLayerLoads) {
  // Set before the writers are made, because Writer puts these settings into the job header.
  settings.white.whiteOn = 1;
  settings.white.whiteInkMode = 2;
  settings.white.whiteMultiLevel = 1;
  settings.white.highlightLevel = 200;
  settings.white.maskLevel = 3;
  auto white = Writer(print_data::OutputStream::Main, print_data::LayerKind::White);
  auto highlight = Writer(print_data::OutputStream::Highlight, print_data::LayerKind::Highlight);
  auto color = Writer(print_data::OutputStream::Color, print_data::LayerKind::Color);
  DotTable whiteTable[1] = {}, highlightTable[1] = {}, colorTables[4] = {};
  Pass(white.get(), 1, 30, 0xFF, whiteTable);
  Pass(highlight.get(), 1, 12, 0x81, highlightTable);
  Pass(color.get(), 4, 20, 0x5A, colorTables);
  ASSERT_EQ(engine::EndLayers(color.get(), white.get(), highlight.get(), true, true), 0);
  ASSERT_EQ(engine::SendEndOfStream(highlight.get()), 0);
  ASSERT_EQ(engine::SendEndOfStream(color.get()), 0);
  // Both counts go through the white writer, which holds the main stream here; in a colour-only
  // job the colour writer has that role.
  ASSERT_EQ(engine::WriteWhiteDotCount(white.get(), whiteTable, highlightTable, false), 0);
  ASSERT_EQ(engine::WriteColorDotCount(white.get(), colorTables), 0);
  ASSERT_EQ(engine::WriteJobEnd(color.get(), white.get(), highlight.get()), 0);

  const std::uint32_t w = whiteTable[0][kDotTotal], h = highlightTable[0][kDotTotal];
  ASSERT_GT(w, 0u);
  ASSERT_GT(h, 0u);
  // Each round loads the same spool into a new file object, with the choice of layer made before
  // parsing. The two patterns give w and h different values, so showing the wrong layer fails.
  for (int show : {0, 1}) {
    SCOPED_TRACE(show);
    CVlpFile file("job.vlp");
    file.SetShowHighlight(show);
    const ParseResult r = ParseBytes(file, spool.job());
    ASSERT_EQ(r.code, 0) << r.text;
    EXPECT_EQ(file.fields().inkSetText, "Color+White");
    EXPECT_EQ(file.fields().highlightText, "Level 1");
    EXPECT_EQ(DensitySum(file, kPlaneWhite), show ? h : w);
    // The total covers both white layers whichever one is shown, at four times the dots in the
    // tables.
    EXPECT_EQ(file.fields().whiteDotTotal, 4 * (w + h));
    for (int plane = 0; plane < 4; ++plane)
      EXPECT_EQ(DensitySum(file, kViewerPlane[plane]), colorTables[plane][kDotTotal]) << plane;
  }
}

}  // namespace
}  // namespace viewer::testing
