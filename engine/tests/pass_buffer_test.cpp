// The pass buffer: feed tables and ring geometry, and the interlace checked
// by rebuilding the page from the records it emits.
#include "pass_buffer.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <random>

#include "engine_codes/pass_codes.h"
#include "engine_codes/writer_codes.h"
#include "layer_rebuild.h"
#include "print_data_format.h"
#include "record_list.h"
#include "row_shifter.h"
#include "session_pass_buffers.h"
#include "spool_capture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using print_data::LayerKind;
using testing::SpoolCapture;

// Planes in a halftoned row as it is pushed, whatever the layer; a layer's buffer prints only its
// own share of them, which PlanesOfLayer gives as a first plane and a count.
constexpr std::int32_t kHalftonedPlanes = 8;

// One pass buffer with its writer and the spool that captures the writer's output. The member
// order matters: members are destroyed in reverse, so the buffer goes before the writer it points
// to, and the writer before the spool it was given.
struct Layer {
  SpoolCapture spool;
  std::unique_ptr<PrintDataWriter> writer;
  std::unique_ptr<PassBuffer> buffer;
  // Not 0 at the start, so a test that expects a certain code cannot pass on a value nobody set.
  std::int32_t error = 1;

  // Takes the config by value because the writer pointer is filled in here. A refused config
  // leaves buffer null and the reason in error, so tests check buffer before they use it.
  explicit Layer(PassBufferConfig config) {
    writer = CreatePrintDataWriter(
        {spool.user(), SpoolCapture::callback(), 0, 0, 0, 0, static_cast<std::int32_t>(config.kind), config.multiPass});
    config.writer = writer.get();
    buffer = CreatePassBuffer(config, &error);
  }
  testing::SplitJob Records() const { return testing::SplitIntoItems(spool.job()); }
};

// The fields not set here keep the config's own defaults; tests change just those they are about.
PassBufferConfig Config(std::int32_t yIndex, std::int32_t rowBytes) {
  PassBufferConfig c;
  c.yResolutionIndex = yIndex;
  c.rowBytes = rowBytes;
  return c;
}

TEST(PassBufferTest, FeedTablesGiveTheRingAndTheFirstRow) {
  const struct {
    std::int32_t yIndex;
    bool multiPass;
    std::int32_t ringSize, firstRow, trigger, size;
  } cases[] = {
      {0, false, 646, 378, 635, 4},
      {1, false, 522, 246, 505, 3},
      {2, false, 386, 126, 381, 2},
      {0, true, 1094, 442, 571, 4},
      {2, true, 1094, 442, 571, 4},  // multi-pass whatever the y index
  };
  for (const auto& c : cases) {
    PassBufferConfig config = Config(c.yIndex, 8);
    config.multiPass = c.multiPass;
    Layer layer(config);
    ASSERT_TRUE(layer.buffer) << c.yIndex;
    EXPECT_EQ(layer.buffer->ringSize(), c.ringSize) << c.yIndex;
    // Read before any push, so this is the ring row that page row 0 will go to; the interlace
    // check below relies on the same reading.
    EXPECT_EQ(layer.buffer->writeIndex(), c.firstRow) << c.yIndex;
    EXPECT_EQ(layer.buffer->trigger(), c.trigger) << c.yIndex;
    EXPECT_EQ(layer.buffer->size(), c.size) << c.yIndex;
  }
}

