// Transparency records written through a colour-layer writer and read back.
#include "transparency_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_codes/side_file_codes.h"
#include "platform/files/files.h"
#include "platform/testing/platform_fixture.h"
#include "rgb_band.h"
#include "side_file_lines.h"
#include "spool_capture.h"
#include "transparency_reader.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::CallbackCall;
using testing::SpoolCapture;

constexpr std::uint16_t kFull = 65280;

// A band of `rows` rows of `width` white pixels.
struct Band : testing::RgbBand {
  Band(std::int32_t w, std::int32_t h) : RgbBand(w, h, 255) {}
  void setGrey(std::int32_t x, std::int32_t y, std::uint8_t v) { set(x, y, v, v, v); }
};

class TransparencyWriterTest : public platform::testing::PlatformTest {
 protected:
  SpoolCapture capture_;
  std::unique_ptr<PrintDataWriter> colour_;
  std::string path_ = (root() / "trans.bin").string();

  TransparencyWriterTest() {
    PrintDataWriterConfig config;
    config.user = capture_.user();
    config.write = SpoolCapture::callback();
    config.stream = 1;
    colour_ = CreatePrintDataWriter(config);
  }

  std::unique_ptr<TransWriter> open(std::int32_t width) {
    std::int32_t error = 1;
    auto w = OpenTransWriter(colour_.get(), width, 0x1234, 0x56, &error);
    EXPECT_EQ(error, 0);
    return w;
  }

  // Ends the stream and stores what the spool got, as a file holding only
  // the records.
  void finish(std::unique_ptr<TransWriter> w) {
    ASSERT_EQ(CloseTransWriter(std::move(w)), 0);
    ASSERT_TRUE(platform::WriteWholeFile(path_, capture_.job()));
  }
};

TEST_F(TransparencyWriterTest, TrimmedRawRowIsStoredAsTheDocumentedRecords) {
  Band band(8, 1);
  for (int x = 2; x < 6; ++x) band.setGrey(x, 0, 0);
  auto w = open(8);
  ASSERT_EQ(WriteTransBand(w.get(), band.pixels.data(), &band.info, 7), 0);
  finish(std::move(w));
  EXPECT_EQ(capture_.job(), (Bytes{0x23, 0x23, 0, 0, 0, 0, 0, 8, 0, 8, 0x34, 0x56, 0, 0, 0, 0,      // header
                                   0x23, 0x23, 0, 0x56, 0, 0, 0, 8, 0, 7, 0, 0, 0, 0, 0, 0,         // row 7
                                   0x23, 0x23, 0, 0x57, 0, 0, 0, 8, 0, 2, 0, 2,                     // n + 4, L, R
                                   0, 0, 0, 0}));                                                    // no padding
  // Every piece went out as a complete record on the writer's stream.
  for (const CallbackCall& call : capture_.calls()) {
    EXPECT_EQ(call.stream, 1);
    EXPECT_EQ(call.recordComplete, call.endOfStream ? 0 : 1);
  }
}

TEST_F(TransparencyWriterTest, LongRunIsStoredCodedAndDecodesToTheSpan) {
  Band band(300, 1);
  for (int x = 0; x < 299; ++x) band.setGrey(x, 0, 100);  // 299 x 100, then one white
  auto w = open(300);
  ASSERT_EQ(WriteTransBand(w.get(), band.pixels.data(), &band.info, 0), 0);
  finish(std::move(w));
  const Bytes& job = capture_.job();
  ASSERT_GE(job.size(), 44u);
  EXPECT_EQ((Bytes(job.begin() + 32, job.begin() + 44)),
            (Bytes{0x23, 0x23, 0, 0x57, 0, 0, 0, 6 + 4, 0, 0, 0, 1}));  // 0x82 v 0x82 v 0xD4 v
  EXPECT_EQ((Bytes(job.begin() + 44, job.end())), (Bytes{0x82, 100, 0x82, 100, 0xD4, 100, 0, 0}));

  std::int32_t error = 0;
  auto reader = OpenTransparency(path_.c_str(), false, &error);
  ASSERT_TRUE(reader);
  auto buffer = CreatePlaneBuffer(1, 300, 4, true);
  for (int p = 0; p < 4; ++p) std::fill_n(buffer->row(0).widePlane(p), 300, kFull);
  ASSERT_EQ(ApplyTransLine(reader.get(), buffer->row(0), 300, 0, 0), 0);
  EXPECT_EQ(buffer->row(0).widePlane(1)[298], 25600) << "grey 100 leaves 100 x 256 of full ink (255 x 256)";
  EXPECT_EQ(buffer->row(0).widePlane(1)[299], kFull);
}

