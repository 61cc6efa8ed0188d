// The pass emitter's records: compression choice and switches, masks,
// margins, and the order of held passes.
#include "pass_emitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine_codes/pass_codes.h"
#include "engine_codes/writer_codes.h"
#include "print_data_format.h"
#include "record_list.h"
#include "spool_capture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::SpoolCapture;

constexpr int kCompress = 11, kCR = 12, kLF = 9, kDir = 10, kZero = 13, kRasterK = 14;

// Runs an emitter against a real writer whose callback is the capture, so checks read the records
// from the spool. Members are destroyed in reverse order: the emitter goes before the writer it
// points to, and the writer before the capture whose user pointer it holds.
class EmitterTest : public ::testing::Test {
 protected:
  void Make(PassEmitterConfig config) {
    writer = CreatePrintDataWriter({spool.user(), SpoolCapture::callback(), 0, 0, 0, 0, 0, config.multiPass});
    // The emitter gets a plain pointer while the fixture keeps ownership. The zeros in the
    // writer's settings are debug copy, the two variants, stream and kind: a colour writer on
    // stream 0.
    config.writer = writer.get();
    std::int32_t error = 1;
    emitter = CreatePassEmitter(config, &error);
    ASSERT_TRUE(emitter);
    ASSERT_EQ(error, 0);
  }
  std::vector<testing::JobItem> Items() { return testing::SplitIntoItems(spool.job()).items; }
  std::vector<int> Codes() { return testing::ItemCodes(testing::SplitIntoItems(spool.job())); }
  // The records without the compression switches (a stream of raw rows
  // switches once, before its first row: the header selected the job's mode).
  std::vector<testing::JobItem> PassItems() {
    std::vector<testing::JobItem> items = Items();
    std::erase_if(items, [](const testing::JobItem& item) { return item.code == kCompress; });
    return items;
  }
  std::vector<int> PassCodes() {
    std::vector<int> codes;
    for (const auto& item : PassItems()) codes.push_back(item.code);
    return codes;
  }

  SpoolCapture spool;
  std::unique_ptr<PrintDataWriter> writer;
  std::unique_ptr<PassEmitter> emitter;
};

// A 100-byte row whose run-length code is `literals` + 3 bytes long: a
// literal run without triples, then one repeat run.
Bytes RowCodingTo(std::size_t literals) {
  // With literals = 75 the code is one count byte, 75 literals and a two-byte repeat run for 25
  // times 0xAB: 78 bytes. Zeros at even places keep neighbours different, so no run starts early;
  // literals = 100 leaves no tail at all.
  Bytes row;
  for (std::size_t i = 0; i < literals; ++i) row.push_back(static_cast<std::uint8_t>(i % 2 ? i : 0));
  row.resize(100, 0xAB);
  return row;
}

TEST_F(EmitterTest, RunLengthRowsAreUsedOnlyBelowTheThreshold) {
  const struct {
    std::int32_t threshold;
    std::size_t codeLength;
    bool coded;
  } cases[] = {
      {80, 78, true},    // 79 < 80
      {80, 79, false},   // 80 is not below 80
      {100, 98, true},
      {100, 99, false},  // 100 is not below 100
      {0, 2, false},     // threshold 0: never
  };
  for (const auto& c : cases) {
    // The fields are compression 1 (run-length), head move off, 100 bytes per row, size 1 and the
    // threshold. The code length plus one must be below the threshold: 78 counts as 79 and passes
    // 80, while 79 counts as 80 and the row stays raw.
    Make({1, 0, 100, 1, c.threshold});
    // For a code length of 2 the subtraction of 3 would wrap round in std::size_t, so that code
    // comes from a row of one repeated value.
    const Bytes row = c.codeLength == 2 ? Bytes(100, 7) : RowCodingTo(c.codeLength - 3);
    const PreparedRow prepared = PrepareRasterRow(*emitter, row.data(), 0, 0, 0);
    EXPECT_EQ(prepared.code, 0);
    if (c.coded) {
      EXPECT_EQ(prepared.bytes.size(), c.codeLength) << c.threshold << "/" << c.codeLength;
    } else {
      EXPECT_EQ(Bytes(prepared.bytes.begin(), prepared.bytes.end()), row) << c.threshold << "/" << c.codeLength;
    }
  }
}

