// The checker's dot counting against std::popcount byte by byte (the plain
// reference): every byte value, and random rows of every length up to a few
// words at every alignment, all bits set and none.
#include "viewer/dot_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

namespace viewer {
namespace {

std::uint64_t Reference(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t dots = 0;
  for (std::size_t i = 0; i < count; ++i) dots += static_cast<std::uint64_t>(std::popcount(bytes[i]));
  return dots;
}

TEST(DotBitsTest, EveryByteValue) {
  for (int b = 0; b < 256; ++b) EXPECT_EQ(kDotsInByte[static_cast<std::size_t>(b)], std::popcount(static_cast<unsigned>(b))) << b;
}

TEST(DotBitsTest, RowsOfEveryLengthAndAlignmentMatchTheReference) {
  std::mt19937 random(315);
  std::vector<std::uint8_t> bytes(64 + 8);
  for (const int fill : {-1, 0x00, 0xFF}) {
    for (std::uint8_t& b : bytes) b = fill < 0 ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>(fill);
    for (std::size_t offset = 0; offset < 8; ++offset)
      for (std::size_t count = 0; count <= 64; ++count)
        EXPECT_EQ(CountDots(bytes.data() + offset, count), Reference(bytes.data() + offset, count))
            << "fill " << fill << " offset " << offset << " count " << count;
  }
}

}  // namespace
}  // namespace viewer
