// A bounded, forward-only byte source for the print-data parser.
//
// Reads either bytes held in memory or an open file through a fixed
// buffer, in blocks of 1 MiB (of the file's size when it is smaller). The
// end of the data is reported apart from every byte value: ReadByte answers
// kEndOfData, never a byte, once the data is used up, and every read says
// how many bytes it delivered. Nothing is ever read past the end of the
// memory or the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/files/large_block.h"

namespace platform {
class FileHandle;
}

namespace viewer {

class VlpReader {
 public:
  static constexpr int kEndOfData = -1;

  // Reads the bytes (borrowed for the reader's lifetime).
  explicit VlpReader(std::span<const std::uint8_t> bytes);
  // Reads the open file from its current position (borrowed); throws
  // std::bad_alloc when there is no memory for its block.
  explicit VlpReader(platform::FileHandle& file);

  VlpReader(const VlpReader&) = delete;
  VlpReader& operator=(const VlpReader&) = delete;

  // The next byte (0..255), or kEndOfData.
  int ReadByte() {
    if (pos_ == end_ && !Refill()) return kEndOfData;
    return *pos_++;
  }
  // Reads up to out.size() bytes; the number read (fewer only at the end).
  std::size_t Read(std::span<std::uint8_t> out);
  // Reads and drops up to `count` bytes; the number dropped.
  std::size_t Drop(std::size_t count);
  // Reads up to `count` bytes and shows them (fewer only at the end): in
  // place where they lie whole in the memory or the current block, else
  // copied into `scratch`, which grows to hold them. The view lasts until
  // the next read or the next change of `scratch`.
  std::span<const std::uint8_t> ReadView(std::size_t count, std::vector<std::uint8_t>& scratch);

 private:
  bool Refill();

  const std::uint8_t* pos_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  platform::FileHandle* file_ = nullptr;
  bool fileEnded_ = false;
  platform::LargeBlock buffer_;  // the file's current block
};

}  // namespace viewer