TEST_F(EmitterTest, TheStreamSwitchesCompressionOnlyWhenTheChoiceChanges) {
  Make({1, 0, 100, 1, 100});
  const Bytes plain = RowCodingTo(100);  // does not pay
  const Bytes runs(100, 0);
  // Raw and coded rows are written with the same call, so the switch between them comes from the
  // choice in PrepareRasterRow. Six rows with three changes after the first one give four
  // switches: 0 for raw, 5 for run-length.
  for (const Bytes* row : {&plain, &runs, &runs, &plain, &plain, &runs}) {
    const PreparedRow prepared = PrepareRasterRow(*emitter, row->data(), 0, 0, 0);
    ASSERT_EQ(prepared.code, 0);
    ASSERT_EQ(WriteRasterRecord(writer.get(), prepared.bytes, 0, 0), 0);
  }
  // The header selected run-length, so the first raw row needs a switch.
  const std::vector<std::pair<int, int>> expected = {{kCompress, 0}, {kRasterK, 100}, {kCompress, 5}, {kRasterK, 2},
                                                     {kRasterK, 2},  {kCompress, 0},  {kRasterK, 100}, {kRasterK, 100},
                                                     {kCompress, 5}, {kRasterK, 2}};
  std::vector<std::pair<int, int>> got;
  for (const auto& item : Items())
    got.emplace_back(item.code, item.code == kCompress ? item.payload[0] : static_cast<int>(item.payload.size()));
  EXPECT_EQ(got, expected);
}

TEST_F(EmitterTest, ThresholdZeroSwitchesOffOnceForGood) {
  Make({1, 0, 100, 1, 0});
  const Bytes runs(100, 0);
  for (int i = 0; i < 3; ++i) {
    const PreparedRow prepared = PrepareRasterRow(*emitter, runs.data(), 0, 0, 0);
    ASSERT_EQ(WriteRasterRecord(writer.get(), prepared.bytes, 0, 0), 0);
  }
  EXPECT_EQ(Codes(), (std::vector<int>{kCompress, kRasterK, kRasterK, kRasterK}));
  EXPECT_EQ(Items()[0].payload[0], 0);
}