TEST(PassBufferTest, FeedsWithoutATableRowOrUnusableCustomFeedsAreRefused) {
  const struct {
    const char* name;
    std::int32_t yIndex;
    bool multiPass;
    bool custom;
    std::array<std::int32_t, 8> feeds;
  } cases[] = {
      {"y index 3 is the multi-pass row, not a resolution", 3, false, false, {}},
      {"y index past the table", 7, false, false, {}},
      {"negative y index", -1, false, false, {}},
      {"a custom feed of 0", 0, false, true, {127, 0, 127, 131}},
      {"a negative custom feed", 2, false, true, {-5, 129}},
      {"a custom feed too large for a line feed", 2, false, true, {127, 70000}},
      {"custom feeds placing the first row outside the ring", 0, true, true, {1, 1, 1, 1, 60000, 60000, 60000, 1}},
  };
  for (const auto& c : cases) {
    PassBufferConfig config = Config(c.yIndex, 8);
    config.multiPass = c.multiPass;
    config.customFeeds = c.custom;
    config.feedTable = c.feeds;
    Layer layer(config);
    EXPECT_FALSE(layer.buffer) << c.name;
    // Each case builds a new Layer, so the code belongs to this config and not to the one before
    // it.
    EXPECT_EQ(layer.error, kPassBufferNoFeedPlan) << c.name;
  }
  // Usable custom feeds, as the counterpart to the refused ones.
  PassBufferConfig custom = Config(2, 8);
  custom.customFeeds = 1;
  custom.feedTable = {125, 131, 9, 9, 9, 9, 9, 9};
  Layer layer(custom);
  ASSERT_TRUE(layer.buffer);
  EXPECT_EQ(layer.buffer->size(), 2) << "the size still comes from the y index";
  // The longer custom feed enters the ring size: 131 + 258 - 1 = 388 rows, against 386 with the
  // built-in feeds of the same y index.
  EXPECT_EQ(layer.buffer->ringSize(), 131 + 2 * 129 - 1);
}

TEST(PassBufferTest, CreationAndCallsCheckTheirArguments) {
  PassBufferConfig config = Config(0, 8);
  config.bidiShift = 9;
  EXPECT_EQ(Layer(config).error, kRowShifterBadShift);
  // Starting from a new config drops the bad shift, so each check has one fault and the code can
  // come only from that.
  config = Config(0, 8);
  config.compressionThreshold = 101;
  EXPECT_EQ(Layer(config).error, kEmitterBadThreshold);
  EXPECT_EQ(Layer(Config(0, 0)).error, kPassBufferNoRingMemory);
  // Both arguments are null here and the buffer's code comes back; the null source gets its own
  // code only with a real buffer, as the last check shows.
  EXPECT_EQ(PushRows(nullptr, nullptr), kPassBufferBadPush);
  EXPECT_EQ(FlushPasses(nullptr), kPassBufferBadFlush);
  EXPECT_TRUE(PassDots(nullptr).empty());
  Layer layer(Config(0, 8));
  EXPECT_EQ(PushRows(layer.buffer.get(), nullptr), kPlaneRangeNoSource);
}

TEST(PassBufferTest, OneRowAt600DpiIsPrintedByExactlyOnePass) {
  Layer layer(Config(0, 8));
  auto row = CreatePlaneBuffer(1, 8, kHalftonedPlanes, false);
  // The only ink of the test: 0x3C has four bits set, which is the dot total expected at the end.
  row->row(0).bytePlane(2)[4] = 0x3C;
  ASSERT_EQ(PushRows(layer.buffer.get(), &row->row(0)), 0);
  // The first push lands on the starting write index, 378 for y index 0.
  EXPECT_EQ(layer.buffer->ring().row(378).bytePlane(2)[4], 0x3C);
  EXPECT_TRUE(layer.spool.calls().empty()) << "nothing is emitted during the band";
  ASSERT_EQ(FlushPasses(layer.buffer.get()), 0);

  // The fields are the size, row bytes, plane count, trimmed rows or not, and the compression
  // value, as PrintAndCompare fills them from its case.
  const auto rebuilt = testing::RebuildLayer(layer.Records().items, {4, 8, 4, false, 0});
  ASSERT_EQ(rebuilt.error, "");
  EXPECT_EQ(rebuilt.passes, 1);
  int printed = 0;
  for (const auto& r : rebuilt.rows) {
    // A pass also carries nozzles with nothing to print; these come back as zero rasters and are
    // not counted.
    if (r.zero) continue;
    ++printed;
    // Nozzles are 4 ring rows apart at this y index, so nozzle 31 of the pass at row 254 reaches
    // 254 + 31 * 4 = 378, the row pushed above.
    EXPECT_EQ(r.dotRow - r.nozzle * 4, 254) << "the pass at ring row 254";
    EXPECT_EQ(r.nozzle, 31);
    EXPECT_EQ(r.planes[2][4], 0x3C);
  }
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(PassDots(layer.buffer.get())[2][kDotTotal], 4u);
}

