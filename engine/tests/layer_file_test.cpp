// Layer files: written from bands, read back as the colour stage's mask.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine_codes/side_file_codes.h"
#include "layer_file_writer.h"
#include "layer_mask_reader.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/testing/platform_fixture.h"
#include "rgb_band.h"
#include "side_file_lines.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The three channels differ from each other, so a reader or writer that swapped two of them would
// miss the key.
constexpr std::int32_t kKey[3] = {10, 200, 30};
// Any value but 0 would do: the mask clears samples to 0, so a kept sample must look different.
constexpr std::uint16_t kInk = 0x1234;

// A band of `rows` rows of `width` black pixels.
struct Band : testing::RgbBand {
  Band(std::int32_t w, std::int32_t h) : RgbBand(w, h) {}
  void set(std::int32_t x, std::int32_t y, const std::int32_t rgb[3]) {
    RgbBand::set(x, y, static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                 static_cast<std::uint8_t>(rgb[2]));
  }
  // This is the tests' own idea of a key pixel, all three bytes equal, and the round trip compares
  // the mask read from the file with it.
  bool isKey(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* p = pixel(x, y);
    return p[0] == kKey[0] && p[1] == kKey[1] && p[2] == kKey[2];
  }
};

class LayerFileTest : public platform::testing::PlatformTest {
 protected:
  std::string path_ = (root() / "layer.bin").string();

  // A file that is missing or cannot be read gives an empty vector, so a comparison with expected
  // bytes fails instead of crashing.
  Bytes fileBytes() { return platform::ReadWholeFile(path_).value_or(Bytes{}); }

  std::unique_ptr<LayerFileWriter> open(std::int32_t width) {
    // The error starts at 1 so that the check below proves that a successful open writes 0 to it.
    std::int32_t error = 1;
    auto w = OpenLayerFileWriter(path_.c_str(), kKey, width, &error);
    EXPECT_EQ(error, 0);
    return w;
  }

  // Writes a file of raw bytes for the reader.
  void writeFile(const Bytes& bytes) { ASSERT_TRUE(platform::WriteWholeFile(path_, bytes)); }
};

// Five wide planes filled with kInk.
std::unique_ptr<PlaneBuffer> InkedRow(std::int32_t width) {
  auto buffer = CreatePlaneBuffer(1, width, 5, true);
  for (int p = 0; p < 5; ++p) std::fill_n(buffer->row(0).widePlane(p), width, kInk);
  return buffer;
}

// Nine pixels need (9 + 7) / 8 = 2 mask bytes, the smallest case where a row spills into a second
// byte. The header holds that count in four bytes, low byte first, while a record's length has its
// high byte first (00 02). The first pixel of each mask byte is its top bit, so pixels 0 and 8
// give 80 80.
TEST_F(LayerFileTest, WidthNineWritesTheDocumentedBytes) {
  Band band(9, 3);
  band.set(0, 1, kKey);
  band.set(8, 1, kKey);
  const std::int32_t nearKey[3] = {10, 200, 31};
  band.set(4, 2, nearKey);  // one byte off: not the key
  auto w = open(9);
  ASSERT_EQ(WriteLayerFileBand(w.get(), band.pixels.data(), &band.info), 0);
  // With null pixels the height still comes from the band's info, so three blank records follow.
  ASSERT_EQ(WriteLayerFileBand(w.get(), nullptr, &band.info), 0);
  ASSERT_EQ(CloseLayerFileWriter(std::move(w)), 0);
  EXPECT_EQ(fileBytes(), (Bytes{0x02, 0x00, 0x00, 0x00,                                  // rowBytes 2
                                0x40, 0x0D, 0x00, 0x00,                                  // row 0 blank
                                0x40, 0x0E, 0x00, 0x02, 0x80, 0x80,                      // pixels 0 and 8
                                0x40, 0x0D, 0x00, 0x00,                                  // near key only
                                0x40, 0x0D, 0x00, 0x00, 0x40, 0x0D, 0x00, 0x00,          // null band
                                0x40, 0x0D, 0x00, 0x00}));
}

