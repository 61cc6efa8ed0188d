// Binary 8-bit portable pixmaps: the header, bounded on any bytes, and rows
// read in strips with positioned reads.
#include "image/pixmap_rows.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pxprint {
namespace {

// Parses a P6 header from a bounded prefix of the file, then serves rows by their offset. Open
// reads the prefix and keeps the descriptor only when ParsePixmapHeader accepts it; Read turns row
// numbers into byte positions counted from that header's dataOffset. Each read carries its own
// position, so calls share no file offset.
constexpr std::int64_t kMaxPixmapSide = 1'000'000;

bool IsSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips blanks and comments (from '#' to the end of the line).
void SkipBlanks(std::span<const std::uint8_t> bytes, std::size_t& at) {
  while (at < bytes.size()) {
    if (IsSpace(bytes[at])) {
      ++at;
    } else if (bytes[at] == '#') {
      while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
    } else {
      return;
    }
  }
}

// A decimal number of at most `limit`; nothing for no digits or a larger one.
std::optional<std::int64_t> Number(std::span<const std::uint8_t> bytes, std::size_t& at, std::int64_t limit) {
  SkipBlanks(bytes, at);
  std::int64_t value = 0;
  const std::size_t start = at;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
    value = value * 10 + (bytes[at++] - '0');
    // Checking after each digit keeps the value within the limit before the next multiplication,
    // so a long run of digits cannot overflow: with a limit of 65535 the largest intermediate
    // value is 655359.
    if (value > limit) return std::nullopt;
  }
  if (at == start) return std::nullopt;
  return value;
}

}  // namespace

std::optional<PixmapHeader> ParsePixmapHeader(std::span<const std::uint8_t> bytes) {
  bytes = bytes.first(std::min(bytes.size(), kMaxPixmapHeaderBytes));
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return std::nullopt;
  std::size_t at = 2;
  if (at < bytes.size() && !IsSpace(bytes[at]) && bytes[at] != '#') return std::nullopt;  // "P60" is no pixmap
  const auto width = Number(bytes, at, kMaxPixmapSide);
  const auto height = Number(bytes, at, kMaxPixmapSide);
  const auto maximum = Number(bytes, at, 65535);
  // One blank ends the header; the samples follow.
  if (!width || !height || !maximum || *width < 1 || *height < 1 || *maximum != 255 || at >= bytes.size() ||
      !IsSpace(bytes[at]))
    return std::nullopt;
  // Here at is the index of the one blank after the maximum, so the samples start a byte later.
  // With single blanks, "P6 2 1 255 " has its last blank at index 10 and dataOffset is 11; a
  // further blank-looking byte already belongs to the first sample.
  return PixmapHeader{static_cast<std::int32_t>(*width), static_cast<std::int32_t>(*height), at + 1};
}

std::unique_ptr<PixmapRows> PixmapRows::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::uint8_t head[kMaxPixmapHeaderBytes];
  ssize_t got = 0;
  do got = ::pread(fd, head, sizeof head, 0);
  while (got < 0 && errno == EINTR);
  const auto header = got > 0 ? ParsePixmapHeader(std::span(head, static_cast<std::size_t>(got))) : std::nullopt;
  if (!header) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<PixmapRows>(new PixmapRows(fd, *header));
}

PixmapRows::~PixmapRows() { ::close(descriptor_); }

bool PixmapRows::Read(std::int32_t first, std::int32_t count, std::span<std::uint8_t> out, std::string* error) const {
  const std::size_t rowBytes = static_cast<std::size_t>(header_.width) * 3;
  const std::size_t want = rowBytes * static_cast<std::size_t>(count);
  // The sum is taken in 64 bits because first + count can exceed the 32-bit range and would then
  // pass as a small row number.
  if (first < 0 || count < 0 || first + static_cast<std::int64_t>(count) > header_.height || out.size() < want) {
    *error = "rows " + std::to_string(first) + ".." + std::to_string(first + count - 1) + " are not in the image";
    return false;
  }
  std::size_t done = 0;
  const std::size_t offset = header_.dataOffset + rowBytes * static_cast<std::size_t>(first);
  // A read may return fewer bytes than asked for, so the loop goes on from done until the whole
  // strip is in. With a count of 0 nothing is read and the call succeeds.
  while (done < want) {
    const ssize_t n = ::pread(descriptor_, out.data() + done, want - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the end of the file. The whole rows already read locate it: with 30-byte rows,
    // first 5 and done 70, the message names row 5 + 2 = 7.
    if (n <= 0) {
      *error = n < 0 ? std::string("the file cannot be read: ") + std::strerror(errno)
                     : "the file ends within row " + std::to_string(first + static_cast<std::int64_t>(done / rowBytes)) +
                           " of " + std::to_string(header_.height);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace pxprint
