// The application's side of a print job: the page, rendered band by band
// as the universal driver hands it to the rendering plug-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pxprint {

// Bytes of one band row of `width` pixels: three bytes per pixel (red
// first), padded to a multiple of four.
constexpr std::size_t BandRowBytes(std::int32_t width) {
  return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

struct Band {
  std::int32_t firstRow = 0;   // page row of the band's first row
  std::int32_t rows = 0;
  bool blank = false;          // every pixel white
  std::span<std::uint8_t> pixels;  // rows * BandRowBytes(width) bytes
};

class BandSource {
 public:
  virtual ~BandSource() = default;
  // The page in pixels.
  virtual std::int32_t width() const = 0;
  virtual std::int32_t height() const = 0;
  // The next band of at most `rows` rows, top to bottom; false at the end of
  // the page, or when the page cannot be rendered (error() then says why).
  virtual bool NextBand(std::int32_t rows, Band& band) = 0;
  virtual std::string error() const { return {}; }
  // How many of the latest bands keep their pixels: 1, the band until the
  // next call; 2, until the call after next.
  virtual std::int32_t bandsKept() const { return 1; }
};

}  // namespace pxprint
