// A zero-filled byte buffer that large sizes get as fresh zero pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace viewer {

class ZeroedBytes {
 public:
  // Replaces the buffer by `size` zero bytes; false (and empty) when no
  // memory is left.
  bool Allocate(std::size_t size) {
    bytes_.reset(static_cast<std::uint8_t*>(std::calloc(size ? size : 1, 1)));
    size_ = bytes_ ? size : 0;
    return bytes_ != nullptr;
  }
  void Reset() {
    bytes_.reset();
    size_ = 0;
  }
  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<const std::uint8_t> span() const { return {bytes_.get(), size_}; }

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t[], Free> bytes_;
  std::size_t size_ = 0;
};

}  // namespace viewer
