// Per-row kernels of the transparency records.
#include "transparency_kernels.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Turns RGB rows into grey, scales ink values by grey and expands run-length code, all in buffers
// the caller owns and with no state kept between calls. The grey weights add up to 10, so a white
// pixel gives exactly 255.
void RgbRowToGrey(const std::uint8_t* rgb, std::int32_t width, std::uint8_t* grey) {
  for (std::int32_t x = 0; x < width; ++x, rgb += 3)
    grey[x] = static_cast<std::uint8_t>((3u * rgb[0] + 6u * rgb[1] + rgb[2]) / 10u);
}

void ScaleInksByGrey(std::span<std::uint16_t* const> colourPlanes, std::uint16_t* white,
                     const std::uint8_t* grey, std::int32_t count) {
  for (std::uint16_t* plane : colourPlanes)
    for (std::int32_t j = 0; j < count; ++j)
      plane[j] = static_cast<std::uint16_t>(std::uint32_t{plane[j]} * grey[j] / 255u);
  if (!white) return;
  // The largest product, 65535 x 65535, still fits an unsigned 32-bit value.
  for (std::int32_t j = 0; j < count; ++j)
    white[j] = static_cast<std::uint16_t>(std::uint32_t{white[j]} * kWhiteTransparencyCurve[grey[j]] / 65535u);
}

std::optional<std::size_t> DecodeRunLength(std::span<const std::uint8_t> coded, std::span<std::uint8_t> out) {
  std::size_t in = 0, at = 0;
  while (in < coded.size()) {
    const auto control = static_cast<std::int8_t>(coded[in++]);
    if (control >= 0) {
      const std::size_t count = static_cast<std::size_t>(control) + 1;
      // Comparing with what remains, not with a sum, cannot overflow.
      if (count > coded.size() - in || count > out.size() - at) return std::nullopt;
      std::memcpy(out.data() + at, coded.data() + in, count);
      in += count;
      at += count;
    } else {
      // Control -3 repeats the next byte 4 times, -128 repeats it 129 times.
      const std::size_t count = static_cast<std::size_t>(1 - control);
      if (in == coded.size() || count > out.size() - at) return std::nullopt;
      std::fill_n(out.data() + at, count, coded[in++]);
      at += count;
    }
  }
  return at;
}

}  // namespace engine
