// Records held back in a queue and replayed on the calling thread: the
// output callback sees the calls a writer makes without the queue, and a
// refusal ends the replay with the refused record's code.
#include "record_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine_codes/writer_codes.h"
#include "print_data_writer.h"
#include "spool_capture.h"

namespace engine {
namespace {

using testing::SpoolCapture;

// A pass's worth of records: scan, feed, direction, a zero raster, rows of
// two planes and a compression switch.
void WritePass(PrintDataWriter& w) {
  const std::vector<std::uint8_t> row = {0x80, 0x01, 0x00, 0xFF, 0x3C};
  ASSERT_EQ(WriteCRScan(&w, 2, 3), 0);
  ASSERT_EQ(WriteLineFeed(&w, 7), 0);
  ASSERT_EQ(WriteScanDirection(&w, 1), 0);
  ASSERT_EQ(WriteZeroRaster(&w), 0);
  ASSERT_EQ(WriteRasterRecord(&w, row, 0, 0), 0);
  ASSERT_EQ(WriteCompressRecord(&w, 1), 0);
  ASSERT_EQ(WriteRasterRecord(&w, row, 3, 0), 0);
}

std::unique_ptr<PrintDataWriter> Writer(SpoolCapture& spool, std::int32_t stream) {
  PrintDataWriterConfig config{spool.user(), SpoolCapture::callback()};
  config.stream = stream;
  return CreatePrintDataWriter(config);
}

TEST(RecordQueueTest, ReplayMakesTheCallsOfTheDirectWriter) {
  SpoolCapture direct, replayed;
  auto straight = Writer(direct, 1);
  WritePass(*straight);

  auto held = Writer(replayed, 1);
  RecordQueue queue;
  held->queue = &queue;
  WritePass(*held);
  EXPECT_TRUE(replayed.calls().empty()) << "nothing goes out before the replay";
  held->queue = nullptr;
  EXPECT_EQ(ReplayRecords(queue, *held), 0);

  ASSERT_EQ(replayed.calls().size(), direct.calls().size());
  for (std::size_t i = 0; i < direct.calls().size(); ++i) {
    EXPECT_EQ(replayed.calls()[i].data, direct.calls()[i].data) << i;
    EXPECT_EQ(replayed.calls()[i].recordComplete, direct.calls()[i].recordComplete) << i;
    EXPECT_EQ(replayed.calls()[i].stream, 1) << i;
  }
  // The totals are the writer's own, kept as the records were made.
  EXPECT_EQ(held->byteSum, straight->byteSum);
  EXPECT_EQ(held->byteTotal, straight->byteTotal);

  queue.clear();
  EXPECT_TRUE(queue.empty());
  SpoolCapture none;
  EXPECT_EQ(ReplayRecords(queue, *Writer(none, 1)), 0);
  EXPECT_TRUE(none.calls().empty());
}

TEST(RecordQueueTest, ARefusedPieceEndsTheReplayWithItsRecordsCode) {
  struct Case {
    std::size_t refused;  // the call the callback refuses
    std::int32_t code;
  };
  // Calls: 0 CR scan, 1 feed, 2 direction, 3 zero raster, 4 + 5 the first
  // row's head and data, 6 the switch, 7 + 8 the second row.
  const Case cases[] = {{0, kWriterCRScanFailed},     {2, kWriterScanDirectionFailed},
                        {4, kWriterRasterFailed},     {5, kWriterRasterFailed},
                        {6, kWriterCompressFailed},   {8, kWriterRasterFailed}};
  for (const Case& c : cases) {
    SpoolCapture spool;
    spool.failWhen([&c](std::size_t call, const testing::CallbackCall&) { return call == c.refused; });
    auto w = Writer(spool, 0);
    RecordQueue queue;
    w->queue = &queue;
    WritePass(*w);
    EXPECT_EQ(ReplayRecords(queue, *w), c.code) << c.refused;
    EXPECT_EQ(spool.calls().size(), c.refused + 1) << "nothing after the refused call";
  }
}

}  // namespace
}  // namespace engine
