// Large zero-filled blocks: sizes, page rounding, huge-page placement,
// ownership.
#include "platform/files/large_block.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace platform {
namespace {

// Maps blocks of chosen sizes and looks at size(), the bytes asked for, mapped(), what was taken
// after rounding, and data(), which is null when there is no block. Map can be called again on the
// same object and gives up the block it held, even when the new request fails. A block has one
// owner, and a move empties the source.
constexpr std::size_t kMiB = 1024 * 1024;

bool AllZero(const LargeBlock& block) {
  for (std::size_t i = 0; i < block.size(); ++i)
    if (block.data()[i] != 0) return false;
  return true;
}

TEST(LargeBlock, GivesZeroBytesOfTheSizeAskedForOnWholePages) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Sizes on both sides of a page edge: with pages of 4096 bytes, 4095 and 4096 need one page and
  // 4097 needs two.
  for (const std::size_t size : {std::size_t{1}, page - 1, page, page + 1, 300 * std::size_t{1024}, 5 * kMiB + 3}) {
    LargeBlock block;
    ASSERT_TRUE(block.Map(size)) << size;
    ASSERT_NE(block.data(), nullptr);
    EXPECT_EQ(block.size(), size);
    EXPECT_GE(block.mapped(), size);
    EXPECT_EQ(block.mapped() % page, 0u) << size;
    EXPECT_TRUE(AllZero(block)) << size;
    block.data()[0] = 1;
    block.data()[size - 1] = 2;  // every byte of the size is writable
  }
}

TEST(LargeBlock, LargeBlocksLieOnWholeHugePages) {
  const std::size_t huge = HugePageBytes();
  if (huge == 0) GTEST_SKIP() << "the system gives no huge pages";
  // With huge pages of 2 MiB, a size of 1 MiB maps 2 MiB, and 4 MiB plus one byte maps 6 MiB.
  struct Case {
    std::size_t size, mapped;
  };
  // From half a huge page up, rounded to whole huge pages; below, to pages.
  for (const Case c : {Case{huge / 2, huge}, Case{huge, huge}, Case{2 * huge + 1, 3 * huge}}) {
    LargeBlock block;
    ASSERT_TRUE(block.Map(c.size));
    EXPECT_EQ(block.mapped(), c.mapped) << c.size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % huge, 0u) << c.size;
    EXPECT_TRUE(block.hugePages()) << c.size;
    EXPECT_TRUE(AllZero(block));
  }
  LargeBlock small;
  // One byte under half a huge page is the largest size still rounded to ordinary pages.
  ASSERT_TRUE(small.Map(huge / 2 - 1));
  EXPECT_FALSE(small.hugePages());
  EXPECT_LT(small.mapped(), huge);
}

TEST(LargeBlock, NothingForZeroAndNoBlockBeyondMemory) {
  LargeBlock block;
  EXPECT_TRUE(block.Map(0));
  EXPECT_EQ(block.data(), nullptr);
  EXPECT_EQ(block.size(), 0u);
  ASSERT_TRUE(block.Map(4096));
  // A size no system maps leaves the block empty, the old one given back.
  EXPECT_FALSE(block.Map(std::numeric_limits<std::size_t>::max() - 100));
  EXPECT_EQ(block.data(), nullptr);
  EXPECT_EQ(block.size(), 0u);
  // Half the range can still be rounded up to a page, while the size above, 100 below the top,
  // would wrap past zero. Both have to be refused.
  EXPECT_FALSE(block.Map(std::numeric_limits<std::size_t>::max() / 2));
  EXPECT_EQ(block.mapped(), 0u);
}

TEST(LargeBlock, MovesHandOverTheBlock) {
  LargeBlock a;
  ASSERT_TRUE(a.Map(3 * kMiB));
  a.data()[10] = 7;
  // Kept to show that the moves pass on the same memory and copy nothing.
  std::uint8_t* const data = a.data();
  LargeBlock b(std::move(a));
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(b.data(), data);
  EXPECT_EQ(b.size(), 3 * kMiB);
  LargeBlock c;
  ASSERT_TRUE(c.Map(100));
  // The target already owns a block of 100 bytes here, which the assignment must give back or it
  // would leak.
  c = std::move(b);
  EXPECT_EQ(c.data(), data);
  EXPECT_EQ(c.data()[10], 7);
  c.Release();
  EXPECT_EQ(c.data(), nullptr);
  EXPECT_EQ(c.mapped(), 0u);
}

}  // namespace
}  // namespace platform
