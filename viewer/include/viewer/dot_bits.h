// Dots of halftoned bytes: the number of set bits, by a byte table and
// eight bytes at a time, without the library call that the processor
// baseline of the build makes of std::popcount.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace viewer {

inline constexpr std::array<std::uint8_t, 256> kDotsInByte = [] {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b)
    for (int bit = 0; bit < 8; ++bit) table[static_cast<std::size_t>(b)] += static_cast<std::uint8_t>((b >> bit) & 1);
  return table;
}();

// The set bits of `count` bytes.
inline std::uint64_t CountDots(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t dots = 0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, bytes + i, 8);
    w = w - ((w >> 1) & 0x5555555555555555u);
    w = (w & 0x3333333333333333u) + ((w >> 2) & 0x3333333333333333u);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    dots += (w * 0x0101010101010101u) >> 56;
  }
  for (; i < count; ++i) dots += kDotsInByte[bytes[i]];
  return dots;
}

}  // namespace viewer
