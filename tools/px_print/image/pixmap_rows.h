// The rows of a binary portable pixmap of 8-bit samples ("P6", maximum
// sample 255), read straight from the file in strips: the form a raster
// image processor hands over a page in, printed at its own size without
// going through the image library's line caches. Other pixmaps go through
// the image library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace pxprint {

struct PixmapHeader {
  std::int32_t width = 0, height = 0;
  std::size_t dataOffset = 0;  // first byte of the first row
};

// Longest header read: the magic, the numbers and any comments between them.
inline constexpr std::size_t kMaxPixmapHeaderBytes = 4096;

// The header at the start of `bytes` when it is that of a binary pixmap of
// 8-bit samples, of 1 to 1,000,000 pixels each way; nothing otherwise (an
// ASCII or 16-bit pixmap, a header cut short or out of bounds).
std::optional<PixmapHeader> ParsePixmapHeader(std::span<const std::uint8_t> bytes);

class PixmapRows {
 public:
  // The pixmap at `path` when it is such a pixmap, else nothing.
  static std::unique_ptr<PixmapRows> Open(const std::string& path);
  ~PixmapRows();
  PixmapRows(const PixmapRows&) = delete;
  PixmapRows& operator=(const PixmapRows&) = delete;

  std::int32_t width() const { return header_.width; }
  std::int32_t height() const { return header_.height; }
  // Reads `count` rows from row `first` into `out` (count x width x 3
  // bytes, red first); false with `error` saying why where the file ends
  // before them or cannot be read.
  bool Read(std::int32_t first, std::int32_t count, std::span<std::uint8_t> out, std::string* error) const;

 private:
  PixmapRows(int descriptor, const PixmapHeader& header) : descriptor_(descriptor), header_(header) {}
  int descriptor_;
  PixmapHeader header_;
};

}  // namespace pxprint
