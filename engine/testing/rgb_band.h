// A band as the universal printer driver hands it to the engine: rows of
// three bytes per pixel (red first), each padded to a multiple of four
// bytes, and the band bitmap's header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "k315imgprcs2.h"

namespace engine::testing {

// Bytes of one band row of `width` pixels.
constexpr std::size_t BandStride(std::int32_t width) {
  return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

struct RgbBand {
  std::int32_t width, rows;
  std::vector<std::uint8_t> pixels;
  BandInfo info{};

  // Every byte of every row (padding included) starts as `fill`.
  RgbBand(std::int32_t w, std::int32_t h, std::uint8_t fill = 0)
      : width(w), rows(h), pixels(BandStride(w) * static_cast<std::size_t>(h), fill) {
    info.biSize = sizeof(BandInfo);
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
  }
  std::size_t stride() const { return BandStride(width); }
  std::uint8_t* row(std::int32_t y) { return &pixels[static_cast<std::size_t>(y) * stride()]; }
  std::uint8_t* pixel(std::int32_t x, std::int32_t y) { return row(y) + static_cast<std::size_t>(x) * 3; }
  const std::uint8_t* pixel(std::int32_t x, std::int32_t y) const {
    return &pixels[static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 3];
  }
  void set(std::int32_t x, std::int32_t y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = pixel(x, y);
    p[0] = r, p[1] = g, p[2] = b;
  }
};

}  // namespace engine::testing
