// Bands rendered one ahead: the page's bands in order with their pixels,
// the page's own failure at the end, and the bands left to the caller's
// thread for a page that keeps only its latest band.
#include "host/bands_ahead.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pxprint {
namespace {

// A page whose every band is filled with its number, kept in turn in two
// buffers (or one); it fails after `failAfter` bands when asked to. It
// records the threads that rendered it and whether a band it handed out
// was overwritten while the caller still held it.
class NumberedPage final : public BandSource {
 public:
  NumberedPage(std::int32_t height, std::int32_t kept, std::int32_t failAfter = -1)
      : height_(height), kept_(kept), failAfter_(failAfter) {}
  std::int32_t width() const override { return 5; }
  std::int32_t height() const override { return height_; }
  std::int32_t bandsKept() const override { return kept_; }
  std::string error() const override { return made_ == failAfter_ ? "the image is cut short" : ""; }
  bool NextBand(std::int32_t rows, Band& band) override {
    if (next_ >= height_ || made_ == failAfter_) return false;
    threads_.push_back(std::this_thread::get_id());
    std::vector<std::uint8_t>& buffer = buffers_[made_ % kept_];
    band.rows = std::min(rows, height_ - next_);
    band.firstRow = next_;
    band.blank = false;
    buffer.assign(BandRowBytes(5) * static_cast<std::size_t>(band.rows), static_cast<std::uint8_t>(made_));
    band.pixels = buffer;
    next_ += band.rows;
    ++made_;
    return true;
  }
  std::vector<std::thread::id> threads_;

 private:
  std::int32_t height_, kept_, failAfter_;
  std::int32_t next_ = 0, made_ = 0;
  std::vector<std::uint8_t> buffers_[2];
};

// Takes every band, checking each one's pixels while the next is rendered.
std::vector<std::int32_t> TakeAll(BandsAhead& bands, std::int32_t rows) {
  std::vector<std::int32_t> firstRows;
  Band band;
  while (bands.NextBand(rows, band)) {
    const std::uint8_t number = static_cast<std::uint8_t>(firstRows.size());
    std::this_thread::yield();  // leaves the next band time to be rendered
    for (const std::uint8_t b : band.pixels) EXPECT_EQ(b, number) << "band " << firstRows.size();
    EXPECT_EQ(band.pixels.size(), BandRowBytes(5) * static_cast<std::size_t>(band.rows));
    firstRows.push_back(band.firstRow);
  }
  return firstRows;
}

TEST(BandsAheadTest, TheBandsInOrderRenderedOnAThreadOfTheirOwn) {
  NumberedPage page(50, 2);
  BandsAhead bands(page, 8);
  EXPECT_TRUE(bands.ahead());
  EXPECT_EQ(bands.width(), 5);
  EXPECT_EQ(bands.height(), 50);
  EXPECT_EQ(TakeAll(bands, 8), (std::vector<std::int32_t>{0, 8, 16, 24, 32, 40, 48}));
  EXPECT_EQ(bands.error(), "");
  ASSERT_EQ(page.threads_.size(), 7u);
  for (const auto& id : page.threads_) {
    EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(id, page.threads_.front());
  }
  Band band;
  EXPECT_FALSE(bands.NextBand(8, band));  // the end stays the end
}

TEST(BandsAheadTest, ThePagesFailureEndsTheBands) {
  NumberedPage page(50, 2, 3);
  BandsAhead bands(page, 8);
  EXPECT_EQ(TakeAll(bands, 8), (std::vector<std::int32_t>{0, 8, 16}));
  EXPECT_EQ(bands.error(), "the image is cut short");
}

TEST(BandsAheadTest, APageThatKeepsOneBandIsReadWhenAskedFor) {
  NumberedPage page(20, 1);
  BandsAhead bands(page, 8);
  EXPECT_FALSE(bands.ahead());
  EXPECT_EQ(TakeAll(bands, 8), (std::vector<std::int32_t>{0, 8, 16}));
  for (const auto& id : page.threads_) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(BandsAheadTest, AnotherBandHeightIsRefused) {
  NumberedPage page(20, 2);
  BandsAhead bands(page, 8);
  Band band;
  EXPECT_FALSE(bands.NextBand(4, band));
  EXPECT_NE(bands.error().find("4 rows"), std::string::npos) << bands.error();
}

TEST(BandsAheadTest, StoppingBeforeTheEndWaitsForTheBandBeingRendered) {
  NumberedPage page(400, 2);
  {
    BandsAhead bands(page, 8);
    Band band;
    ASSERT_TRUE(bands.NextBand(8, band));
  }
  // At most the band taken, the one ready and none beyond.
  EXPECT_LE(page.threads_.size(), 2u);
}

}  // namespace
}  // namespace pxprint
