// A zero-filled byte buffer of the preview: large sizes on fresh (huge)
// pages of their own, and the memory kept from one load to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/files/large_block.h"

namespace viewer {

class ZeroedBytes {
 public:
  // Makes the buffer `size` zero bytes: in the memory it keeps when that is
  // large enough (cleared), else in a fresh block, whose pages read as zero
  // until written. False (and empty) when no memory is left.
  bool Allocate(std::size_t size) {
    if (block_.data() && size <= block_.size()) {
      std::memset(block_.data(), 0, size);
    } else if (!block_.Map(size ? size : 1)) {
      size_ = 0;
      return false;
    }
    size_ = size;
    return true;
  }
  // Empties the buffer; its memory is kept for the next Allocate.
  void Reset() { size_ = 0; }
  // Empties the buffer and gives its memory back.
  void Release() {
    block_.Release();
    size_ = 0;
  }
  std::uint8_t* data() { return block_.data(); }
  const std::uint8_t* data() const { return block_.data(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<const std::uint8_t> span() const { return {block_.data(), size_}; }

 private:
  platform::LargeBlock block_;
  std::size_t size_ = 0;
};

}  // namespace viewer
