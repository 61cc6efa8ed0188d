// The print-data writer's records, byte for byte, through a padding callback.
#include "print_data_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "debug_copy.h"
#include "engine_codes/writer_codes.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/testing/platform_fixture.h"
#include "print_data_format.h"
#include "record_list.h"
#include "spool_capture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::SpoolCapture;

constexpr std::int64_t kTime = 0x6553F100;  // job start and driver settings carry it little-endian

// One record as the spool holds it, spelled out: '@', the code, the payload
// length big-endian, the payload, then zero bytes to a multiple of four.
Bytes Rec(std::uint8_t code, const Bytes& payload) {
  // The length counts the payload only, while the padding counts the four header bytes too: the
  // name "Adult" gives 4 + 5 = 9 bytes, padded to 12, with 5 as its length.
  Bytes r = {'@', code, static_cast<std::uint8_t>(payload.size() >> 8), static_cast<std::uint8_t>(payload.size())};
  r.insert(r.end(), payload.begin(), payload.end());
  while (r.size() % 4 != 0) r.push_back(0);
  return r;
}
Bytes Rec(std::uint8_t code, std::initializer_list<std::uint8_t> payload) { return Rec(code, Bytes(payload)); }
// strlen leaves out the terminator, so text payloads are expected without one.
Bytes Text(std::uint8_t code, const char* text) { return Rec(code, Bytes(text, text + std::strlen(text))); }
void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }
Bytes operator+(Bytes a, const Bytes& b) {
  Append(a, b);
  return a;
}

class WriterTest : public platform::testing::PlatformTest {
 protected:
  // The clock is fixed because the job start and the driver settings carry the time, and the
  // header is compared byte for byte. The job describes a colour-only print with run-length
  // compression; tests change single fields from here.
  WriterTest() {
    clock().SetUnixSeconds(kTime);
    std::strcpy(job.platenName, "Adult");
    job.platenWidth = 1400;
    job.platenHeight = 1600;
    job.compression = 1;
    job.copies = 1;
    std::strcpy(job.documentName, "doc");
  }

  std::unique_ptr<PrintDataWriter> Make(std::int32_t stream, std::int32_t kind) {
    // The kinds are 0 for colour, 1 for white and 2 for highlight. The job's variants and debug
    // copy are handed over here, so a test must set them before it calls Make. Multi-pass reaches
    // colour writers only.
    PrintDataWriterConfig config{spool.user(), SpoolCapture::callback(), job.debugCopy, job.doublePrintVariant,
                                 job.rowCountVariant, stream, kind, kind == 0 ? job.multiPass : 0, &debugCopy};
    auto w = CreatePrintDataWriter(config);
    return w;
  }

  // The records the callback received on stream 0, after the preamble.
  testing::SplitJob Items() { return testing::SplitIntoItems(spool.job()); }

  ImgProcessJob job{};
  ImgProcessSettings settings{};
  SpoolCapture spool;
  DebugCopy debugCopy;  // the session's copy, shared by its writers
};

