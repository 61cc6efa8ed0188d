// Test support: the chunks of a chunk file and the chunk file inside a
// ".zlg" file, read back independently of the writer.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace maint::testing {

struct ReadChunk {
  std::string tag;
  std::vector<std::uint8_t> data;  // as long as the chunk's length says
};

// The chunks after the 36-byte header, up to and with "ENDF"; reading stops
// at a chunk that runs past the end.
inline std::vector<ReadChunk> ReadChunks(const std::vector<std::uint8_t>& file) {
  std::vector<ReadChunk> chunks;
  std::size_t at = 36;
  while (at + 8 <= file.size()) {
    const std::size_t n = (std::size_t{file[at + 4]} << 24) | (std::size_t{file[at + 5]} << 16) |
                          (std::size_t{file[at + 6]} << 8) | file[at + 7];
    if (at + 8 + n > file.size()) break;
    ReadChunk c{std::string(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + 4)),
                std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                          file.begin() + static_cast<std::ptrdiff_t>(at + 8 + n))};
    chunks.push_back(c);
    at += 8 + n;
    if (c.tag == "ENDF") break;
  }
  return chunks;
}

// The gzip stream after the 8-byte magic, inflated; empty when it is not one.
inline std::vector<std::uint8_t> ReadLogFile(const std::vector<std::uint8_t>& zlg) {
  std::vector<std::uint8_t> out;
  if (zlg.size() < 8) return out;
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return out;
  z.next_in = const_cast<Bytef*>(zlg.data() + 8);
  z.avail_in = static_cast<uInt>(zlg.size() - 8);
  std::vector<std::uint8_t> piece(65536);
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = piece.data();
    z.avail_out = static_cast<uInt>(piece.size());
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(piece.size() - z.avail_out));
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) out.clear();
  return out;
}

}  // namespace maint::testing