TEST_F(LayerFileTest, RoundTripGivesTheKeyColourMaskOfTheImage) {
  // A page of random colours drawn from a small palette that holds the key,
  // so that key pixels are frequent, written in bands of uneven height.
  constexpr std::int32_t kWidth = 77, kHeight = 23, kStart = 5;
  // The third colour is one step away from the key in blue, so a loose comparison would mark
  // pixels that `isKey` does not.
  const std::int32_t palette[4][3] = {{kKey[0], kKey[1], kKey[2]}, {255, 255, 255}, {10, 200, 29}, {0, 0, 0}};
  std::mt19937 random(7);
  Band page(kWidth, kHeight);
  for (std::int32_t y = 0; y < kHeight; ++y)
    for (std::int32_t x = 0; x < kWidth; ++x)
      if (y % 7 != 3) page.set(x, y, palette[random() % 4]);  // every seventh row without a key pixel

  auto w = open(kWidth);
  // The step adds the old height to `first` before it works out the next one; the other order
  // would skip or repeat rows. The heights run 1, 3, 5, 2, 4, 6 and then 3, cut to 2 by the page
  // end, which makes 23 rows.
  for (std::int32_t first = 0, height = 1; first < kHeight; first += height, height = height % 5 + 2) {
    Band band(kWidth, std::min(height, kHeight - first));
    // Band and page have the same width and so the same stride, which lets whole rows be copied in
    // one run.
    std::copy_n(page.pixels.begin() + first * page.stride(), band.pixels.size(), band.pixels.begin());
    ASSERT_EQ(WriteLayerFileBand(w.get(), band.pixels.data(), &band.info), 0);
  }
  ASSERT_EQ(CloseLayerFileWriter(std::move(w)), 0);

  std::int32_t error = 1;
  auto reader = OpenLayerMask(path_.c_str(), &error);
  ASSERT_TRUE(reader) << error;
  EXPECT_EQ(error, 0);
  for (std::int32_t y = 0; y < kHeight; ++y) {
    // Each line gets a freshly inked row, because the mask clears samples in place and zeros left
    // from the line before would hide a mistake. The three extra samples leave room to check
    // beyond the span.
    auto buffer = InkedRow(kStart + kWidth + 3);
    // The reader moves on by one record with each successful call, so the lines must be asked for
    // in page order, blank rows included.
    ASSERT_EQ(ApplyMaskLine(reader.get(), buffer->row(0), kWidth, kStart), 0) << "row " << y;
    for (int p = 0; p < 5; ++p) {
      const std::uint16_t* plane = buffer->row(0).widePlane(p);
      for (std::int32_t x = 0; x < kWidth; ++x)
        ASSERT_EQ(plane[kStart + x], page.isKey(x, y) ? kInk : 0) << "row " << y << " pixel " << x;
      EXPECT_EQ(plane[kStart - 1], kInk);  // outside the line's span: untouched
      EXPECT_EQ(plane[kStart + kWidth], kInk);
    }
  }
  // The file holds exactly one record per page row.
  auto buffer = InkedRow(kStart + kWidth);
  EXPECT_EQ(ApplyMaskLine(reader.get(), buffer->row(0), kWidth, kStart), kLayerReaderPastEnd);
}

TEST_F(LayerFileTest, PureWhiteKeyMarksOnlyPureWhitePixels) {
  const std::int32_t white[3] = {255, 255, 255};
  std::int32_t error = 0;
  auto w = OpenLayerFileWriter(path_.c_str(), white, 4, &error);
  Band band(4, 1);
  // The middle two colours miss white in the last and in the first byte only, so both ends of the
  // comparison are tried. Pixels 0 and 3 match, which gives the bits 1001 and four zero bits of
  // padding: 90.
  const std::int32_t colours[4][3] = {{255, 255, 255}, {255, 255, 254}, {254, 255, 255}, {255, 255, 255}};
  for (int x = 0; x < 4; ++x) band.set(x, 0, colours[x]);
  ASSERT_EQ(WriteLayerFileBand(w.get(), band.pixels.data(), &band.info), 0);
  ASSERT_EQ(CloseLayerFileWriter(std::move(w)), 0);
  EXPECT_EQ(fileBytes(), (Bytes{1, 0, 0, 0, 0x40, 0x0E, 0x00, 0x01, 0x90}));
}

TEST_F(LayerFileTest, BandOfAnotherMaskWidthIsRefusedAndNothingWritten) {
  struct Case {
    std::int32_t bandWidth;
    std::int32_t code;
  };
  // Bands are compared by mask bytes, not by pixels: widths 17 to 24 all need 3 bytes and pass,
  // while 25 needs 4 and 8 needs 1.
  for (const Case c :
       {Case{25, kLayerWriterBandWidth}, Case{8, kLayerWriterBandWidth}, Case{17, 0}, Case{23, 0}, Case{24, 0}}) {
    auto w = open(17);  // rowBytes 3
    Band band(c.bandWidth, 2);
    EXPECT_EQ(WriteLayerFileBand(w.get(), band.pixels.data(), &band.info), c.code) << c.bandWidth;
    // A refused band does not make the writer fail, so closing still succeeds and leaves a file
    // with the header alone.
    ASSERT_EQ(CloseLayerFileWriter(std::move(w)), 0);
    // An accepted band of two rows without the key adds two blank records of 4 bytes to the 4-byte
    // header, 12 in all.
    EXPECT_EQ(fileBytes().size(), c.code == 0 ? 4u + 2 * 4 : 4u) << c.bandWidth;
  }
}

