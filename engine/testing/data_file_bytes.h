// Builds colour data files byte by byte for tests: a 116-byte header and a
// body of little-endian 16-bit values.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::testing {

// Header: signature text and NUL at 0 (32 bytes), fileType at 32, depth at 36.
std::vector<std::uint8_t> DataFileHeaderBytes(std::string_view signature, std::int32_t fileType,
                                              std::int32_t depth);
void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t value);
void AppendCurve(std::vector<std::uint8_t>& out, std::span<const std::uint16_t> curve);

// A curve of 256 values v(k).
template <typename F>
std::array<std::uint16_t, 256> MakeCurve(F v) {
  std::array<std::uint16_t, 256> curve{};
  for (int k = 0; k < 256; ++k) curve[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(v(k));
  return curve;
}

}  // namespace engine::testing