TEST(PassBufferTest, ABlankPageWritesNoRecords) {
  Layer layer(Config(0, 8));
  auto row = CreatePlaneBuffer(1, 8, kHalftonedPlanes, false);
  // 1500 rows go round the ring of 646 more than twice, so the passes emitted during the pushes
  // are covered as well as those of the flush.
  for (int i = 0; i < 1500; ++i) {
    row->row(0).setBlank(i % 2 == 0);  // blank band rows and rows without a dot
    ASSERT_EQ(PushRows(layer.buffer.get(), &row->row(0)), 0);
  }
  ASSERT_EQ(FlushPasses(layer.buffer.get()), 0);
  EXPECT_TRUE(layer.spool.calls().empty());
}

TEST(PassBufferTest, AFailingRecordComesBackFromThePush) {
  Layer layer(Config(2, 8));
  layer.spool.failWhen([](std::size_t, const testing::CallbackCall&) { return true; });
  auto row = CreatePlaneBuffer(1, 8, kHalftonedPlanes, false);
  row->row(0).bytePlane(0)[3] = 1;
  std::int32_t code = 0;
  // The same inked row is pushed until a code comes back. The limit of 400 is more than the 386
  // rows of the ring; if the failure were swallowed, the loop would end with code 0 and the check
  // would fail.
  for (int i = 0; i < 400 && code == 0; ++i) code = PushRows(layer.buffer.get(), &row->row(0));
  EXPECT_EQ(code, kWriterCRScanFailed) << "the CR scan of the first printed pass";
}

// --- The interlace, rebuilt -------------------------------------------------

struct InterlaceCase {
  const char* name;
  std::int32_t yIndex;
  std::int32_t multiPass;
  // An index into kCompressValue, so 0 to 2.
  std::int32_t compression;
  std::int32_t headMove;
  LayerKind kind = LayerKind::Color;
  std::int32_t multiLevel = 0;
  std::int32_t bidiShift = 0;
  // A first entry other than 0 switches the custom feeds on; left at zeros, the case uses the
  // built-in table.
  std::array<std::int32_t, 8> customFeeds{};
};

// Found by GoogleTest through the argument's namespace, so it has to stay beside InterlaceCase;
// without it a failing case would be shown as raw bytes.
void PrintTo(const InterlaceCase& c, std::ostream* os) { *os << c.name; }

constexpr std::int32_t kRowBytes = 24;

// Page rows with their own bytes in every plane, a zero byte or more at
// both ends, dense and sparse rows; the rows from `blankFrom` up to
// `blankTo` carry nothing (blank band rows and rows without a dot), so that
// passes between them print nothing.
struct Page {
  // The planes are indexed by plane and then by page row. A row flagged blank is never inked, but
  // a row that is not inked need not be flagged.
  std::int32_t rows;
  std::vector<Bytes> planes[kHalftonedPlanes];
  std::vector<bool> inked;
  std::vector<bool> flaggedBlank;

  Page(std::int32_t rowCount, std::int32_t blankFrom, std::int32_t blankTo) : rows(rowCount) {
    // A fixed seed gives the same page on every run, so a reported difference can be reproduced.
    std::mt19937 rng(106);
    const auto n = static_cast<std::size_t>(rows);
    for (auto& p : planes) p.assign(n, Bytes(kRowBytes, 0));
    inked.assign(n, true);
    flaggedBlank.assign(n, false);
    for (int r = 0; r < rows; ++r) {
      const auto i = static_cast<std::size_t>(r);
      if (r >= blankFrom && r < blankTo) {
        inked[i] = false;
        // Two of three empty rows carry the blank flag and the third has only zero bytes, so both
        // ways of being empty are mixed in one gap.
        flaggedBlank[i] = r % 3 != 0;
        continue;
      }
      // Ink starts at byte 1 to 5 and ends at byte 20 to 22, so bytes 0 and 23 stay zero. Trimming
      // has something to cut at both ends, and a shift by a few bits pushes no dot out of the row.
      const int first = 1 + r % 5, last = kRowBytes - 2 - r % 3;
      for (int j = 0; j < kHalftonedPlanes; ++j) {
        Bytes& row = planes[j][i];
        for (int x = first; x <= last; ++x)
          row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(r % 4 == 0 || rng() % 5 == 0 ? rng() : 0);
        // Puts at least one dot in every plane of an inked row, since the sparse fill may leave
        // none and the row would then print as a zero raster. The value is 1 to 251, never 0. For
        // row 7, plane 2, the ink runs from byte 3 to 21 and the byte is 3 + 9 % 19 = 12, with 8
        // ORed in.
        row[static_cast<std::size_t>(first + (r + j) % (last - first + 1))] |= static_cast<std::uint8_t>(1 + r % 251);
      }
    }
  }
};

