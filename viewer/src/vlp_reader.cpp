// A bounded, forward-only byte source for the print-data parser.
#include "viewer/vlp_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/files/file_handle.h"

namespace viewer {
namespace {
// Large enough that a file is read in few calls and most records lie whole
// in one block.
constexpr std::size_t kFileBufferBytes = 1024 * 1024;

// The block for a file of `size` bytes (-1 when unknown): the whole file
// when it is smaller, so that a small job maps and clears no megabyte;
// at least one byte, for a file that grew after it was measured.
std::size_t BlockBytes(std::int64_t size) {
  if (size < 1) return size < 0 ? kFileBufferBytes : 1;
  return std::min(static_cast<std::size_t>(size), kFileBufferBytes);
}
}

VlpReader::VlpReader(std::span<const std::uint8_t> bytes)
    : pos_(bytes.data()), end_(bytes.data() + bytes.size()), fileEnded_(true) {}

VlpReader::VlpReader(platform::FileHandle& file) : file_(&file) {
  // Filled by the reads alone: the block's pages are first touched there.
  if (!buffer_.Map(BlockBytes(file.Size()))) throw std::bad_alloc();
  pos_ = end_ = buffer_.data();
}

bool VlpReader::Refill() {
  if (fileEnded_) return false;
  const std::size_t n = file_->Read(std::span(buffer_.data(), buffer_.size()));
  if (n == 0) {
    fileEnded_ = true;
    return false;
  }
  pos_ = buffer_.data();
  end_ = pos_ + n;
  return true;
}

std::size_t VlpReader::Read(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    if (pos_ == end_ && !Refill()) break;
    const std::size_t n = std::min(out.size() - done, static_cast<std::size_t>(end_ - pos_));
    std::memcpy(out.data() + done, pos_, n);
    pos_ += n;
    done += n;
  }
  return done;
}

std::span<const std::uint8_t> VlpReader::ReadView(std::size_t count, std::vector<std::uint8_t>& scratch) {
  if (pos_ == end_) Refill();
  if (static_cast<std::size_t>(end_ - pos_) >= count) {
    const std::span<const std::uint8_t> view(pos_, count);
    pos_ += count;
    return view;
  }
  if (scratch.size() < count) scratch.resize(count);
  return std::span<const std::uint8_t>(scratch.data(), Read(std::span(scratch.data(), count)));
}

std::size_t VlpReader::Drop(std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    if (pos_ == end_ && !Refill()) break;
    const std::size_t n = std::min(count - done, static_cast<std::size_t>(end_ - pos_));
    pos_ += n;
    done += n;
  }
  return done;
}

}  // namespace viewer
