// Colour data files built byte by byte for tests.
#include "data_file_bytes.h"

#include <algorithm>
#include <cstring>

namespace engine::testing {

// Builds the bytes of a data file in memory: a zero-filled header first, to which callers append
// 16-bit values low byte first.
std::vector<std::uint8_t> DataFileHeaderBytes(std::string_view signature, std::int32_t fileType,
                                              std::int32_t depth) {
  std::vector<std::uint8_t> out(116, 0);
  // The cap of 32 keeps a long signature from running into the fileType field; a shorter one is
  // followed by zeros.
  std::memcpy(out.data(), signature.data(), std::min<std::size_t>(signature.size(), 32));
  for (int i = 0; i < 4; ++i) {
    // Low byte first: 0x0102 is stored as 02 01 00 00.
    out[32 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(fileType) >> (8 * i));
    out[36 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(depth) >> (8 * i));
  }
  return out;
}

void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendCurve(std::vector<std::uint8_t>& out, std::span<const std::uint16_t> curve) {
  for (std::uint16_t v : curve) AppendLe16(out, v);
}

}  // namespace engine::testing
