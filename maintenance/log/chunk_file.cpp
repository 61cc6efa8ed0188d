// The log collection's chunk file.
#include "log/chunk_file.h"

#include <cstdio>
#include <ctime>

#include "platform/time/clock.h"
#include "platform/time/local_time.h"

namespace maint {
namespace {

// Writes a file of tagged chunks and reads its chunk headers back through one handle. Create or
// Open comes first; whole chunks then go straight to the file, while PushByte gathers streamed
// bytes in buffer_. Streamed bytes have to be flushed before the next direct write, which would
// otherwise land ahead of them; searching, patching, WriteEnd and Close flush by themselves.
constexpr ChunkTag kEndTag = Tag("ENDF");
constexpr char kMagic[8] = {'P', 'X', '3', '1', '5', 'L', '0', '1'};

void PutBe32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

}  // namespace

bool CChunkFile::Create(std::string_view path) { return Open(path) && WriteHeader(0); }

bool CChunkFile::Open(std::string_view path) {
  Close();
  file_ = platform::FileHandle(path, platform::FileHandle::Mode::CreateReadWrite);
  if (!file_.is_open()) return false;
  path_ = path;
  buffer_.clear();
  remaining_ = 0;
  return true;
}

bool CChunkFile::WriteAll(std::span<const std::uint8_t> bytes) {
  return file_.is_open() && file_.Write(bytes) == bytes.size();
}

bool CChunkFile::WriteHeader(std::uint32_t version) {
  std::array<std::uint8_t, kChunkHeaderOffset> header{};
  std::copy(std::begin(kMagic), std::end(kMagic), header.begin());
  PutBe32(&header[8], version);
  // If no local time is available, the zeroed calendar value still formats to 12 digits, so the
  // header is written all the same.
  const std::tm local = platform::LocalCalendarTime(platform::UnixSeconds()).value_or(std::tm{});
  char stamp[32] = {};
  if (std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M", &local) != 12) return false;
  // The magic takes bytes 0 to 7, the version 8 to 11 and the stamp 12 to 23; the remaining 12
  // bytes stay zero.
  std::copy(stamp, stamp + 12, header.begin() + 12);
  return WriteAll(header);
}

bool CChunkFile::WriteChunkHeader(ChunkTag tag, std::uint32_t length) {
  std::array<std::uint8_t, 8> head{};
  std::copy(tag.begin(), tag.end(), head.begin());
  PutBe32(&head[4], length);
  remaining_ = length;
  return WriteAll(head);
}

bool CChunkFile::WriteChunk(ChunkTag tag, std::span<const std::uint8_t> data) {
  // The limit keeps the cast to 32 bits exact and the rounding up from wrapping.
  if (data.size() > 0xFFFFFFF0u) return false;
  const auto n = static_cast<std::uint32_t>(data.size());
  const std::uint32_t padded = PaddedLength(n);
  static constexpr std::uint8_t kZeros[4] = {};
  // Five data bytes give a padded length of 8 and three zeros; the difference is at most 3, so
  // kZeros is long enough.
  return WriteChunkHeader(tag, padded) && WriteAll(data) &&
         WriteAll(std::span<const std::uint8_t>(kZeros, padded - n));
}

bool CChunkFile::WriteChunk(ChunkTag tag, std::string_view text) {
  return WriteChunk(tag, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool CChunkFile::PushByte(std::uint8_t byte) {
  if (!file_.is_open()) return false;
  if (buffer_.capacity() < kChunkBufferSize) buffer_.reserve(kChunkBufferSize);
  buffer_.push_back(byte);
  // The byte that brings the buffer to 8192 also writes it out, and its result is then that of the
  // write.
  return buffer_.size() < kChunkBufferSize || Flush();
}

bool CChunkFile::Flush() {
  if (buffer_.empty()) return true;
  const bool written = WriteAll(buffer_);
  buffer_.clear();
  return written;
}

bool CChunkFile::FindChunkAt(ChunkTag tag, std::uint32_t* length, std::int64_t* headerOffset) {
  // Buffered bytes have to reach the file before headers are read back from it.
  if (!Flush() || !file_.Flush()) return false;
  std::int64_t offset = kChunkHeaderOffset;
  for (;;) {
    if (!file_.Seek(offset)) return false;
    std::array<std::uint8_t, 8> head{};
    // A short read ends the search, which covers a file that has no end tag yet.
    if (file_.Read(head) != head.size()) return false;
    const std::uint32_t n = (std::uint32_t{head[4]} << 24) | (std::uint32_t{head[5]} << 16) |
                            (std::uint32_t{head[6]} << 8) | head[7];
    if (std::equal(tag.begin(), tag.end(), head.begin())) {
      *length = n;
      *headerOffset = offset;
      return true;
    }
    if (std::equal(kEndTag.begin(), kEndTag.end(), head.begin())) return false;
    // A chunk at 36 with length 8 puts the next header at 52. A streamed chunk whose length is
    // still 0 must be patched before a later tag is sought, or the walk would step into its data.
    offset += 8 + static_cast<std::int64_t>(n);
  }
}

bool CChunkFile::FindChunk(ChunkTag tag, std::uint32_t* length) {
  std::int64_t offset = 0;
  return FindChunkAt(tag, length, &offset);
}

bool CChunkFile::PatchChunkLength(ChunkTag tag, std::uint32_t length) {
  if (!Flush() || !file_.Flush()) return false;
  // Taken after both flushes, this is the append position, which is restored below even when the
  // tag is not found.
  const std::int64_t end = file_.Size();
  if (end < 0) return false;
  std::uint32_t old = 0;
  std::int64_t offset = 0;
  const bool found = FindChunkAt(tag, &old, &offset);
  const bool written = found && file_.Seek(offset) && WriteChunkHeader(tag, length) && file_.Flush();
  return file_.Seek(end) && written;
}

bool CChunkFile::WriteEnd() { return Flush() && WriteChunkHeader(kEndTag, 0); }

bool CChunkFile::Close() {
  if (!file_.is_open()) return false;
  const bool flushed = Flush();
  const bool closed = file_.Close();
  path_.clear();
  buffer_ = {};
  return flushed && closed;
}

}  // namespace maint
