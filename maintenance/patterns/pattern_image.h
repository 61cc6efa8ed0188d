// PatternImage: a check pattern as designed, one bit per dot and ink plane.
//
// Planes follow the engine's order (K, Y, C, M, white); rows hold 8 dots per
// byte, the leftmost dot in the top bit. Drawing is clipped to the image.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace maint {

enum PatternPlane : int { kPatternK = 0, kPatternY = 1, kPatternC = 2, kPatternM = 3, kPatternWhite = 4 };
inline constexpr int kPatternPlanes = 5;

class PatternImage {
 public:
  PatternImage(std::int32_t width, std::int32_t height);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  std::int32_t rowBytes() const { return rowBytes_; }

  // Sets the dots of a w x h rectangle whose top-left dot is (x, y).
  void FillRect(int plane, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  // Draws text in the 5 x 7 font, each glyph dot a `scale` x `scale`
  // square; (x, y) is the top-left dot of the first character.
  void DrawText(int plane, std::int32_t x, std::int32_t y, std::int32_t scale, std::string_view text);
  // Width in dots of `text` drawn at `scale`.
  static std::int32_t TextWidth(std::int32_t scale, std::string_view text);

  bool Dot(int plane, std::int32_t x, std::int32_t y) const;
  std::span<const std::uint8_t> Row(int plane, std::int32_t y) const;
  // Set dots of a plane, counted dot by dot.
  std::uint64_t DotCount(int plane) const;

 private:
  std::uint8_t* RowData(int plane, std::int32_t y);

  std::int32_t width_;
  std::int32_t height_;
  std::int32_t rowBytes_;
  std::vector<std::uint8_t> bits_;
};

}  // namespace maint
