// The transparency reader on streams built byte by byte.
#include "transparency_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_codes/side_file_codes.h"
#include "platform/files/files.h"
#include "platform/testing/platform_fixture.h"
#include "side_file_lines.h"
#include "transparency_kernels.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record stream as the spool stores it: every piece padded to four bytes.
struct Stream {
  Bytes bytes;
  // The stream header is 16 bytes: a four-byte tag, a four-byte length of 8 for what follows, then
  // the width with its high byte first.
  explicit Stream(std::uint16_t width) {
    bytes = {0x23, 0x23, 0, 0, 0, 0, 0, 8, static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width),
             7, 9, 0, 0, 0, 0};
  }
  // Appends one record as two pieces, a 16-byte row header (0x56) and the data (0x57) with its
  // trims. It returns the stream so that calls chain; the tests chain rows in rising order.
  Stream& row(std::uint16_t number, std::uint16_t left, std::uint16_t right, const Bytes& data) {
    const Bytes header = {0x23, 0x23, 0, 0x56, 0, 0, 0, 8, static_cast<std::uint8_t>(number >> 8),
                          static_cast<std::uint8_t>(number), 0, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), header.begin(), header.end());
    // The stored length counts the four trim bytes and the data but not the padding. Five data
    // bytes store 9, while the piece grows from 17 to 20 bytes.
    const std::size_t stored = data.size() + 4;
    const Bytes head = {0x23, 0x23, 0, 0x57, 0, 0, static_cast<std::uint8_t>(stored >> 8),
                        static_cast<std::uint8_t>(stored), static_cast<std::uint8_t>(left >> 8),
                        static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(right >> 8),
                        static_cast<std::uint8_t>(right)};
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    return *this;
  }
};

constexpr std::uint16_t kFull = 65280;

class TransparencyReaderTest : public platform::testing::PlatformTest {
 protected:
  std::string path_ = (root() / "trans.bin").string();

  // The error starts at 1, so a successful open has to write 0 itself. A reader must come back
  // exactly when no error is expected; otherwise the caller gets null.
  std::unique_ptr<TransparencyReader> open(const Bytes& bytes, bool white, std::int32_t expectedError = 0) {
    EXPECT_TRUE(platform::WriteWholeFile(path_, bytes));
    std::int32_t error = 1;
    auto reader = OpenTransparency(path_.c_str(), white, &error);
    EXPECT_EQ(error, expectedError);
    EXPECT_EQ(reader != nullptr, expectedError == 0);
    return reader;
  }
};

// A five-plane row of `width` + 2 pixels, full ink, the line starting at 1.
std::unique_ptr<PlaneBuffer> FullRow(std::int32_t width) {
  // The two extra pixels stand as guards, one on each side of the line, to show a write outside
  // it.
  auto buffer = CreatePlaneBuffer(1, width + 2, 5, true);
  for (int p = 0; p < 5; ++p) std::fill_n(buffer->row(0).widePlane(p), width + 2, kFull);
  return buffer;
}

TEST_F(TransparencyReaderTest, ScalesRecordedRowsAndLeavesTheOthers) {
  // Row 1: 255 255 0 0 0 0 255 255 (trims 2 and 2, a raw span of 4, no
  // padding). Row 3: a coded span whose repeat run is followed by literals.
  Stream stream(8);
  // Row 1 has 4 data bytes for a span of 8 - 2 - 2 = 4, so they are raw greys. Row 3 has 5 bytes
  // for a span of 8, so they are coded: 0xFB repeats the next byte 257 - 251 = 6 times, and 0x01
  // takes the next 1 + 1 = 2 bytes as they are.
  stream.row(1, 2, 2, {0, 0, 0, 0}).row(3, 0, 0, {0xFB, 128, 0x01, 255, 0});
  for (const bool white : {false, true}) {
    // A reader moves forward through its stream and is told about white when opened, so each
    // setting needs a new one.
    auto reader = open(stream.bytes, white);
    ASSERT_TRUE(reader);
    const std::vector<Bytes> expectedGrey = {
        {255, 255, 255, 255, 255, 255, 255, 255}, {255, 255, 0, 0, 0, 0, 255, 255},
        {255, 255, 255, 255, 255, 255, 255, 255}, {128, 128, 128, 128, 128, 128, 255, 0},
        {255, 255, 255, 255, 255, 255, 255, 255}};
    for (std::int32_t row = 0; row < 5; ++row) {
      // The line is scaled in place, so each row starts from a fresh buffer of full ink.
      auto buffer = FullRow(8);
      PlaneRow& planes = buffer->row(0);
      ASSERT_EQ(ApplyTransLine(reader.get(), planes, 8, 1, row), 0) << row;
      for (std::int32_t x = 0; x < 8; ++x) {
        // Full ink is 255 x 256, so grey g leaves 256 g of it on the inks.
        // White goes through its own curve: none at grey 0, 10899 at 128
        // (the test below), all of it at 255.
        const std::uint8_t g = expectedGrey[row][x];
        for (int p = 0; p < 4; ++p) EXPECT_EQ(planes.widePlane(p)[1 + x], 256 * g) << row << " " << x;
        const std::uint16_t whiteOfGrey = g == 0 ? 0 : g == 128 ? 10899 : kFull;
        EXPECT_EQ(planes.widePlane(4)[1 + x], white ? whiteOfGrey : kFull) << row << " " << x;
      }
      for (int p = 0; p < 5; ++p) {  // outside the line
        EXPECT_EQ(planes.widePlane(p)[0], kFull);
        EXPECT_EQ(planes.widePlane(p)[9], kFull);
      }
    }
    // Row 4 lies past the last record, so asking for it has taken the reader to the end of the
    // stream.
    EXPECT_EQ(reader->currentRow, kTransAfterLastRow);
  }
}

