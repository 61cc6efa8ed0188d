// Drawing the check patterns' bit planes.
#include "patterns/pattern_image.h"

#include <algorithm>
#include <bit>

#include "patterns/pattern_font.h"

namespace maint {

// Keeps a page as one bit per dot and draws rectangles and text into it. The planes lie one after
// another in a single zeroed buffer, each with its rows from the top, and a row is rounded up to
// whole bytes. DrawText builds its glyphs from FillRect, which does the clipping, while Dot and
// DotCount read back through Row.
PatternImage::PatternImage(std::int32_t width, std::int32_t height)
    : width_(width),
      height_(height),
      rowBytes_((width + 7) / 8),
      bits_(static_cast<std::size_t>(rowBytes_) * static_cast<std::size_t>(height) * kPatternPlanes, 0) {}

// In an image 8400 wide and 5040 high a row takes 1050 bytes, so row 2 of plane 1 starts at (5040
// + 2) * 1050 = 5294100. Plane and row must be in range; FillRect clips the row before calling.
std::uint8_t* PatternImage::RowData(int plane, std::int32_t y) {
  return bits_.data() + (static_cast<std::size_t>(plane) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y)) *
                            static_cast<std::size_t>(rowBytes_);
}

// The span looks into the image's own buffer, so it must not outlive the image.
std::span<const std::uint8_t> PatternImage::Row(int plane, std::int32_t y) const {
  const std::size_t at =
      (static_cast<std::size_t>(plane) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y)) *
      static_cast<std::size_t>(rowBytes_);
  return std::span(bits_).subspan(at, static_cast<std::size_t>(rowBytes_));
}

void PatternImage::FillRect(int plane, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  // Clipping to the page lets callers pass rectangles that hang over an edge; one wholly outside
  // draws nothing.
  const std::int32_t x0 = std::max(x, 0), x1 = std::min(x + w, width_);
  const std::int32_t y0 = std::max(y, 0), y1 = std::min(y + h, height_);
  for (std::int32_t row = y0; row < y1; ++row) {
    std::uint8_t* bits = RowData(plane, row);
    // The leftmost dot is the highest bit: column 10 sets 0x20 in byte 1. Dots are only ever
    // added, so overlapping shapes merge.
    for (std::int32_t col = x0; col < x1; ++col) bits[col / 8] |= static_cast<std::uint8_t>(0x80 >> (col % 8));
  }
}

std::int32_t PatternImage::TextWidth(std::int32_t scale, std::string_view text) {
  if (text.empty()) return 0;
  // The gap after the last character is not counted: two characters at scale 6 are (2 * 6 - 1) * 6
  // = 66 dots wide.
  return (static_cast<std::int32_t>(text.size()) * kGlyphAdvance - (kGlyphAdvance - kGlyphWidth)) * scale;
}

void PatternImage::DrawText(int plane, std::int32_t x, std::int32_t y, std::int32_t scale, std::string_view text) {
  for (char c : text) {
    if (const auto glyph = Glyph(c)) {
      for (int gy = 0; gy < kGlyphHeight; ++gy)
        for (int gx = 0; gx < kGlyphWidth; ++gx)
          if ((*glyph)[static_cast<std::size_t>(gy)] & (0x10 >> gx))
            FillRect(plane, x + gx * scale, y + gy * scale, scale, scale);
    }
    // The position advances for a character without a glyph too, which leaves a blank in the text.
    x += kGlyphAdvance * scale;
  }
}

bool PatternImage::Dot(int plane, std::int32_t x, std::int32_t y) const {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return false;
  return (Row(plane, y)[static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
}

// Whole bytes can be counted because FillRect stops at the width, so the padding bits at a row's
// end stay zero.
std::uint64_t PatternImage::DotCount(int plane) const {
  std::uint64_t n = 0;
  for (std::int32_t y = 0; y < height_; ++y)
    for (std::uint8_t b : Row(plane, y)) n += static_cast<std::uint64_t>(std::popcount(b));
  return n;
}

}  // namespace maint