TEST_F(EmitterTest, ZlibRowsAreCodedWheneverTheStreamFitsTheFullRow) {
  // Eight trimmed bytes of noise deflate to more than eight bytes, but fit
  // into the 64 bytes of the full row: the coded row is used.
  Make({2, 1, 64, 1, 50});
  Bytes row(64, 0);
  for (int i = 20; i < 28; ++i) row[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // Left margin 20 and right margin 36 leave bytes 20 to 27 of the 64. Head move is on, so only
  // these eight go into the stream; 0x78 below is the first byte of its zlib header.
  const PreparedRow prepared = PrepareRasterRow(*emitter, row.data(), 20, 36, 0);
  EXPECT_EQ(prepared.code, 0);
  EXPECT_GT(prepared.bytes.size(), 8u);
  EXPECT_EQ(prepared.bytes[0], 0x78);
  EXPECT_TRUE(Codes().empty()) << "the header's CmdCompress 6 still holds";
}

TEST_F(EmitterTest, MultiPassRowsKeepAlternateDotsPerPrinting) {
  Make({0, 1, 8, 1, 0, nullptr, 0, 1});
  const Bytes row = {0x00, 0xFF, 0xF0, 0x0F, 0x81, 0xFF, 0x00, 0x00};
  // Margins 1 and 2 trim the row to its five middle bytes. Printing 0 keeps the bits of 0x55 and
  // printing 1 those of 0xAA, so 0x81 becomes 0x01 and then 0x80, and the two printings together
  // give each dot once.
  const PreparedRow first = PrepareRasterRow(*emitter, row.data(), 1, 2, 0);
  EXPECT_EQ(Bytes(first.bytes.begin(), first.bytes.end()), (Bytes{0x55, 0x50, 0x05, 0x01, 0x55}));
  const PreparedRow second = PrepareRasterRow(*emitter, row.data(), 1, 2, 1);
  EXPECT_EQ(Bytes(second.bytes.begin(), second.bytes.end()), (Bytes{0xAA, 0xA0, 0x0A, 0x80, 0xAA}));
  EXPECT_EQ(row[1], 0xFF) << "the ring row is not touched";
}

TEST_F(EmitterTest, CreationChecksThresholdAndSizes) {
  std::int32_t error = 0;
  EXPECT_FALSE(CreatePassEmitter({1, 0, 16, 1, 101}, &error));
  EXPECT_EQ(error, kEmitterBadThreshold);
  EXPECT_FALSE(CreatePassEmitter({1, 0, 16, 1, -1}, &error));
  EXPECT_EQ(error, kEmitterBadThreshold);
  EXPECT_FALSE(CreatePassEmitter({1, 0, 0, 1, 50}, &error));
  EXPECT_EQ(error, kEmitterNoMemory);
  EXPECT_EQ(WriteFirstCRScan(nullptr, {}), kEmitterBadFirstScan);
  std::int32_t direction = 1;
  auto ring = CreatePlaneBuffer(128, 4, 1, false);
  EXPECT_EQ(EmitPassRecords(nullptr, *ring, 0, 1, &direction, {}, {}, 1), kEmitterBadPass);
  EXPECT_EQ(EmitHeldPass(nullptr, &direction), kEmitterBadHeldPass);
}

// Passes over a ring of 128 rows (size 1), their scans given by hand.
class HeldPassTest : public EmitterTest {
 protected:
  void SetUp() override {
    Make({0, 1, 8, 1, 0});
    ring = CreatePlaneBuffer(128, 8, 1, false);
    // Only byte 3 of each row has ink, which fits margins 3 and 4 in a row of 8 bytes. The value k
    // | 1 is not zero even for row 0.
    for (int k = 0; k < 128; ++k) ring->row(k).bytePlane(0)[3] = static_cast<std::uint8_t>(k | 1);
  }
  std::int32_t Emit(const PassScan& current, const PassScan& next, std::int32_t feed) {
    return EmitPassRecords(emitter.get(), *ring, 0, 1, &direction, current, next, feed);
  }
  std::unique_ptr<PlaneBuffer> ring;
  std::int32_t direction = 1;
  const PassScan blank{};
  const PassScan inked{3, 4, false};
};

// A pass before a blank one is not finished at once, since the CR scan of the next inked pass is
// sent before its rows. The calls give CR of A, feed 5, CR of B, A's direction and 128 rows, feed
// 27, then at the page end B's direction and rows.
TEST_F(HeldPassTest, APassBeforeBlankPassesWaitsForTheNextCrScan) {
  ASSERT_EQ(Emit(blank, inked, 5), 0);   // CR of pass A
  ASSERT_EQ(Emit(inked, blank, 7), 0);   // A held: its LF at once
  ASSERT_EQ(Emit(blank, blank, 9), 0);
  ASSERT_EQ(Emit(blank, inked, 11), 0);  // CR of pass B, then A's direction and rows
  ASSERT_EQ(Emit(inked, blank, 13), 0);  // B held
  ASSERT_EQ(EmitHeldPass(emitter.get(), &direction), 0);  // page end
  ASSERT_EQ(EmitHeldPass(emitter.get(), &direction), 0) << "nothing held any more";

  const auto items = PassItems();
  std::vector<int> codes;
  for (const auto& item : items)
    if (item.code != kRasterK) codes.push_back(item.code);
  EXPECT_EQ(codes, (std::vector<int>{kCR, kLF, kCR, kDir, kLF, kDir}));
  ASSERT_EQ(items.size(), 6u + 256u);
  EXPECT_EQ(print_data::GetBE16(items[1].payload.data()), 5);
  // Feeds 7, 9 and 11 were asked for from the moment A was held; they add up and leave as one
  // record behind A's rows, once B is held.
  EXPECT_EQ(print_data::GetBE16(items[4 + 128].payload.data()), 7 + 9 + 11);
  EXPECT_EQ(items[3].payload[0], 0) << "direction flag 1 is sent as 0";
  EXPECT_EQ(items[5 + 128].payload[0], 1);
  // Head-move mode: rows hold the bytes between the margins.
  EXPECT_EQ(items[4].payload, (Bytes{1}));
  EXPECT_EQ(items[4 + 127].payload, (Bytes{127}));
}

TEST_F(HeldPassTest, RowsChangedAfterHoldingAreNotSeen) {
  ASSERT_EQ(Emit(blank, inked, 5), 0);
  ASSERT_EQ(Emit(inked, blank, 7), 0);
  // The held pass has its own copy of the rows, so the ring may be overwritten before the page
  // end. Index 3 below is row 0, after CR, line feed and direction.
  ring->row(0).bytePlane(0)[3] = 0xEE;  // the ring moves on
  EXPECT_EQ(ring->row(0).emitted(), 1) << "held rows count as printed";
  ASSERT_EQ(EmitHeldPass(emitter.get(), &direction), 0);
  EXPECT_EQ(PassItems()[3].payload, (Bytes{1}));
}

TEST_F(EmitterTest, FullRowsWithoutHeadMoveAndZeroRastersForBlankRows) {
  Make({0, 0, 8, 1, 0});
  auto ring = CreatePlaneBuffer(128, 8, 1, false);
  ring->row(2).bytePlane(0)[5] = 0x11;
  for (int k = 0; k < 128; ++k)
    if (k != 2) ring->row(k).setBlank(true);
  std::int32_t direction = 0;
  // A pass with no pass before it needs this call, because EmitPassRecords sends the CR scan of
  // the pass that follows, not of its own.
  ASSERT_EQ(WriteFirstCRScan(emitter.get(), {5, 2, false}), 0);
  // The next pass is inked, so nothing is held: its CR scan, the direction and 128 row records go
  // out at once. The feed of 128 only becomes pending, which is why no line feed appears.
  ASSERT_EQ(EmitPassRecords(emitter.get(), *ring, 0, 1, &direction, {5, 2, false}, {1, 1, false}, 128), 0);
  const auto items = PassItems();
  ASSERT_EQ(items.size(), 3u + 128u);
  EXPECT_EQ(items[0].payload, (Bytes{0, 2, 0, 5})) << "the CR scan carries the margins";
  EXPECT_EQ(items[1].payload, (Bytes{0, 1, 0, 1}));
  EXPECT_EQ(items[2].code, kDir);
  EXPECT_EQ(items[3].code, kZero);
  EXPECT_EQ(items[5].payload, (Bytes{0, 0, 0, 0, 0, 0x11, 0, 0}));
  EXPECT_EQ(direction, 1);
}

TEST_F(EmitterTest, AFailedRecordStopsThePass) {
  Make({0, 0, 8, 1, 0});
  auto ring = CreatePlaneBuffer(128, 8, 1, false);
  for (int k = 0; k < 128; ++k) ring->row(k).bytePlane(0)[0] = 1;
  // Refuses the piece that starts a raster record: '@' is followed by the code, and the size test
  // keeps data[1] inside the piece.
  spool.failWhen([](std::size_t, const testing::CallbackCall& call) {
    return call.data.size() >= 4 && call.data[1] == kRasterK;
  });
  std::int32_t direction = 1;
  EXPECT_EQ(EmitPassRecords(emitter.get(), *ring, 0, 1, &direction, {0, 0, false}, {0, 0, false}, 3),
            kWriterRasterFailed);
  EXPECT_EQ(PassCodes(), (std::vector<int>{kCR, kDir})) << "no row after the failed one";
  EXPECT_EQ(emitter->pendingFeed, 3) << "the feed still counts";
}

}  // namespace
}  // namespace engine
