// CVlpFile::Render: the preview pixels from the density buffers, drawn in
// the variant the job calls for.
#include <algorithm>

#include "viewer/density_to_rgb.h"
#include "viewer/vlp_file.h"

namespace viewer {

int CVlpFile::Render(int showWhite, std::uint32_t backgroundColor, int noBlackInk) {
  // Jobs without white show their colour as printed on white.
  if (fields_.jobKind != kJobWithWhite) {
    showWhite = 0;
    backgroundColor = kWhiteColorRef;
    noBlackInk = 0;
  }
  if (dibBits_.empty() || cmykDensity_.empty()) return 0;
  const std::size_t pixels =
      static_cast<std::size_t>(dibHeader_.width) * static_cast<std::size_t>(dibHeader_.height);
  std::span<const std::uint8_t> white;
  if (fields_.jobKind != kJobColorOnly && !whiteDensity_.empty())
    white = whiteDensity_.span().first(std::min(pixels, whiteDensity_.size()));

  PreviewVariant variant;
  if (fields_.colorMatchingOn)
    variant = noBlackInk && !white.empty() ? PreviewVariant::kMatchingNoBlack : PreviewVariant::kMatching;
  else
    variant = noBlackInk && !white.empty() ? PreviewVariant::kStandardNoBlack : PreviewVariant::kStandard;
  ConvertDensityToRgb(variant, cmykDensity_.span(), white, std::span(dibBits_.data(), dibBits_.size()), pixels,
                      showWhite, backgroundColor);
  return 0;
}

}  // namespace viewer
