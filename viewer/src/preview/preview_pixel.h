// The preview's colour arithmetic shared by both forms of its conversion:
// colours, the garment lightened by white ink, a colour printed over it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "viewer/preview_curves.h"

namespace viewer::preview {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWhite{255, 255, 255};

inline Rgb FromColorRef(std::uint32_t color) {
  return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
          static_cast<int>((color >> 16) & 0xFF)};
}

// The garment lightened toward white by white ink of strength v (0..255).
inline Rgb Substrate(const Rgb& bg, int v) {
  return {bg.r + (255 - bg.r) * v / 255, bg.g + (255 - bg.g) * v / 255, bg.b + (255 - bg.b) * v / 255};
}

// A colour printed over a substrate.
inline Rgb Composite(const Rgb& e, const Rgb& s) {
  return {std::max(0, e.r + s.r - 255), std::max(0, e.g + s.g - 255), std::max(0, e.b + s.b - 255)};
}

// White strength under a coloured pixel, by white dot count: a thin white
// layer counts as nearly full there (the cube root of its share).
inline const std::array<std::uint8_t, 256>& WhiteUnderColour() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    for (int w = 0; w < 256; ++w) {
      const int index = static_cast<int>(std::pow(w / 64.0, 0.333) * 64);
      t[static_cast<std::size_t>(w)] = static_cast<std::uint8_t>(WhiteStrength(std::min(index, kFullDots)));
    }
    return t;
  }();
  return table;
}

inline int WhiteStrengthUnder(int whiteDots, bool coloured) {
  return coloured ? WhiteUnderColour()[static_cast<std::size_t>(whiteDots)] : WhiteStrength(whiteDots);
}

}  // namespace viewer::preview