// Pushes the page through a pass buffer of the case, flushes it, rebuilds
// the page from the records and compares: every inked row printed exactly
// once (twice in multi-pass, at nozzles 64 apart, with complementary masks
// that OR to the row), in place, odd nozzle rows shifted once; no raster on
// any other row; the dot totals those of the printings. Returns the first
// difference, or nothing.
std::string PrintAndCompare(const InterlaceCase& c, const Page& page) {
  PassBufferConfig config = Config(c.yIndex, kRowBytes);
  config.multiPass = c.multiPass;
  config.compression = c.compression;
  config.compressionThreshold = 100;
  config.headMoveMode = c.headMove;
  config.kind = c.kind;
  config.white.whiteMultiLevel = c.multiLevel;
  config.bidiShift = c.bidiShift;
  config.customFeeds = c.customFeeds[0] != 0;
  config.feedTable = c.customFeeds;
  Layer layer(config);
  if (!layer.buffer) return "no buffer: " + std::to_string(layer.error);
  const LayerPlanes planes = PlanesOfLayer(c.kind, config.white);
  const std::int32_t size = layer.buffer->size();
  // Has to be read before the first push, which moves the write index on; it turns the rebuilt dot
  // rows back into page rows.
  const std::int32_t firstRow = layer.buffer->writeIndex();
  const std::size_t printings = c.multiPass ? 2 : 1;

  auto halftoned = CreatePlaneBuffer(1, kRowBytes, kHalftonedPlanes, false);
  PlaneRow& row = halftoned->row(0);
  for (int r = 0; r < page.rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    for (int j = 0; j < kHalftonedPlanes; ++j) std::copy(page.planes[j][i].begin(), page.planes[j][i].end(), row.bytePlane(j));
    // The row is reused for the whole page, so the flag is set each time, also to false; otherwise
    // it would carry over from a blank row.
    row.setBlank(page.flaggedBlank[i]);
    if (const std::int32_t code = PushRows(layer.buffer.get(), &row); code != 0)
      return "push of row " + std::to_string(r) + ": " + std::to_string(code);
  }
  if (const std::int32_t code = FlushPasses(layer.buffer.get()); code != 0) return "flush: " + std::to_string(code);

  // The compression value expected in the records for each setting: 0 for raw, 5 for run length, 6
  // for zlib.
  static constexpr std::int32_t kCompressValue[] = {0, 5, 6};
  const auto rebuilt = testing::RebuildLayer(
      layer.Records().items, {size, kRowBytes, planes.count(), c.headMove != 0, kCompressValue[c.compression]});
  if (!rebuilt.error.empty()) return rebuilt.error;

  struct Printing {
    std::int32_t nozzle;
    std::vector<Bytes> planes;
  };
  // Keyed by page row, with the printings in the order of the records, so that entry 0 is the
  // earlier pass.
  std::map<std::int64_t, std::vector<Printing>> printed;
  for (const auto& r : rebuilt.rows) {
    const std::int64_t pageRow = r.dotRow - firstRow;
    // Passes reach above the first page row and below the last, so the range is checked before the
    // lookup; outside the page only zero rasters are accepted.
    const bool inked = pageRow >= 0 && pageRow < page.rows && page.inked[static_cast<std::size_t>(pageRow)];
    if (r.zero) {
      if (inked) return "inked page row " + std::to_string(pageRow) + " printed as a zero raster";
      continue;
    }
    if (!inked) return "raster record on page row " + std::to_string(pageRow);
    printed[pageRow].push_back({r.nozzle, r.planes});
  }

  std::uint64_t dots[4] = {};
  for (int r = 0; r < page.rows; ++r) {
    const std::string where = "page row " + std::to_string(r);
    if (!page.inked[static_cast<std::size_t>(r)]) continue;
    // A row that never printed gets an empty entry here and is reported as printed 0 times.
    const auto& p = printed[r];
    if (p.size() != printings) return where + " printed " + std::to_string(p.size()) + " times";
    // The paper moves on between the two passes, so the row meets a nozzle 64 lower the second
    // time, for example 70 and then 6.
    if (printings == 2 && p[0].nozzle != p[1].nozzle + 64)
      return where + " at nozzles " + std::to_string(p[0].nozzle) + " and " + std::to_string(p[1].nozzle);
    for (int j = 0; j < planes.count(); ++j) {
      Bytes expected = page.planes[planes.first + j][static_cast<std::size_t>(r)];
      // One test of the first nozzle serves both printings, because nozzles 64 apart are both odd
      // or both even.
      if (p[0].nozzle % 2) ShiftRowBits(expected, c.bidiShift);
      Bytes joined(kRowBytes, 0);
      for (std::size_t k = 0; k < printings; ++k) {
        for (std::size_t x = 0; x < kRowBytes; ++x) {
          const std::uint8_t b = p[k].planes[static_cast<std::size_t>(j)][x];
          // The first printing may hold only bits of 0x55 and the second only bits of 0xAA, so
          // 0xFF prints as 0x55 and then 0xAA. The row must be shifted before it is masked: a
          // shift by one bit after masking would move the dots onto the other mask.
          if (printings == 2 && (b & (k == 0 ? 0xAA : 0x55)) != 0) return where + ": mask of printing " + std::to_string(k);
          joined[x] |= b;
        }
      }
      if (joined != expected) return where + ": plane " + std::to_string(j) + " differs";
      // The totals count the whole row at each printing, not the masked half: in multi-pass a byte
      // of 0x3C adds 8, although its two halves hold 4 dots together.
      for (std::uint8_t b : expected) dots[j] += static_cast<std::uint64_t>(std::popcount(b)) * printings;
    }
  }
  const auto tables = PassDots(layer.buffer.get());
  for (int j = 0; j < planes.count(); ++j)
    if (tables[static_cast<std::size_t>(j)][kDotTotal] != dots[j]) return "dot total of plane " + std::to_string(j);
  return {};
}