TEST_F(TransparencyReaderTest, GreyHalfScalesColourLinearlyAndWhiteThroughItsCurve) {
  Stream stream(1);
  stream.row(0, 0, 0, {128});
  auto reader = open(stream.bytes, true);
  auto buffer = FullRow(1);
  ASSERT_EQ(ApplyTransLine(reader.get(), buffer->row(0), 1, 1, 0), 0);
  // The inks keep 256 x 128 = 32768, about half, while white keeps only about a sixth at the same
  // grey.
  EXPECT_EQ(buffer->row(0).widePlane(2)[1], 32768);
  EXPECT_EQ(buffer->row(0).widePlane(4)[1], 10899);
}

TEST_F(TransparencyReaderTest, RecordsBelowTheLineArePassedOver) {
  Stream stream(2);
  // The first line asked for is row 2, so the reader must step over two records whose grey 0 would
  // have removed all ink. Row 2 trims one pixel on the right: its single byte covers pixel 0, and
  // pixel 1 counts as white.
  stream.row(0, 0, 0, {0, 0}).row(1, 0, 0, {0, 0}).row(2, 0, 1, {51});
  auto reader = open(stream.bytes, false);
  auto buffer = FullRow(2);
  ASSERT_EQ(ApplyTransLine(reader.get(), buffer->row(0), 2, 1, 2), 0);
  EXPECT_EQ(buffer->row(0).widePlane(0)[1], 13056) << "grey 51 is a fifth: 65280 / 5";
  EXPECT_EQ(buffer->row(0).widePlane(0)[2], kFull);
}

