// The preview's per-pixel conversion: dot counts of the colour inks and the
// white under-base to the colour they make on the garment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace viewer {

// The five ways a job's densities are drawn.
enum class PreviewVariant {
  kNoWhite,           // no white buffer: the standard table over the background
  kStandard,          // the standard table over the white under-base
  kMatching,          // the colour-matching table over the white under-base
  kStandardNoBlack,   // standard, printed without black: softened onto the white
  kMatchingNoBlack,   // colour matching, printed without black: fading where white is missing
};

// Draws `pixels` pixels: `cmyk` holds four dot counts a pixel (C, M, Y, K),
// `white` one (white dots; empty for none: then every variant draws as
// kNoWhite), `bgr` receives three bytes a pixel (B, G, R). With `showWhite`
// only the white under-base is drawn. `background` is the garment colour
// (COLORREF: red in the low byte). The count is held to what every buffer
// holds.
void ConvertDensityToRgb(PreviewVariant variant, std::span<const std::uint8_t> cmyk,
                         std::span<const std::uint8_t> white, std::span<std::uint8_t> bgr, std::size_t pixels,
                         int showWhite, std::uint32_t background);

}  // namespace viewer
