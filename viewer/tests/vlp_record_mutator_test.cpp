// The fuzz target's record mutator: mutated jobs keep their framing and sums.
#include "vlp_record_mutator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "print_data_format.h"
#include "record_list.h"
#include "vlp_builder.h"
#include "vlp_test_support.h"

namespace {

using viewer::testing::Bytes;

// Builds the sample job that every seed starts from. Every third byte of the 40-byte row is
// non-zero, from 1 at index 0 and 22 at index 3 up to index 39, where 274 wraps to 18. The last
// four payload bytes of each code 49 record are passed as zeros; the test below expects the sum of
// the preceding record there.
Bytes Job() {
  Bytes row(40, 0);
  for (std::size_t i = 0; i < row.size(); i += 3) row[i] = static_cast<std::uint8_t>(i * 7 + 1);
  viewer::testing::VlpBuilder b;
  b.Zeros(16).Start('B').Resolution(2, 2).Record(49, {0, 0, 0, 1, 0, 0, 0, 0}).Text(34, "job");
  b.ColorStart().Compress(5).Row(14, row, true).Record(49, {0, 0, 0, 2, 0, 0, 0, 0}).Row(15, row, false);
  b.ColorEnd().DotCounts(19, 1, 2, 3, 4).End(1);
  return b.bytes();
}

// The bytes of an item as the job holds them, without padding.
Bytes RecordBytes(const engine::testing::JobItem& item) {
  // The length goes in as two bytes, high byte first: a payload of 300 bytes gives 1, 44.
  Bytes bytes = {'@', item.code, static_cast<std::uint8_t>(item.payload.size() >> 8),
                 static_cast<std::uint8_t>(item.payload.size())};
  bytes.insert(bytes.end(), item.payload.begin(), item.payload.end());
  return bytes;
}

TEST(VlpRecordMutatorTest, MutatedJobsKeepTheirFramingAndChecksums) {
  const Bytes job = Job();
  const std::size_t maxSize = 4096;
  int changed = 0, recordLevel = 0;
  for (unsigned seed = 0; seed < 2000; ++seed) {
    // The buffer has the full maxSize, so the mutator can lengthen the job in place.
    Bytes data(maxSize, 0);
    std::memcpy(data.data(), job.data(), job.size());
    bool wholeInput = false;
    // A byte mutator that flips one byte, as libFuzzer's might.
    const vlp_fuzz::ByteMutator flip = [&](std::uint8_t* bytes, std::size_t size, std::size_t max) {
      // A call on the start of the buffer means the mutator handed over the whole job rather than
      // part of a record.
      if (bytes == data.data()) wholeInput = true;
      if (size == 0) return std::min<std::size_t>(max, 1);
      // seed | 1 is odd, so the XOR always changes the byte. Seed 4 with 8 bytes flips index 124 %
      // 8 = 4 with 5.
      bytes[(seed * 31) % size] ^= static_cast<std::uint8_t>(seed | 1);
      return size;
    };
    const std::size_t size = vlp_fuzz::MutateJobRecords(data.data(), job.size(), maxSize, seed, flip);
    // Must come before the resize, which would otherwise pad an oversized result with zeros.
    ASSERT_LE(size, maxSize);
    data.resize(size);
    if (data != job) ++changed;
    if (wholeInput) continue;  // bytes changed anywhere: no framing to keep
    ++recordLevel;
    const auto split = engine::testing::SplitIntoItems(data);
    ASSERT_TRUE(split.complete) << "seed " << seed;
    for (std::size_t i = 1; i < split.items.size(); ++i) {
      const auto& item = split.items[i];
      const auto& before = split.items[i - 1];
      // The size check also keeps the four-byte read at offset 4 inside the payload.
      if (item.kind != engine::testing::JobItem::Record || item.code != 49 || item.payload.size() != 8 ||
          before.kind != engine::testing::JobItem::Record)
        continue;
      // The sum covers the preceding record's final bytes, header included. If that is itself a
      // code 49 record, its own sum counts too, so sums have to be filled in from front to back.
      EXPECT_EQ(print_data::GetBE32(item.payload.data() + 4), print_data::WordSum(RecordBytes(before)))
          << "seed " << seed << ", item " << i;
    }
  }
  // Without this bound, a mutator that always took the whole input would skip every framing check
  // and still pass.
  EXPECT_GT(recordLevel, 1500) << "most mutations work on records";
  EXPECT_GT(changed, 1800) << "nearly every mutation changes the job";
}

class PreviewPixelsTest : public viewer::testing::VlpTest {};

TEST_F(PreviewPixelsTest, FollowsTheResolutionAndPlatenBeforeTheFirstLayer) {
  using viewer::testing::VlpBuilder;
  const auto tenByTwelve = [](VlpBuilder b) { return std::move(b.Record(4, {2, 0, 0, 0, 0, 0, 0, 0, 0})); };
  // A preview row has (dots + 31) / 32 * 4 + 8 pixels, one per 8 rows of dots.
  const struct {
    const char* name;
    VlpBuilder job;
    // Width times height, or 0 for no preview. For 14 x 16 inches at 600 dpi, 8400 dots give 8431
    // / 32 * 4 + 8 = 1060 pixels, and 9600 rows give 1200.
    std::int64_t pixels;
  } cases[] = {
      {"the 14 x 16 inch platen at 600 dpi", std::move(VlpBuilder().Start().ColorStart()), 1060 * 1200},
      {"at 300 dpi", std::move(VlpBuilder().Start().Resolution(0, 0).WhiteStart()), 536 * 600},
      {"at 1200 dpi", std::move(VlpBuilder().Start().Resolution(3, 3).ColorStart()), 2108 * 2400},
      {"10 x 12 inches", tenByTwelve(std::move(VlpBuilder().Start())).ColorStart(), 760 * 900},
      {"1280 x 800 dots", std::move(VlpBuilder().Start().Platen(1280, 800).ColorStart()), 168 * 100},
      {"only the first layer counts",
       std::move(VlpBuilder().Start().Platen(1280, 800).ColorStart().Resolution(3, 3).ColorStart()), 168 * 100},
      {"no layer", std::move(VlpBuilder().Start().Platen(1280, 800).End()), 0},
      {"a resolution the parser refuses", std::move(VlpBuilder().Start().Resolution(4, 0).ColorStart()), 0},
      {"a platen under an inch", std::move(VlpBuilder().Start().Platen(1280, 599).ColorStart()), 0},
      {"a platen too large for a preview", std::move(VlpBuilder().Start().Platen(65535, 65535).ColorStart()), 0},
  };
  for (const auto& c : cases) {
    const Bytes& job = c.job.bytes();
    EXPECT_EQ(vlp_fuzz::PreviewPixels(job.data(), job.size()), c.pixels) << c.name;
    // The parser makes a preview of as many pixels, or none.
    viewer::CVlpFile file("job.vlp");
    viewer::testing::ParseBytes(file, job);
    // Widened before multiplying, so that a large preview cannot overflow int.
    EXPECT_EQ(std::int64_t{file.previewWidth()} * file.previewHeight(), c.pixels) << c.name;
  }
}

}  // namespace
