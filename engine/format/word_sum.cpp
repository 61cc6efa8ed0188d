// Word and byte sums of print-data records.
#include <algorithm>
#include <cstring>

#include "print_data_format.h"

namespace print_data {

std::uint32_t WordSum(std::span<const std::uint8_t> bytes) {
  std::uint32_t sum = 0;
  std::size_t i = 0;
  for (; i + 4 <= bytes.size(); i += 4) sum += GetBE32(bytes.data() + i);
  if (i < bytes.size()) {
    std::uint8_t last[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; i + k < bytes.size(); ++k) last[k] = bytes[i + k];
    sum += GetBE32(last);
  }
  return sum;
}

// Eight bytes at a time: each word's bytes added in pairs into four 16-bit
// lanes of a running word, which takes 128 words (at most 128 x 510 in a
// lane) before its lanes are added into the sum.
std::uint32_t ByteSum(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
  constexpr std::size_t kWordsPerFold = 128;
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  std::uint32_t sum = 0;
  while (left >= 8) {
    const std::size_t words = std::min(left / 8, kWordsPerFold);
    std::uint64_t lanes = 0;
    for (std::size_t k = 0; k < words; ++k, p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, sizeof w);
      lanes += (w & kEvenBytes) + ((w >> 8) & kEvenBytes);
    }
    sum += static_cast<std::uint32_t>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) +
                                      (lanes >> 48));
    left -= words * 8;
  }
  for (; left > 0; --left) sum += *p++;
  return sum;
}

}  // namespace print_data
