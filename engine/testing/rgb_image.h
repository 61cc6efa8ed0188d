// RGB images read from PNG (through libpng) and binary PPM files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

struct RgbImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, 3 bytes per pixel (red first), no padding
};

// Images larger than this many pixels are refused.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 28;

// Reads a PNG or binary PPM (P6, maxval 255) file; the format is told by
// its first bytes. Nothing, with a message in `error`, when the file cannot
// be read or is not such an image.
std::optional<RgbImage> ReadRgbImage(const std::string& path, std::string* error);

}  // namespace engine::testing