class InterlaceTest : public ::testing::TestWithParam<InterlaceCase> {};

TEST_P(InterlaceTest, EveryPageRowComesBackInPlace) {
  // Built once and shared by all the cases. Its 1700 rows are more than the largest ring, 1094, so
  // the ring wraps in each case, and the gap of 800 rows is longer than the 646 of the 600 dpi
  // ring.
  static const Page page(1700, 500, 1300);
  EXPECT_EQ(PrintAndCompare(GetParam(), page), "");
}

// Pages ending at every phase of the feed cycle and of the ring: the flush
// must emit every pass that holds a page row, and only those print.
TEST(InterlaceEndTest, EveryPageHeightIsFlushedCompletely) {
  const InterlaceCase cases[] = {{"dpi300", 2, 0, 0, 1, LayerKind::Highlight},
                                 {"multipass", 0, 1, 0, 1, LayerKind::Highlight}};
  for (const InterlaceCase& c : cases) {
    for (std::int32_t rows = 1; rows <= 300; ++rows) {
      // An empty blank range, so every row is inked and a pass left out by the flush shows up as a
      // missing row.
      const Page page(rows, 0, 0);
      // Stops at the first difference, so the message names the smallest page height that fails.
      ASSERT_EQ(PrintAndCompare(c, page), "") << c.name << ", " << rows << " rows";
    }
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    FeedTables, InterlaceTest,
    ::testing::Values(InterlaceCase{"dpi600_raw_trimmed", 0, 0, 0, 1},
                      InterlaceCase{"dpi450_runlength_fullrows", 1, 0, 1, 0},
                      InterlaceCase{"dpi300_zlib_trimmed", 2, 0, 2, 1},
                      InterlaceCase{"multipass_runlength_trimmed", 0, 1, 1, 1},
                      InterlaceCase{"multipass_raw_fullrows_at_300dpi", 2, 1, 0, 0},
                      InterlaceCase{"dpi600_shifted", 0, 0, 1, 1, LayerKind::Color, 0, -3},
                      InterlaceCase{"multipass_shifted_once", 0, 1, 1, 1, LayerKind::Color, 0, 1},
                      InterlaceCase{"white_multilevel_dpi450", 1, 0, 1, 1, LayerKind::White, 1},
                      InterlaceCase{"white_dpi600", 0, 0, 1, 1, LayerKind::White},
                      InterlaceCase{"highlight_dpi300", 2, 0, 1, 1, LayerKind::Highlight},
                      InterlaceCase{"custom_feeds_dpi300", 2, 0, 1, 1, LayerKind::Color, 0, 0,
                                    {125, 131, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<InterlaceCase>& param) { return std::string(param.param.name); });

// --- The session's layers -----------------------------------------------------

TEST(SessionPassBuffersTest, OneBufferPerPresentLayerWithItsPlanes) {
  // Dots are rounded up to whole groups of 32, or 4 bytes: 164 dots need 6 groups, so 24 bytes.
  EXPECT_EQ(RowBytes(100 + 64), 24);
  EXPECT_EQ(RowBytes(1), 4);
  EXPECT_EQ(RowBytes(0), 0);

  ImgProcessJob job{};
  job.multiPass = 1;
  ImgProcessSettings settings{};
  SpoolCapture spool;
  auto writer = CreatePrintDataWriter({spool.user(), SpoolCapture::callback()});

  SessionPassBuffers colourOnly;
  ASSERT_EQ(CreateSessionPassBuffers(job, settings, LayersOf(settings), 100, {writer.get()}, &colourOnly), 0);
  ASSERT_TRUE(colourOnly.color);
  // A width of 100 gives the row size of 100 + 64 dots; 100 dots alone would take 16 bytes.
  EXPECT_EQ(colourOnly.color->ring().row(0).rowWidth(), 24);
  EXPECT_EQ(colourOnly.color->ringSize(), 1094) << "the colour layer takes the multi-pass cycle";
  EXPECT_FALSE(colourOnly.white);

  settings.white.whiteOn = 1;
  settings.white.whiteMultiLevel = 1;
  SessionPassBuffers white;
  // One writer can stand for all three layers because no row is pushed in this test.
  ASSERT_EQ(CreateSessionPassBuffers(job, settings, LayersOf(settings), 100, {writer.get(), writer.get(), writer.get()},
                                     &white),
            0);
  ASSERT_TRUE(white.white);
  // Multi-level white takes four planes; with it switched off, the white layer below has one.
  EXPECT_EQ(white.white->planeCount(), 4);
  EXPECT_EQ(white.white->ringSize(), 646) << "only the colour layer prints in multi-pass";
  EXPECT_FALSE(white.highlight);

  settings.white.whiteMultiLevel = 0;
  settings.white.highlightLevel = 300;
  SessionPassBuffers all;
  ASSERT_EQ(CreateSessionPassBuffers(job, settings, LayersOf(settings), 100, {writer.get(), writer.get(), writer.get()},
                                     &all),
            0);
  ASSERT_TRUE(all.highlight);
  EXPECT_EQ(all.white->planeCount(), 1);
  EXPECT_EQ(all.highlight->planeCount(), 1);

  // In multi-pass the colour layer does not depend on the y index, so its buffer is made and the
  // white layer is the first to be refused.
  settings.yResolutionIndex = 5;
  SessionPassBuffers refused;
  EXPECT_EQ(CreateSessionPassBuffers(job, settings, LayersOf(settings), 100, {writer.get(), writer.get(), writer.get()},
                                     &refused),
            kPassBufferNoFeedPlan)
      << "the white layer has no feed table for the index";
  // A failed call leaves the buffers made so far in the output, so a caller has to go by the code
  // and not by whether a buffer is there.
  EXPECT_TRUE(refused.color);
}

}  // namespace
}  // namespace engine