// A colour of the round trip's page with what the reader makes of it,
// worked out by hand: grey = (3 R + 6 G + B) / 10, cut to a whole number;
// every ink plane starts at 51000 = 200 x 255 and becomes 51000 x grey / 255
// = 200 x grey; the white plane starts full (65535) and becomes the white
// transparency curve's entry at the grey.
struct PageColour {
  std::uint8_t r, g, b;
  std::uint8_t grey;
  std::uint16_t ink, white;
};
constexpr PageColour kPageColours[] = {
    {0, 0, 0, 0, 0, 0},                     // black: no ink, no white
    {10, 20, 30, 18, 3600, 285},            // (30 + 120 + 30) / 10 = 18
    {255, 0, 0, 76, 15200, 2945},           // 765 / 10 = 76.5, cut to 76
    {0, 0, 255, 25, 5000, 386},             // 255 / 10 = 25.5, cut to 25
    {200, 100, 50, 125, 25000, 10291},      // (600 + 600 + 50) / 10 = 125
    {0, 255, 0, 153, 30600, 17406},         // 1530 / 10 = 153
    {255, 255, 255, 255, 51000, 65535},     // white: nothing changes
};
constexpr PageColour kRunColour = {40, 90, 200, 86, 17200, 3993};  // (120 + 540 + 200) / 10 = 86
constexpr std::uint16_t kInkBefore = 51000;
constexpr std::uint16_t kWhiteBefore = 65535;

TEST_F(TransparencyWriterTest, RoundTripScalesTheInksByTheImagesGrey) {
  // Rows raw and run-length coded, in bands of several heights, decode to
  // the grey of each pixel: rows y % 4 == 1 are white (no record), rows
  // y % 4 == 2 hold a run of one colour (coded), the others a cycle of
  // colours (raw); white margins are trimmed away.
  constexpr std::int32_t kWidth = 61, kHeight = 20;
  const auto colourAt = [](std::int32_t x, std::int32_t y) -> const PageColour& {
    static constexpr PageColour kWhite = kPageColours[std::size(kPageColours) - 1];
    if (y >= kHeight || y % 4 == 1) return kWhite;
    if (y % 4 == 2) return x > 10 && x < 50 ? kRunColour : kWhite;
    return x > 3 && x < kWidth - 5 ? kPageColours[static_cast<std::size_t>(x + y) % std::size(kPageColours)] : kWhite;
  };
  Band page(kWidth, kHeight);
  for (std::int32_t y = 0; y < kHeight; ++y)
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const PageColour& c = colourAt(x, y);
      page.set(x, y, c.r, c.g, c.b);
    }
  auto w = open(kWidth);
  std::int32_t first = 0;
  for (const std::int32_t height : {3, 1, 5, 4, 7}) {
    Band band(kWidth, height);
    std::copy_n(page.row(first), band.pixels.size(), band.pixels.begin());
    ASSERT_EQ(WriteTransBand(w.get(), band.pixels.data(), &band.info, first), 0);
    first += height;
  }
  Band blank(kWidth, 2);
  ASSERT_EQ(WriteTransBand(w.get(), nullptr, &blank.info, first), 0);
  finish(std::move(w));

  for (const bool white : {false, true}) {
    std::int32_t error = 0;
    auto reader = OpenTransparency(path_.c_str(), white, &error);
    ASSERT_TRUE(reader) << error;
    for (std::int32_t y = 0; y < kHeight + 2; ++y) {
      // The pixels start two samples into the planes; the samples around
      // them stay as they were.
      auto buffer = CreatePlaneBuffer(1, kWidth + 3, 5, true);
      PlaneRow& row = buffer->row(0);
      for (int p = 0; p < 5; ++p) std::fill_n(row.widePlane(p), kWidth + 3, p < 4 ? kInkBefore : kWhiteBefore);
      ASSERT_EQ(ApplyTransLine(reader.get(), row, kWidth, 2, y), 0) << y;
      for (std::int32_t x = -2; x < kWidth + 1; ++x) {
        const bool pixel = x >= 0 && x < kWidth;
        const PageColour& c = colourAt(pixel ? x : 0, pixel ? y : kHeight);
        for (int p = 0; p < 4; ++p)
          ASSERT_EQ(row.widePlane(p)[2 + x], c.ink) << "row " << y << " pixel " << x << " plane " << p;
        ASSERT_EQ(row.widePlane(4)[2 + x], white ? c.white : kWhiteBefore) << "row " << y << " pixel " << x;
      }
    }
  }
}

