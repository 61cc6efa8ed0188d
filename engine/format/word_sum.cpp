// Word and byte sums of print-data records.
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

std::uint32_t ByteSum(std::span<const std::uint8_t> bytes) {
  std::uint32_t sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return sum;
}

}  // namespace print_data
