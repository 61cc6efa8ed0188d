// The plain pixel-by-pixel form of the preview's conversion, which defines
// what ConvertDensityToRgb (viewer/density_to_rgb.h) draws; its tests hold
// the two together.
#pragma once

#include "viewer/density_to_rgb.h"

namespace viewer {

// Same arguments and pixels as ConvertDensityToRgb.
void ConvertDensityToRgbReference(PreviewVariant variant, std::span<const std::uint8_t> cmyk,
                                  std::span<const std::uint8_t> white, std::span<std::uint8_t> bgr,
                                  std::size_t pixels, int showWhite, std::uint32_t background);

}  // namespace viewer