TEST_F(WriterTest, ColourOnlyHeaderIsExact) {
  auto w = Make(0, 0);
  ASSERT_EQ(WriteJobHeader(w.get(), job, settings), 0);

  Bytes expected(1200, 0);
  // The job start follows the 1200 zero bytes of the preamble and is no '@' record: it has its own
  // 12 bytes, with the mode letter at index 6 and the time in the last four, low byte first.
  Append(expected, {0x1B, '|', '1', '0', '@', 2, 'B', 0, 0x00, 0xF1, 0x53, 0x65});
  Append(expected, Rec(1, {2, 2}));
  Append(expected, Rec(51, {0, 0, 0, 0}));
  Append(expected, Rec(45, {0x00, 0xF1, 0x53, 0x65, 0, 0, 0, 0, 0, 0, 1, 0}));
  // At resolution index 0 one platen unit is 6 dots: 1400 and 1600 become 0x20D0 and 0x2580, sent
  // high byte first. The nine payload bytes are padded to a record of 16.
  Append(expected, Rec(4, {0xFF, 0x20, 0xD0, 0x25, 0x80, 0, 0, 0, 0}));  // 8400 x 9600 dots
  Append(expected, Text(52, "Adult"));
  Append(expected, Rec(5, {0, 1}));
  Append(expected, Text(34, "doc"));
  Append(expected, Rec(7, {0}));
  Append(expected, Rec(8, {0}));
  // A job without white still carries a white section, records 58 and 59, ahead of the colour
  // layer that 39 starts. The compress record with 5 then selects run-length for the rows.
  Append(expected, Rec(58, {1, 0, 0, 0}));
  Append(expected, Rec(59, {0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  Append(expected, Rec(39, {0, 0, 0, 0}));
  Append(expected, Rec(11, {5}));
  EXPECT_EQ(spool.job(), expected);
  for (const auto& call : spool.calls()) EXPECT_EQ(call.stream, 0);
}

TEST_F(WriterTest, WhiteJobWithHighlightSplitsTheHeaderOverThreeStreams) {
  settings.white = {1, 2, 1, 400, 2, 2, 0, 20, 300, 4};
  settings.keyColorOn = 1;
  // The key colour goes out low byte first, so record 62 holds 11 22 33. It follows the highlight
  // value 300, sent as 01 2C.
  settings.keyColorRgb = 0x00332211;
  settings.keyColorRadius = 50;
  settings.improveLevel = 10;
  settings.chromaLevel = 20;
  settings.inkVolumeIndex = 3;
  job.jobLetterSet = 2;
  // With white in the job the white writer takes stream 0, colour moves to stream 1 and highlight
  // to stream 2. The records for the whole job go to stream 0; the other two streams hold just the
  // start of their own layers and stay pending until their end of stream.
  auto color = Make(1, 0), white = Make(0, 1), highlight = Make(2, 2);
  ASSERT_EQ(WriteJobHeader(color.get(), job, settings), 0);
  ASSERT_EQ(WriteJobHeader(white.get(), job, settings), 0);
  ASSERT_EQ(WriteJobHeader(highlight.get(), job, settings), 0);

  EXPECT_EQ(spool.pending(1), Rec(39, {0, 0, 0, 0}) + Rec(11, {5}));
  EXPECT_EQ(spool.pending(2), Rec(11, {5})) << "the highlight start waits for the page end";
  const auto items = Items();
  ASSERT_TRUE(items.complete);
  EXPECT_EQ(testing::ItemCodes(items), (std::vector<int>{0x100, 1, 51, 45, 62, 4, 52, 5, 34, 7, 8, 58, 11}));
  EXPECT_EQ(items.items[0].payload[6], 'i');
  // After the four time bytes come improve level 10 and ink volume 3; chroma level 20 is at index
  // 9.
  EXPECT_EQ(items.items[3].payload, (Bytes{0x00, 0xF1, 0x53, 0x65, 10, 3, 0, 0, 0, 20, 1, 0}));
  EXPECT_EQ(items.items[4].payload, (Bytes{0, 4, 0x01, 0x2C, 1, 0x11, 0x22, 0x33, 50, 2, 0, 0}));
  EXPECT_EQ(items.items[11].payload, (Bytes{0, 0, 0, 0})) << "the caller's multi-level request";
}

TEST_F(WriterTest, JobModeLetters) {
  struct Case {
    std::int32_t set;
    bool colorOnly, whiteOnly;
    std::int32_t highlight;
    char letter;
  } cases[] = {{1, true, false, 300, 'B'}, {2, true, false, 300, 'E'}, {1, false, true, 0, 'F'},
               {1, false, true, 200, 'f'}, {2, false, true, 0, 'G'},   {2, false, true, 400, 'g'},
               {0, false, false, 0, 'H'},  {1, false, false, 300, 'h'}, {2, false, false, 0, 'I'},
               {2, false, false, 200, 'i'}};
  for (const Case& c : cases)
    EXPECT_EQ(SelectJobModeLetter(c.set, c.colorOnly, c.whiteOnly, c.highlight), c.letter) << c.letter;
}

TEST_F(WriterTest, ColourOnlyLayerEndWithoutRaster) {
  auto w = Make(0, 0);
  ASSERT_EQ(WriteJobHeader(w.get(), job, settings), 0);
  ASSERT_EQ(WriteLayerEnd(w.get()), 0);
  const auto items = Items();
  ASSERT_EQ(items.items.back().code, 18);
  // start 8 + compress 8 + end 16; the sum holds the compress record only.
  EXPECT_EQ(items.items.back().payload, (Bytes{0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 81}));
}

TEST_F(WriterTest, LineFeedsAndTheRowCountVariant) {
  for (std::int32_t variant : {0, 1}) {
    job.rowCountVariant = variant;
    // Each variant needs a capture of its own, as the fixture's spool would join both runs into
    // one job.
    SpoolCapture capture;
    PrintDataWriterConfig config{capture.user(), SpoolCapture::callback(), 0, 0, variant, 0, 0, 0};
    auto w = CreatePrintDataWriter(config);
    ASSERT_EQ(WriteLayerStart(w.get(), 0), 0);
    // Four feeds, one of them 0, give three records. The variant sends 6, 0 and 8 where the plain
    // form sends 5, 1 and 7, yet the writer's total counts what was asked for in both: 5 + 0 + 1 =
    // 6, without the 7 that comes after the row.
    ASSERT_EQ(WriteLineFeed(w.get(), 5), 0);
    ASSERT_EQ(WriteLineFeed(w.get(), 0), 0);
    ASSERT_EQ(WriteLineFeed(w.get(), 1), 0);
    const std::uint8_t row[2] = {0xFF, 0x00};
    ASSERT_EQ(WriteRasterRecord(w.get(), row, 0, 0), 0);
    ASSERT_EQ(WriteLineFeed(w.get(), 7), 0);
    std::int32_t feed = 0;
    ASSERT_EQ(GetWriterTotals(w.get(), nullptr, &feed, nullptr), 0);
    EXPECT_EQ(feed, 6) << "feeds before the first raster row";
    const auto items = testing::SplitIntoItems(capture.job());
    std::vector<std::uint16_t> sent;
    for (const auto& item : items.items)
      if (item.code == 9) sent.push_back(print_data::GetBE16(item.payload.data()));
    EXPECT_EQ(sent, variant ? (std::vector<std::uint16_t>{6, 0, 8}) : (std::vector<std::uint16_t>{5, 1, 7}));
  }
}

TEST_F(WriterTest, PrintCountIsCappedAt999) {
  // 999 is 0x03E7. Larger numbers are lowered to it without an error, and 0 copies are sent as 0.
  for (auto [copies, sent] : {std::pair{0, 0}, {999, 999}, {1000, 999}, {1500, 999}}) {
    SpoolCapture capture;
    PrintDataWriterConfig config{capture.user(), SpoolCapture::callback()};
    auto w = CreatePrintDataWriter(config);
    ASSERT_EQ(WritePrintCountRecord(*w, copies), 0);
    EXPECT_EQ(capture.job(), Rec(5, {static_cast<std::uint8_t>(sent >> 8), static_cast<std::uint8_t>(sent)})) << copies;
  }
}

TEST_F(WriterTest, TooLongCommentFailsTheHeaderButTheRestIsWritten) {
  std::memcpy(job.jobComment, "ABCDEFGHIJKLMNOPQR", 18);  // 18 characters, no terminator
  auto w = Make(0, 0);
  // A failed step does not end the header. The codes below are those of an ordinary colour header,
  // and only the comment record 6 is absent, so the result is the one sign of the failure.
  EXPECT_EQ(WriteJobHeader(w.get(), job, settings), kWriterCommentTooLong);
  EXPECT_EQ(testing::ItemCodes(Items()), (std::vector<int>{0x100, 1, 51, 45, 4, 52, 5, 34, 7, 8, 58, 59, 39, 11}));
}

TEST_F(WriterTest, HeaderKeepsTheLastFailureInStepOrder) {
  settings.xResolutionIndex = 7;  // resolution and platen fail with kWriterBadXResolution
  job.headMoveMode = 2;           // kWriterBadHeadMoveMode
  job.printMode = 5;              // kWriterBadPrintMode
  auto w = Make(0, 0);
  // Records 1, 51, 4 and 8 are missing, so four steps failed. Each later failure replaces the code
  // of an earlier one, and the head move mode is the last of the four; the result says nothing
  // about the others.
  EXPECT_EQ(WriteJobHeader(w.get(), job, settings), kWriterBadHeadMoveMode);
  EXPECT_EQ(testing::ItemCodes(Items()), (std::vector<int>{0x100, 45, 52, 5, 34, 7, 58, 59, 39, 11}));
  EXPECT_EQ(WriteJobHeader(nullptr, job, settings), kWriterBadHeader);
}

TEST_F(WriterTest, DebugCopyAddsChecksumsAndKeepsTheFile) {
  ASSERT_TRUE(platform::CreateFolders("C:\\ProgramData\\Quorvex"));
  // The old content 9, 9, 9 shows when the file is replaced: it must still be there after the
  // header and be gone after Finish.
  ASSERT_TRUE(platform::WriteWholeFile("C:\\ProgramData\\Quorvex\\prndata.dat", Bytes{9, 9, 9}));
  job.debugCopy = 1;
  // An empty name sends no record, so 34 and 52 do not appear in the list below. The index 16 used
  // further down relies on that.
  job.documentName[0] = 0;
  std::memset(job.platenName, 0, sizeof job.platenName);
  auto w = Make(0, 0);
  ASSERT_EQ(WriteJobHeader(w.get(), job, settings), 0);
  EXPECT_EQ(platform::ReadWholeFile("C:\\ProgramData\\Quorvex\\prndata.dat"), (Bytes{9, 9, 9}))
      << "the earlier copy stays until the job ends";
  ASSERT_TRUE(debugCopy.Finish());

  const auto items = Items();
  // Every accounted record is followed by its checksum; the empty white
  // section is not accounted.
  EXPECT_EQ(testing::ItemCodes(items), (std::vector<int>{0x100, 49, 1, 49, 51, 49, 45, 49, 4, 49, 5, 49, 7, 49, 8,
                                                         49, 58, 59, 39, 49, 11, 49}));
  std::uint32_t sequence = 0;
  for (std::size_t i = 1; i < items.items.size(); ++i) {
    // A checksum record has code 49 and belongs to the record just before it. Its payload is a
    // sequence number that starts at 1 and rises by one, then the word sum of that record, both
    // high byte first.
    if (items.items[i].code != 49) continue;
    const auto& previous = items.items[i - 1];
    Bytes record(spool.job().begin() + static_cast<std::ptrdiff_t>(previous.offset),
                 spool.job().begin() + static_cast<std::ptrdiff_t>(items.items[i].offset));
    while (!record.empty() && record.back() == 0 && previous.code != 0) record.pop_back();
    EXPECT_EQ(print_data::GetBE32(items.items[i].payload.data()), ++sequence);
    EXPECT_EQ(print_data::GetBE32(items.items[i].payload.data() + 4), print_data::WordSum(record));
  }
  // The file holds the preamble and every accounted record with its
  // checksum, padded, and nothing of the earlier job.
  const auto file = platform::ReadWholeFile("C:\\ProgramData\\Quorvex\\prndata.dat");
  ASSERT_TRUE(file.has_value());
  Bytes expected = spool.job();
  // Index 16 is record 58. Its 8 bytes and the 4 + 16 bytes of record 59 make the 28 that are cut
  // out, because the file takes accounted records only.
  const auto whiteSection = items.items[16].offset;
  expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(whiteSection),
                 expected.begin() + static_cast<std::ptrdiff_t>(whiteSection + 28));
  EXPECT_EQ(*file, expected);
}

TEST_F(WriterTest, DebugCopyOtherThanOneFailsEveryAccountedRecord) {
  job.debugCopy = 2;
  auto w = Make(0, 0);
  // A writer is created even with the value 2; the bad setting shows up only when a record is
  // accounted. The later line feed fails in the same way, and no file is made.
  EXPECT_EQ(WriteJobHeader(w.get(), job, settings), kWriterBadDebugCopy);
  EXPECT_EQ(WriteLineFeed(w.get(), 3), kWriterBadDebugCopy);
  EXPECT_FALSE(platform::FileExists("C:\\ProgramData\\Quorvex\\prndata.dat"));
}

TEST_F(WriterTest, DebugCopyFileFailuresAreIgnored) {
  job.debugCopy = 1;  // the folder "Quorvex" does not exist
  auto w = Make(0, 0);
  // A copy that cannot be written must not stop the print: the records go to the spool as usual,
  // and the trouble is visible only in the result of Finish.
  EXPECT_EQ(WriteJobHeader(w.get(), job, settings), 0);
  EXPECT_FALSE(debugCopy.Finish());
  EXPECT_FALSE(platform::FileExists("C:\\ProgramData\\Quorvex\\prndata.dat"));
}

TEST_F(WriterTest, SummedWhiteEndCountsTheHighlightStart) {
  settings.white = {1, 1, 0, 400, 0, 0, 0, 0, 300, 3};
  job.compression = 0;
  auto color = Make(1, 0), white = Make(0, 1), highlight = Make(2, 2);
  for (auto* w : {color.get(), white.get(), highlight.get()}) ASSERT_EQ(WriteJobHeader(w, job, settings), 0);
  const std::uint8_t row[4] = {0x80, 0, 0, 1};
  ASSERT_EQ(WriteRasterRecord(white.get(), row, 0, 0), 0);
  ASSERT_EQ(WriteLineFeed(highlight.get(), 3), 0);
  ASSERT_EQ(WriteRasterRecord(highlight.get(), row, 0, 0), 0);
  std::uint32_t wt, ws, ht, hs;
  std::int32_t wf, hf;
  // The totals have to be read before EndLayers, which adds records of its own. The checks below
  // add those records to the values taken here.
  ASSERT_EQ(GetWriterTotals(white.get(), &wt, &wf, &ws), 0);
  ASSERT_EQ(GetWriterTotals(highlight.get(), &ht, &hf, &hs), 0);
  ASSERT_EQ(EndLayers(color.get(), white.get(), highlight.get(), true, true), 0);

  const auto items = Items();
  ASSERT_EQ(items.items.back().code, 64) << "highlight start on stream 0";
  const auto onHighlight = testing::SplitIntoItems(spool.pending(2));
  ASSERT_EQ(onHighlight.items.back().code, 59);
  const Bytes& end = onHighlight.items.back().payload;
  // White and highlight share one end record. Its byte total covers both writers, the end record
  // itself with 4 + 16 = 20 bytes, and the 8 bytes of the highlight start.
  EXPECT_EQ(print_data::GetBE32(end.data()), wt + ht + 20 + 8);
  EXPECT_EQ(print_data::GetBE32(end.data() + 4), 0u);
  // The highlight start adds 132 to the byte sum: 64 for '@', 64 for its code and 4 for its other
  // bytes. The end record counts in the byte total but not in this sum.
  EXPECT_EQ(print_data::GetBE32(end.data() + 8), ws + hs + 132);
  // The line feed of 3 made on the highlight writer has its own field at the end; the second field
  // above stays 0, as the white writer made no feed.
  EXPECT_EQ(print_data::GetBE32(end.data() + 12), 3u);
  EXPECT_EQ(onHighlight.items[2].code, 60);

  // Ends of streams 2 then 1 place them into the job; the job end carries
  // the layer bits of the white and highlight layers.
  ASSERT_EQ(SendEndOfStream(highlight.get()), 0);
  ASSERT_EQ(SendEndOfStream(color.get()), 0);
  ASSERT_EQ(WriteJobEnd(color.get(), white.get(), highlight.get()), 0);
  EXPECT_EQ(testing::ItemCodes(Items()),
            (std::vector<int>{0x100, 1, 51, 45, 62, 4, 52, 5, 34, 7, 8, 58, 11, 60, 64, 11, 9, 60, 59, 39, 11, 18, 0x101}));
  // The 6 is 2 + 4, one bit for each of the two layers that had rows. The colour layer has only
  // its start and end records and adds no bit.
  EXPECT_EQ(Items().items.back().payload, (Bytes{0x1B, '|', '1', '0', '$', 6, 0, 0}));
}

TEST_F(WriterTest, HighlightWithoutRowsHasNoStartRecord) {
  settings.white = {1, 1, 0, 400, 0, 0, 0, 0, 200, 3};
  auto color = Make(1, 0), white = Make(0, 1), highlight = Make(2, 2);
  for (auto* w : {color.get(), white.get(), highlight.get()}) ASSERT_EQ(WriteJobHeader(w, job, settings), 0);
  ASSERT_EQ(EndLayers(color.get(), white.get(), highlight.get(), true, true), 0);
  EXPECT_EQ(testing::ItemCodes(testing::SplitIntoItems(spool.pending(2))), (std::vector<int>{11, 59}));
  const Bytes end = testing::SplitIntoItems(spool.pending(2)).items.back().payload;
  // The highlight writer's compress record makes its byte total non-zero,
  // so the 8 bytes of a highlight start are counted although none was sent.
  EXPECT_EQ(print_data::GetBE32(end.data()), 8u + 8u + 20u + 8u);
}

TEST_F(WriterTest, ByteLimitIsReportedAtFreeOnly) {
  auto w = Make(0, 0);
  ASSERT_EQ(WriteLayerStart(w.get(), 0), 0);
  // The total is set by hand, since writing that many bytes is out of the question here. The end
  // record takes 16 bytes, so limit - 15 ends one above the limit, and still the write itself
  // succeeds.
  w->byteTotal = kLayerByteLimit - 15;  // the end record brings it to the limit + 1
  EXPECT_EQ(WriteLayerEnd(w.get()), 0);
  EXPECT_EQ(print_data::GetBE32(Items().items.back().payload.data()), kLayerByteLimit + 1);
  EXPECT_EQ(ClosePrintDataWriter(*w), kWriterLayerTooLarge);

  // The limit itself is allowed: limit - 16 plus the 16 bytes of the end record is exactly the
  // limit, and closing gives 0.
  auto exact = Make(0, 0);
  exact->byteTotal = kLayerByteLimit - 16;
  EXPECT_EQ(WriteLayerEnd(exact.get()), 0);
  EXPECT_EQ(ClosePrintDataWriter(*exact), 0);
}

TEST_F(WriterTest, DotCountRecords) {
  std::vector<DotTable> color(4), white(4), high(1);
  for (int p = 0; p < 4; ++p) {
    // The totals 11, 12, 13 and 14 are halved in whole numbers for a multi-pass job, which gives
    // 5, 6, 6 and 7.
    color[p][kDotTotal] = 11u + p;
    white[p][kDotTotal] = 100u * (p + 1);
  }
  high[0][kDotTotal] = 5;
  job.multiPass = 1;
  auto w = Make(0, 0);
  ASSERT_EQ(WriteColorDotCount(w.get(), color), 0);
  // With true each plane sends its own total, and white is not halved although the job is
  // multi-pass. With false the first plane's 100 plus the highlight's 5 is sent for all four
  // planes.
  ASSERT_EQ(WriteWhiteDotCount(w.get(), white, {}, true), 0);
  ASSERT_EQ(WriteWhiteDotCount(w.get(), white, high, false), 0);
  ASSERT_EQ(WriteZeroWhiteDotCount(w.get()), 0);
  const auto items = Items();
  EXPECT_EQ(items.items[0].payload, (Bytes{0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 6, 0, 0, 0, 7})) << "halved";
  EXPECT_EQ(items.items[1].payload, (Bytes{0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 1, 44, 0, 0, 1, 144}));
  EXPECT_EQ(items.items[2].payload, (Bytes{0, 0, 0, 105, 0, 0, 0, 105, 0, 0, 0, 105, 0, 0, 0, 105}));
  EXPECT_EQ(items.items[3].payload, Bytes(16, 0));
  // An empty set of tables is refused with a code of its own and not sent as zeros; a zero count
  // has the separate call above.
  EXPECT_EQ(WriteColorDotCount(w.get(), {}), kWriterBadColourDotCount);
  EXPECT_EQ(WriteWhiteDotCount(w.get(), {}, {}, false), kWriterBadWhiteDotCount);
}

TEST_F(WriterTest, RunLengthAndZlibSwitchRecordsAndBadValues) {
  auto w = Make(0, 0);
  // Mode 2 is zlib and goes out as 6; there is no mode 3.
  EXPECT_EQ(WriteCompressRecord(w.get(), 2), 0);
  EXPECT_EQ(WriteCompressRecord(w.get(), 3), kWriterBadCompressMode);
  // The byte sent is the opposite of the flag: 0 goes out as 1, and 1 as 0.
  EXPECT_EQ(WriteScanDirection(w.get(), 0), 0);
  EXPECT_EQ(WriteScanDirection(w.get(), 1), 0);
  EXPECT_EQ(WriteScanDirection(w.get(), 2), kWriterBadDirectionValue);
  // The left margin comes first in the call but last in the record: 3 and 9 are sent as 9, then 3.
  EXPECT_EQ(WriteCRScan(w.get(), 3, 9), 0);
  const std::uint8_t row[1] = {1};
  // Planes run from 0 to 3, so 4 is the first one refused.
  EXPECT_EQ(WriteRasterRecord(w.get(), row, 4, 0), kWriterBadPlane);
  // The exact match also shows that the three refused calls left no bytes on the spool.
  EXPECT_EQ(spool.job(), Rec(11, {6}) + Rec(10, {1}) + Rec(10, {0}) + Rec(12, {0, 9, 0, 3}));
}

// A callback that refuses a record makes each operation return its own
// code; a null writer gives the operation's bad-writer code.
TEST_F(WriterTest, FailedWritesAndMissingWritersGiveTheWritersCodes) {
  spool.failWhen([](std::size_t, const testing::CallbackCall&) { return true; });
  auto w = Make(0, 0);
  const std::uint8_t row[1] = {1};
  const char text[8] = "comment";
  // Each operation is run twice, with a refusing callback and with a null writer. The line feed in
  // the table uses 2, because a feed of 0 sends no record and so has nothing to be refused.
  struct Case {
    const char* name;
    std::int32_t failed, bad;
    std::function<std::int32_t(PrintDataWriter*)> op;
  } cases[] = {
      {"layer start", kWriterLayerStartFailed, kWriterBadLayerStart,
       [](PrintDataWriter* x) { return WriteLayerStart(x, 0); }},
      {"compress none", kWriterNoCompressFailed, kWriterBadCompress,
       [](PrintDataWriter* x) { return WriteCompressRecord(x, 0); }},
      {"compress rle", kWriterCompressFailed, kWriterBadCompress,
       [](PrintDataWriter* x) { return WriteCompressRecord(x, 1); }},
      {"cr scan", kWriterCRScanFailed, kWriterBadCRScan, [](PrintDataWriter* x) { return WriteCRScan(x, 0, 0); }},
      {"line feed", kWriterLineFeedFailed, kWriterBadLineFeed, [](PrintDataWriter* x) { return WriteLineFeed(x, 2); }},
      {"direction", kWriterScanDirectionFailed, kWriterBadScanDirection,
       [](PrintDataWriter* x) { return WriteScanDirection(x, 0); }},
      {"zero raster", kWriterZeroRasterFailed, kWriterBadZeroRaster,
       [](PrintDataWriter* x) { return WriteZeroRaster(x); }},
      {"raster", kWriterRasterFailed, kWriterBadRaster,
       [&](PrintDataWriter* x) { return WriteRasterRecord(x, row, 0, 0); }},
      {"layer end", kWriterLayerEndFailed, kWriterBadLayerEnd, [](PrintDataWriter* x) { return WriteLayerEnd(x); }},
      {"summed end", kWriterSummedWhiteEndFailed, kWriterBadLayerEnd,
       [](PrintDataWriter* x) { return WriteSummedWhiteEnd(x, 0, 0, 0, 0); }},
      {"highlight start", kWriterHighlightStartFailed, kWriterBadHighlightStart,
       [](PrintDataWriter* x) { return WriteHighlightStart(x); }},
      {"zero white count", kWriterZeroWhiteDotCountFailed, kWriterBadZeroWhiteDotCount,
       [](PrintDataWriter* x) { return WriteZeroWhiteDotCount(x); }},
      {"job end", kWriterJobEndFailed, kWriterBadJobEnd,
       [](PrintDataWriter* x) { return WriteJobEnd(x, nullptr, nullptr); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.op(w.get()), c.failed) << c.name;
    EXPECT_EQ(c.op(nullptr), c.bad) << c.name;
  }
  // These steps take the writer by reference, so they have no null case. Two entries stand out:
  // the colour position gives 0 although the callback refuses everything, and a comment whose
  // first piece is refused gives the code for a too long comment.
  struct HeaderCase {
    const char* name;
    std::int32_t failed;
    std::function<std::int32_t(PrintDataWriter&)> op;
  } headerCases[] = {
      {"preamble", kWriterPreambleFailed, [](PrintDataWriter& x) { return WritePreamble(x, 1200); }},
      {"job start", kWriterJobStartFailed, [](PrintDataWriter& x) { return WriteJobStart(x, 0, true, false, 0, 0); }},
      {"resolution", kWriterResolutionFailed, [](PrintDataWriter& x) { return WriteResolutionRecord(x, 0, 0); }},
      {"print mode", kWriterPrintModeFailed, [](PrintDataWriter& x) { return WritePrintModeRecord(x, 0, 0, 0); }},
      {"colour position", 0, [](PrintDataWriter& x) { return WriteColorPosAdjust(x, 1); }},
      {"driver settings", kWriterDriverSettingsFailed,
       [](PrintDataWriter& x) { return WriteDriverSettingsRecord(x, 0, 0, 0, 0, 0, 0, 0); }},
      {"platen", kWriterPlatenFailed, [this](PrintDataWriter& x) { return WritePlatenRecord(x, job, 0, 0); }},
      {"comment", kWriterCommentTooLong, [&](PrintDataWriter& x) { return WriteTextRecord(x, 6, text); }},
      {"print count", kWriterPrintCountFailed, [](PrintDataWriter& x) { return WritePrintCountRecord(x, 1); }},
      {"bidi", kWriterBidiShiftFailed, [](PrintDataWriter& x) { return WriteBidiShiftRecord(x, 0); }},
      {"head move", kWriterHeadMoveModeFailed, [](PrintDataWriter& x) { return WriteHeadMoveModeRecord(x, 0); }},
      {"empty white", kWriterEmptyWhiteSectionFailed, [](PrintDataWriter& x) { return WriteEmptyWhiteSection(x); }},
  };
  for (const HeaderCase& c : headerCases) EXPECT_EQ(c.op(*w), c.failed) << c.name;
  EXPECT_EQ(w->byteSum, 0u) << "refused records are not accounted";

  // Only the text piece refused: the text code.
  SpoolCapture second;
  // A text record reaches the callback in more than one piece, and recordComplete is 1 on its
  // last. The header thus passes and the text is refused; which code comes back depends on the
  // record code, 6, 52 or 34.
  second.failWhen([](std::size_t, const testing::CallbackCall& call) { return call.recordComplete == 1; });
  PrintDataWriterConfig config{second.user(), SpoolCapture::callback()};
  auto v = CreatePrintDataWriter(config);
  EXPECT_EQ(WriteTextRecord(*v, 6, text), kWriterCommentFailed);
  EXPECT_EQ(WriteTextRecord(*v, 52, text), kWriterPlatenNameFailed);
  EXPECT_EQ(WriteTextRecord(*v, 34, text), kWriterJobNameFailed);
  EXPECT_EQ(SendEndOfStream(v.get()), 0);
  EXPECT_EQ(SendEndOfStream(nullptr), kWriterBadEndOfStream);
}

TEST_F(WriterTest, PlatenToDotsAndResolutionCodes) {
  job.platenWidth = 1000;
  job.platenHeight = 1250;
  job.platenOffsetX = 200;
  job.platenOffsetY = -75;
  PlatenDots dots{};
  // Index 1 means 4.5 dots per platen unit and index 2 means 3: 1000 becomes 4500 and 1250 becomes
  // 3750. Offsets are scaled alike and keep their sign, so -75 becomes -225.
  ASSERT_EQ(PlatenToDots(job, 1, 2, &dots), 0);
  EXPECT_EQ(dots.width, 4500);
  EXPECT_EQ(dots.height, 3750);
  EXPECT_EQ(dots.offsetX, 900);
  EXPECT_EQ(dots.offsetY, -225);
  EXPECT_EQ(PlatenToDots(job, 4, 0, &dots), kWriterBadXResolution);
  // When both indexes are bad, the code for y is the one returned.
  EXPECT_EQ(PlatenToDots(job, 4, 3, &dots), kWriterBadYResolution);
  auto w = Make(0, 0);
  // The codes sent run against the indexes: 0, 1 and 2 become 2, 1 and 0, while x index 3 stays 3.
  // Only x has an index 3, as the check after the loop shows.
  for (auto [x, y, code] : {std::tuple{0, 0, Bytes{2, 2}}, {1, 1, Bytes{1, 1}}, {2, 2, Bytes{0, 0}}, {3, 0, Bytes{3, 2}}}) {
    SpoolCapture capture;
    PrintDataWriterConfig config{capture.user(), SpoolCapture::callback()};
    auto v = CreatePrintDataWriter(config);
    ASSERT_EQ(WriteResolutionRecord(*v, x, y), 0);
    EXPECT_EQ(capture.job(), Rec(1, {code[0], code[1]}));
  }
  EXPECT_EQ(WriteResolutionRecord(*w, 0, 3), kWriterBadYResolution);
  EXPECT_EQ(WriteResolutionRecord(*w, 4, 0), kWriterBadXResolution);
}

TEST_F(WriterTest, PrintModeBytes) {
  struct Case {
    std::int32_t mode, uni, multi, variant;
    Bytes payload;
  } cases[] = {{0, 0, 0, 0, {0, 0, 0, 0}},       {1, 0, 0, 0, {0x08, 0, 0, 0}}, {1, 0, 0, 1, {0x18, 0, 0, 0}},
               {2, 1, 1, 0, {0x03, 0, 1, 0}}};
  for (const Case& c : cases) {
    SpoolCapture capture;
    // The fourth field is the double-print variant. In the table it turns the first byte of mode 1
    // from 0x08 into 0x18.
    PrintDataWriterConfig config{capture.user(), SpoolCapture::callback(), 0, c.variant};
    auto w = CreatePrintDataWriter(config);
    ASSERT_EQ(WritePrintModeRecord(*w, c.mode, c.uni, c.multi), 0);
    EXPECT_EQ(capture.job(), Rec(51, {c.payload[0], c.payload[1], c.payload[2], c.payload[3]}));
  }
  SpoolCapture capture;
  PrintDataWriterConfig config{capture.user(), SpoolCapture::callback()};
  auto w = CreatePrintDataWriter(config);
  EXPECT_EQ(WritePrintModeRecord(*w, 3, 0, 0), kWriterBadPrintMode);
  // Values outside their range are refused, not clamped as the print count is: 41 and -1 in the
  // driver settings, a bidi shift of 9, and a head move mode of -1.
  EXPECT_EQ(WriteDriverSettingsRecord(*w, 41, 0, 0, 0, 0, 0, 0), kWriterBadDriverSettings);
  EXPECT_EQ(WriteDriverSettingsRecord(*w, 0, -1, 0, 0, 0, 0, 0), kWriterBadDriverSettings);
  EXPECT_EQ(WriteBidiShiftRecord(*w, 9), kWriterBadBidiShift);
  EXPECT_EQ(WriteHeadMoveModeRecord(*w, -1), kWriterBadHeadMoveMode);
}

}  // namespace
}  // namespace engine
