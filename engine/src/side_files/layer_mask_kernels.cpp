// Per-row kernels of the layer file: key-colour mask bits, mask application.
#include "layer_mask_kernels.h"

#include <algorithm>

namespace engine {

// Turns key-colour matches into mask bits and applies such bits to 16-bit planes, keeping samples
// whose bit is set and zeroing the rest. Both use the top bit for the leftmost pixel;
// BuildKeyMaskRow expects a cleared mask.
bool BuildKeyMaskRow(const std::uint8_t* rgb, std::int32_t width, const std::int32_t key[3],
                     std::uint8_t* mask) {
  const std::int32_t r = key[0], g = key[1], b = key[2];
  bool any = false;
  for (std::int32_t x = 0; x < width; ++x, rgb += 3) {
    if (rgb[0] == r && rgb[1] == g && rgb[2] == b) {
      mask[x >> 3] = static_cast<std::uint8_t>(mask[x >> 3] | (0x80u >> (x & 7)));
      any = true;
    }
  }
  return any;
}

void ApplyMaskBits(std::span<std::uint16_t* const> planes, std::int32_t count,
                   std::span<const std::uint8_t> mask) {
  // Samples beyond the mask count as unset: 2 mask bytes cover 16 of 20 samples, and the last 4
  // are zeroed.
  const std::int32_t covered = static_cast<std::int32_t>(std::min<std::size_t>(mask.size() * 8, count));
  for (std::uint16_t* plane : planes) {
    for (std::int32_t j = 0; j < covered; ++j)
      if (!(mask[j >> 3] & (0x80u >> (j & 7)))) plane[j] = 0;
    std::fill(plane + covered, plane + count, std::uint16_t{0});
  }
}

}  // namespace engine
