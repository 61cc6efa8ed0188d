// A picture of a designed check pattern as it would look printed: the inks
// over the medium, reduced and cropped to the printed area, as a PNG file.
#pragma once

#include <cstdint>
#include <string>

#include "patterns/pattern_image.h"

namespace maint {

struct PreviewMedium {
  std::uint8_t red, green, blue;
};
inline constexpr PreviewMedium kWhitePaper{255, 255, 255};
inline constexpr PreviewMedium kBlackPaper{24, 24, 24};
inline constexpr PreviewMedium kDarkGarment{36, 40, 64};

// Writes the picture, one pixel for `reduce` x `reduce` dots; false with a
// message in `error` when the file cannot be written.
bool WritePatternPreview(const PatternImage& image, PreviewMedium medium, std::int32_t reduce,
                         const std::string& path, std::string* error);

}  // namespace maint