TEST_F(TransparencyWriterTest, OpenCodes) {
  std::int32_t error = 0;
  EXPECT_FALSE(OpenTransWriter(colour_.get(), 0, 0, 0, &error));
  EXPECT_EQ(error, kTransWriterNoRowMemory);
  EXPECT_FALSE(OpenTransWriter(colour_.get(), 65532, 0, 0, &error));  // n + 4 would not fit
  EXPECT_EQ(error, kTransWriterNoRowMemory);
  EXPECT_FALSE(OpenTransWriter(nullptr, 8, 0, 0, &error));
  EXPECT_EQ(error, kTransWriterNoSession);
  capture_.failWhen([](std::size_t, const CallbackCall&) { return true; });
  EXPECT_FALSE(OpenTransWriter(colour_.get(), 8, 0, 0, &error));
  EXPECT_EQ(error, kTransWriterHeaderFailed);
  capture_.failWhen([](std::size_t, const CallbackCall&) { return false; });
  EXPECT_TRUE(OpenTransWriter(colour_.get(), 65531, 0, 0, &error));  // the widest page
}

TEST_F(TransparencyWriterTest, BandCodesAndWhatIsWritten) {
  Band band(8, 2);
  band.setGrey(3, 0, 10);
  band.setGrey(3, 1, 10);
  struct Case {
    const char* what;
    std::size_t failingCall;  // index among the band's calls; none when large
    std::int32_t code;
    std::size_t callsMade;
  };
  const Case cases[] = {
      {"row header refused", 0, kTransWriterRowHeaderFailed, 1},
      {"data head refused", 1, kTransWriterDataHeadFailed, 2},
      {"data refused", 2, kTransWriterDataFailed, 3},
      {"second row refused", 3, kTransWriterRowHeaderFailed, 4},
      {"all accepted", 99, 0, 6},
  };
  for (const Case& c : cases) {
    SpoolCapture capture;
    PrintDataWriterConfig config;
    config.user = capture.user();
    config.write = SpoolCapture::callback();
    std::int32_t error = 0;
    auto colour = CreatePrintDataWriter(config);
    auto w = OpenTransWriter(colour.get(), 8, 0, 0, &error);
    capture.failWhen([&c](std::size_t index, const CallbackCall&) { return index == c.failingCall + 1; });
    EXPECT_EQ(WriteTransBand(w.get(), band.pixels.data(), &band.info, 0), c.code) << c.what;
    EXPECT_EQ(capture.calls().size(), 1 + c.callsMade) << c.what;
  }

  auto w = open(8);
  const std::size_t before = capture_.calls().size();
  Band wider(9, 1);
  EXPECT_EQ(WriteTransBand(w.get(), wider.pixels.data(), &wider.info, 0), kTransWriterBandMismatch);
  EXPECT_EQ(WriteTransBand(w.get(), band.pixels.data(), &band.info, 65535), kTransWriterBandMismatch);  // row 65536
  EXPECT_EQ(WriteTransBand(w.get(), band.pixels.data(), &band.info, -1), kTransWriterBandMismatch);
  EXPECT_EQ(capture_.calls().size(), before);
  EXPECT_EQ(WriteTransBand(w.get(), band.pixels.data(), &band.info, 65534), 0);
  EXPECT_EQ(WriteTransBand(nullptr, band.pixels.data(), &band.info, 0), kTransWriterBadBand);
  EXPECT_EQ(CloseTransWriter(nullptr), kTransWriterBadClose);
}

TEST_F(TransparencyWriterTest, CloseGivesTheEndOfStreamResult) {
  auto w = open(8);
  capture_.failWhen([](std::size_t, const CallbackCall& call) { return call.endOfStream == 1; }, -7);
  EXPECT_EQ(CloseTransWriter(std::move(w)), -7);
  EXPECT_EQ(capture_.calls().back().stream, 1);
}

}  // namespace
}  // namespace engine
