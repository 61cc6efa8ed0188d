// The byte sum of print-data records: known sums, the wrap at 2^32, and
// every length and offset around the word loop's steps against a byte loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "print_data_format.h"

namespace {

TEST(ByteSumTest, KnownSums) {
  std::vector<std::uint8_t> ramp(256);
  std::iota(ramp.begin(), ramp.end(), std::uint8_t{0});
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint32_t sum;
  };
  const std::vector<Case> cases = {
      {{}, 0},
      {{1, 2, 3}, 6},
      {ramp, 32640},                                           // 255 x 256 / 2
      {std::vector<std::uint8_t>(100000, 0xFF), 25500000},     // 100000 x 255
      {std::vector<std::uint8_t>(16843009, 0xFF), 0xFFFFFFFFu},  // 16843009 x 255 = 2^32 - 1
      {std::vector<std::uint8_t>(16843010, 0xFF), 254},          // one more 255 wraps
  };
  for (const Case& c : cases) EXPECT_EQ(print_data::ByteSum(c.bytes), c.sum) << c.bytes.size() << " bytes";
}

TEST(ByteSumTest, EveryLengthAndOffsetAsAByteLoop) {
  std::mt19937 random(11);
  std::vector<std::uint8_t> bytes(4200);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random() % 3 == 0 ? 255 : random());
  for (std::size_t offset = 0; offset < 9; ++offset)
    for (std::size_t length = 0; offset + length <= bytes.size(); length += length < 80 ? 1 : 61) {
      std::uint32_t expected = 0;
      for (std::size_t i = offset; i < offset + length; ++i) expected += bytes[i];
      ASSERT_EQ(print_data::ByteSum(std::span<const std::uint8_t>(bytes.data() + offset, length)), expected)
          << "offset " << offset << ", length " << length;
    }
}

}  // namespace