TEST_F(LayerFileTest, WriterFailureCodes) {
  std::int32_t error = 0;
  // (524281 + 7) / 8 = 65536, one more than the two length bytes of a record can hold; 524280
  // pixels would still fit with 65535.
  EXPECT_FALSE(OpenLayerFileWriter(path_.c_str(), kKey, 524281, &error));
  EXPECT_EQ(error, kLayerWriterNoRowMemory);  // a mask row of 65,536 bytes cannot be described
  EXPECT_FALSE(OpenLayerFileWriter(path_.c_str(), kKey, -1, &error));
  EXPECT_EQ(error, kLayerWriterNoRowMemory);
  EXPECT_FALSE(OpenLayerFileWriter((root() / "no-such-folder" / "x").string().c_str(), kKey, 8, &error));
  EXPECT_EQ(error, kLayerWriterNotCreated);
  // The fault is set before the open, so the first write it meets is the header's.
  platform::InjectFault(platform::Fault::FileWrite, "layer.bin");
  EXPECT_FALSE(OpenLayerFileWriter(path_.c_str(), kKey, 8, &error));
  EXPECT_EQ(error, kLayerWriterHeaderFailed);
  platform::ClearFaults();

  Band band(8, 1);
  band.set(3, 0, kKey);
  for (const bool withKey : {false, true}) {
    // The writer is opened before the fault is set, so its header succeeds and the failure falls
    // on the first record. A row with a key pixel and a blank row report different codes.
    auto w = open(8);
    platform::InjectFault(platform::Fault::FileWrite, "layer.bin");
    EXPECT_EQ(WriteLayerFileBand(w.get(), withKey ? band.pixels.data() : nullptr, &band.info),
              withKey ? kLayerWriterMaskHeadFailed : kLayerWriterBlankFailed);
    platform::ClearFaults();
  }

  EXPECT_EQ(WriteLayerFileBand(nullptr, band.pixels.data(), &band.info), kLayerWriterBadBand);
  EXPECT_EQ(CloseLayerFileWriter(nullptr), kLayerWriterBadClose);
}

TEST_F(LayerFileTest, CloseReportsRecordsThatCouldNotBeWrittenOut) {
  // A device that takes no data: the buffered records fail only when written out.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::int32_t error = 0;
  auto w = OpenLayerFileWriter("/dev/full", kKey, 8, &error);
  ASSERT_TRUE(w) << error;
  Band band(8, 4);
  // The header and four blank records are small enough to stay in the buffer, so this call cannot
  // know yet that the device takes nothing. A caller must therefore check the result of the close
  // as well.
  ASSERT_EQ(WriteLayerFileBand(w.get(), nullptr, &band.info), 0);
  EXPECT_EQ(CloseLayerFileWriter(std::move(w)), kLayerWriterBlankFailed);
}

// A later job reads the layer file: it appears whole when its writer
// closes, and a writer that failed leaves the previous file as it was.
TEST_F(LayerFileTest, TheFileAppearsWholeAtCloseAndAFailedWriterKeepsThePreviousOne) {
  // The earlier content has a mask row, unlike the blank rows written below, so old and new bytes
  // cannot be confused.
  writeFile(Bytes{1, 0, 0, 0, 0x40, 0x0E, 0x00, 0x01, 0x90});  // an earlier job's file
  const Bytes earlier = fileBytes();
  Band band(8, 2);
  auto w = open(8);
  ASSERT_EQ(WriteLayerFileBand(w.get(), nullptr, &band.info), 0);
  EXPECT_EQ(fileBytes(), earlier) << "until the writer closes";

  // This second writer has the same path while the first is still open. Its failure must spoil
  // neither the file in place nor the rows the first has yet to deliver.
  auto failing = open(8);
  platform::InjectFault(platform::Fault::FileWrite, "layer.bin");
  EXPECT_EQ(WriteLayerFileBand(failing.get(), nullptr, &band.info), kLayerWriterBlankFailed);
  platform::ClearFaults();
  // The faults are already cleared here, so the code comes from the failed write, which the writer
  // remembers until its close.
  EXPECT_EQ(CloseLayerFileWriter(std::move(failing)), kLayerWriterBlankFailed);
  EXPECT_EQ(fileBytes(), earlier);

  ASSERT_EQ(CloseLayerFileWriter(std::move(w)), 0);
  EXPECT_EQ(fileBytes(), (Bytes{1, 0, 0, 0, 0x40, 0x0D, 0, 0, 0x40, 0x0D, 0, 0})) << "two blank rows";
}