TEST_F(TransparencyReaderTest, CodesOnShortLongAndCorruptStreams) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::int32_t openCode;
    std::int32_t lineCode;  // of line 0, 4 pixels
  };
  const Bytes row0 = {0x23, 0x23, 0, 0x56, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0};
  // Takes its first part by value, so header and row0 stay unchanged and the calls can be nested.
  auto with = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Bytes header = Stream(4).bytes;
  // Unlike Stream::row, the length here is given freely, so it can disagree with the bytes that
  // follow. The trims are written as one byte each and must stay below 256.
  auto dataHead = [](std::uint32_t stored, std::uint16_t left, std::uint16_t right) {
    return Bytes{0x23, 0x23, 0, 0x57, static_cast<std::uint8_t>(stored >> 24), static_cast<std::uint8_t>(stored >> 16),
                 static_cast<std::uint8_t>(stored >> 8), static_cast<std::uint8_t>(stored), 0,
                 static_cast<std::uint8_t>(left), 0, static_cast<std::uint8_t>(right)};
  };
  // Stored lengths include the 4 trim bytes: 6 means two data bytes, and the zeros after them are
  // padding. For a span of 4, 0xFD repeats 257 - 253 = 4 times and fits, 0xFC gives 5 and runs
  // over, 0xFF gives 2 and falls short. In the repeat without its byte, length 5 leaves only the
  // code itself, so the padding zero after it must not be taken as the value.
  const Case cases[] = {
      {"short header", Bytes(header.begin(), header.begin() + 15), kTransReaderBadHeader, 0},
      {"header of another kind", with({0x23, 0x23, 0, 0x56}, Bytes(header.begin() + 4, header.end())),
       kTransReaderBadHeader, 0},
      {"no rows", header, 0, 0},
      {"short row header", with(header, Bytes(row0.begin(), row0.begin() + 10)), 0, kTransReaderBadRowHeader},
      {"row header of another kind", with(header, with({0x23, 0x23, 0, 0x57}, Bytes(row0.begin() + 4, row0.end()))), 0,
       kTransReaderBadRowHeader},
      {"row without data", with(header, row0), 0, kTransReaderBadDataHead},
      {"data head of another kind", with(header, with(row0, {0x23, 0x23, 0, 0x56, 0, 0, 0, 8, 0, 0, 0, 0})), 0,
       kTransReaderBadDataHead},
      {"length below its own field", with(header, with(row0, dataHead(3, 0, 0))), 0, kTransReaderDataTooLong},
      {"trims wider than the row", with(header, with(row0, dataHead(4, 3, 2))), 0, kTransReaderDataTooLong},
      {"data longer than the span", with(header, with(row0, with(dataHead(8, 1, 0), {1, 2, 3, 4}))), 0,
       kTransReaderDataTooLong},
      {"huge length", with(header, with(row0, dataHead(0xFFFFFFFF, 0, 0))), 0, kTransReaderDataTooLong},
      {"short data", with(header, with(row0, with(dataHead(8, 0, 0), {1, 2}))), 0, kTransReaderShortData},
      {"run past the span", with(header, with(row0, with(dataHead(6, 0, 0), {0xFC, 7, 0, 0}))), 0, kTransReaderBadRun},
      {"literal past the span", with(header, with(row0, with(dataHead(7, 0, 0), {0x03, 1, 2, 0}))), 0,
       kTransReaderBadRun},
      {"code shorter than the span", with(header, with(row0, with(dataHead(6, 0, 0), {0xFF, 7, 0, 0}))), 0,
       kTransReaderBadRun},
      {"repeat without its byte", with(header, with(row0, with(dataHead(5, 0, 1), {0xFE, 0, 0, 0}))), 0,
       kTransReaderBadRun},
      {"good coded row", with(header, with(row0, with(dataHead(6, 0, 0), {0xFD, 7, 0, 0}))), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reader = open(c.bytes, true, c.openCode);
    // A stream refused at opening has no reader, so its lineCode is not looked at.
    if (!reader) continue;
    auto buffer = FullRow(4);
    EXPECT_EQ(ApplyTransLine(reader.get(), buffer->row(0), 4, 1, 0), c.lineCode);
    // After a failure the reader is no longer at a known record, so the next line must return the
    // same code instead of reading on. The ink must still be full after both calls, which shows
    // that a failed line changes nothing.
    if (c.lineCode < 0) {  // a broken stream stays broken
      EXPECT_EQ(ApplyTransLine(reader.get(), buffer->row(0), 4, 1, 1), c.lineCode);
      EXPECT_EQ(buffer->row(0).widePlane(0)[1], kFull);
    }
  }

  std::int32_t error = 0;
  EXPECT_FALSE(OpenTransparency((root() / "missing").string().c_str(), false, &error));
  EXPECT_EQ(error, kTransReaderNotOpened);
  auto buffer = FullRow(4);
  // A null reader gives the same code as a corrupt run, so that code alone does not tell the two
  // apart.
  EXPECT_EQ(ApplyTransLine(nullptr, buffer->row(0), 4, 1, 0), kTransReaderBadRun);
}

TEST_F(TransparencyReaderTest, LineOfAnotherWidthFailsEvenWithoutARecord) {
  Stream stream(4);
  stream.row(5, 0, 0, {0, 0, 0, 0});
  auto reader = open(stream.bytes, false);
  auto buffer = FullRow(4);
  EXPECT_EQ(ApplyTransLine(reader.get(), buffer->row(0), 3, 1, 0), kTransReaderWidth);
  // A wrong width, unlike a broken stream, does not stick: the same reader accepts the next line
  // of the right width.
  EXPECT_EQ(ApplyTransLine(reader.get(), buffer->row(0), 4, 1, 0), 0);
  // A line that does not fit its plane row is refused before anything is read.
  EXPECT_EQ(ApplyTransLine(reader.get(), buffer->row(0), 4, 3, 5), kTransReaderLineSpan);
  auto four = CreatePlaneBuffer(1, 4, 4, true);
  // The refused line started at 3 and needed 3 + 4 = 7 of 6 pixels. As nothing was read for it,
  // the record of row 5 is still ahead, and its grey 0 clears the ink here.
  EXPECT_EQ(ApplyTransLine(reader.get(), four->row(0), 4, 0, 5), 0);  // no white: four planes do
  EXPECT_EQ(four->row(0).widePlane(3)[0], 0);
}

}  // namespace
}  // namespace engine
