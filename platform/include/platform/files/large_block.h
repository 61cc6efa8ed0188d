// Large zero-filled memory blocks mapped straight from the system, on
// transparent huge pages where the system gives them.
//
// A buffer of megabytes that a program fills once costs mostly its first
// touch: one page fault per 4 KiB page. A block of at least half a huge page
// is therefore mapped on huge-page boundaries, its size rounded up to whole
// huge pages, and offered to the system for huge pages (MADV_HUGEPAGE): one
// fault then maps a whole huge page. Where the system refuses huge pages the
// block stays on ordinary pages, unchanged to its user. Smaller blocks are
// mapped on ordinary pages. Fresh pages read as zero.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class LargeBlock {
 public:
  LargeBlock() = default;
  ~LargeBlock() { Release(); }
  LargeBlock(LargeBlock&& other) noexcept;
  LargeBlock& operator=(LargeBlock&& other) noexcept;
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;

  // Replaces the block by one of `size` zero bytes (none for 0); false, and
  // empty, when the system has no memory for it.
  bool Map(std::size_t size);
  // Gives the block back to the system.
  void Release();

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  // Bytes mapped for the block: its size rounded up to whole pages.
  std::size_t mapped() const { return mapped_; }
  // Whether the block was offered to the system for huge pages.
  bool hugePages() const { return hugePages_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;
  bool hugePages_ = false;
};

// The size of a huge page on this system, 0 where it has none.
std::size_t HugePageBytes();

}  // namespace platform