TEST_F(LayerFileTest, ReaderCodesOnShortLongAndCorruptFiles) {
  struct Case {
    const char* what;
    Bytes file;
    std::int32_t openCode;   // of OpenLayerMask
    std::int32_t lineCode;   // of the first line (width 16)
  };
  // Each file starts with the mask row's byte count, low byte first, so 0, 0, 1, 0 means 65536. A
  // record is 40, then 0D for a blank row or 0E for a mask row, then a two-byte length, high byte
  // first. A record head cut short counts as the end of the file, but a mask row cut short has its
  // own code. In the case of another width, the record's 2 bytes disagree with the 3 of the
  // header.
  const Case cases[] = {
      {"short header", {2, 0, 0}, kLayerReaderBadHeader, 0},
      {"row longer than a record can carry", {0, 0, 1, 0, 0x40, 0x0D, 0, 0}, kLayerReaderBadHeader, 0},
      {"no record", {2, 0, 0, 0}, 0, kLayerReaderPastEnd},
      {"short record head", {2, 0, 0, 0, 0x40, 0x0D}, 0, kLayerReaderPastEnd},
      {"bad record mark", {2, 0, 0, 0, 0x41, 0x0D, 0, 0}, 0, kLayerReaderBadRecord},
      {"blank record with a length", {2, 0, 0, 0, 0x40, 0x0D, 0, 2}, 0, kLayerReaderBadRecord},
      {"unknown record", {2, 0, 0, 0, 0x40, 0x0F, 0, 2, 0xFF, 0xFF}, 0, kLayerReaderBadRecord},
      {"mask row of another length", {2, 0, 0, 0, 0x40, 0x0E, 0, 3, 0xFF, 0xFF, 0xFF}, 0, kLayerReaderRowLength},
      {"short mask row", {2, 0, 0, 0, 0x40, 0x0E, 0, 2, 0xFF}, 0, kLayerReaderShortRow},
      {"file of another width", {3, 0, 0, 0, 0x40, 0x0E, 0, 2, 0xFF, 0xFF}, 0, kLayerReaderRowLength},
      {"good mask row", {2, 0, 0, 0, 0x40, 0x0E, 0, 2, 0xFF, 0xFF}, 0, 0},
  };
  for (const Case& c : cases) {
    writeFile(c.file);
    std::int32_t error = 1;
    auto reader = OpenLayerMask(path_.c_str(), &error);
    EXPECT_EQ(error, c.openCode) << c.what;
    // When the open fails there is no reader to ask for a line, so `lineCode` is not looked at.
    if (c.openCode != 0) {
      EXPECT_FALSE(reader) << c.what;
      continue;
    }
    ASSERT_TRUE(reader) << c.what;
    auto buffer = InkedRow(16);
    EXPECT_EQ(ApplyMaskLine(reader.get(), buffer->row(0), 16, 0), c.lineCode) << c.what;
  }

  std::int32_t error = 0;
  EXPECT_FALSE(OpenLayerMask((root() / "missing").string().c_str(), &error));
  EXPECT_EQ(error, kLayerReaderNotOpened);
  auto buffer = InkedRow(16);
  EXPECT_EQ(ApplyMaskLine(nullptr, buffer->row(0), 16, 0), kLayerReaderMissing);
}

TEST_F(LayerFileTest, LineBeyondItsPlaneRowIsRefusedBeforeReading) {
  writeFile({2, 0, 0, 0, 0x40, 0x0E, 0, 2, 0xFF, 0xFF});
  std::int32_t error = 0;
  auto reader = OpenLayerMask(path_.c_str(), &error);
  auto buffer = InkedRow(16);
  // Sixteen pixels from sample 1 would end at sample 17 of a row of 16.
  EXPECT_EQ(ApplyMaskLine(reader.get(), buffer->row(0), 16, 1), kLayerReaderLineSpan);
  auto four = CreatePlaneBuffer(1, 16, 4, true);  // no white plane
  EXPECT_EQ(ApplyMaskLine(reader.get(), four->row(0), 16, 0), kLayerReaderLineSpan);
  EXPECT_EQ(ApplyMaskLine(reader.get(), buffer->row(0), 16, 0), 0);  // the record is still there
}

TEST_F(LayerFileTest, LineWiderThanTheMaskIsClearedBeyondIt) {
  // Header and record agree on one byte, so the file is valid. A line wider than the mask is no
  // error: pixels 8 to 11 have no mask bit and count as outside it.
  writeFile({1, 0, 0, 0, 0x40, 0x0E, 0, 1, 0xFF});  // eight pixels, all in the mask
  std::int32_t error = 0;
  auto reader = OpenLayerMask(path_.c_str(), &error);
  auto buffer = InkedRow(12);
  ASSERT_EQ(ApplyMaskLine(reader.get(), buffer->row(0), 12, 0), 0);
  for (int p = 0; p < 5; ++p)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(buffer->row(0).widePlane(p)[x], x < 8 ? kInk : 0) << p << " " << x;
}

}  // namespace
}  // namespace engine
