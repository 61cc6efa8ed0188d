// The header check that every binary colour data file reader starts with.
#include "data_file_header.h"

#include <cstring>

#include "platform/files/files.h"

namespace engine {
namespace {

// No colour data file comes near this; a larger file is not one of ours.
constexpr std::size_t kMaxDataFileBytes = 1u << 20;

}  // namespace

std::int32_t ReadLe32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before the shift, because a byte of 128 or more shifted by 24
  // would overflow a signed int. Bytes FF FF FF FF give -1. The caller guarantees four readable
  // bytes.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 |
                                   static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadLe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool HeaderMatches(std::span<const std::uint8_t> bytes, const DataFileExpectation& expect) {
  // This check comes first because the comparisons below read up to byte 39 without testing the
  // size again.
  if (bytes.size() < kDataFileHeaderSize) return false;
  // The signature with its NUL must be equal byte for byte.
  const std::size_t compared = expect.signature.size() + 1;
  // A signature may have at most 31 characters, so that its NUL still falls inside the 32-byte
  // field and not on fileType.
  if (compared > sizeof(DataFileHeader::fileSignature)) return false;
  if (std::memcmp(bytes.data(), expect.signature.data(), expect.signature.size()) != 0 ||
      bytes[expect.signature.size()] != 0)
    return false;
  if (ReadLe32(bytes.data() + offsetof(DataFileHeader, fileType)) != expect.fileType) return false;
  if (expect.depth && ReadLe32(bytes.data() + offsetof(DataFileHeader, depth)) != *expect.depth) return false;
  return true;
}

std::int32_t DataFileBody::Open(std::string_view path, const DataFileExpectation& expect,
                                const DataFileCodes& codes) {
  // Clearing first means that after a failed Open no bytes of an earlier file can be taken.
  bytes_.clear();
  position_ = 0;
  if (path.empty()) return codes.open;
  std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path, kMaxDataFileBytes);
  if (!bytes) return codes.open;
  if (!HeaderMatches(*bytes, expect)) return codes.header;
  bytes_ = std::move(*bytes);
  // HeaderMatches has ensured at least 116 bytes, so position_ starts no further than the end of
  // the data.
  position_ = kDataFileHeaderSize;
  depth_ = ReadLe32(bytes_.data() + offsetof(DataFileHeader, depth));
  return 0;
}

std::optional<std::span<const std::uint8_t>> DataFileBody::Take(std::size_t size) {
  // position_ never passes the size, so the subtraction cannot wrap, whereas position_ + size
  // could for a huge request. A refused request leaves the position where it was. The returned
  // span points into bytes_ and ends with the next Open or the object.
  if (size > bytes_.size() - position_) return std::nullopt;
  std::span<const std::uint8_t> part(bytes_.data() + position_, size);
  position_ += size;
  return part;
}

bool DataFileBody::TakeCurve(std::span<std::uint16_t, kCurveEntries> curve) {
  // Taking all 512 bytes before the loop leaves the curve untouched when the file is too short.
  const auto part = Take(kCurveBytes);
  if (!part) return false;
  for (std::size_t i = 0; i < kCurveEntries; ++i) curve[i] = ReadLe16(part->data() + 2 * i);
  return true;
}

}  // namespace engine
