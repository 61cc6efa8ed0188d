// A font as the layer describes it: face, size in points, weight.
//
// Sizes are taken at 96 pixels per inch. On the screen a face the machine
// lacks ("MS Shell Dlg", "MS UI Gothic") is shown in a face that has the
// glyphs of every language the modules show, Japanese included.
#pragma once

#include <string>

namespace platform::ui {

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;

struct Font {
  std::u16string face = u"MS Shell Dlg";
  int points = 8;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// The character height of a font in pixels (points at 96 per inch).
constexpr int FontPixelHeight(const Font& f) { return (f.points * 96 + 36) / 72; }

}  // namespace platform::ui
