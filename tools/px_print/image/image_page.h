// An image file as the page an application prints: read through libvips
// (PNG, JPEG, TIFF, WebP; 8 or 16 bits; grey, palette or RGB), converted to
// sRGB (an embedded ICC profile is honoured; one that is the page's own sRGB
// profile needs no conversion, page_profile.h), alpha composited over white,
// resampled to the device resolution with a Lanczos kernel and placed on
// the platen-sized page, which is white elsewhere. The page is computed top
// to bottom by the library's threads from a streaming pipeline, a band
// ahead of the one asked for (page_bands.h): the memory it takes does not
// grow with the image's size. An 8-bit binary pixmap
// printed at its own size is read straight from the file, a strip of rows
// per band (pixmap_rows.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/band_source.h"
#include "image/placement.h"

namespace pxprint {

// Taken for an image that states no resolution of its own.
inline constexpr double kUnstatedImageDpi = 72.0;

enum class EmbeddedProfile {
  none,        // no ICC profile: the colours are taken as sRGB
  converted,   // an ICC profile, converted to sRGB
  thePagesOwn  // the page's sRGB profile itself (page_profile.h): nothing to convert
};

struct ImageFacts {
  std::int32_t width = 0, height = 0;  // pixels
  double dpiX = 0, dpiY = 0;           // as stated, or kUnstatedImageDpi
  bool resolutionStated = false;
  std::string loader;                  // "pngload", "jpegload", ...
  std::int32_t bitsPerSample = 8;
  std::int32_t bands = 3;              // with alpha
  bool alpha = false;
  EmbeddedProfile profile = EmbeddedProfile::none;
  std::string warning;                 // e.g. an embedded profile that could not be used
};

class ImagePage final : public BandSource {
 public:
  // Opens `path` and builds the page's pipeline; nothing, with `error`
  // saying why, when the file cannot be read as an image.
  static std::unique_ptr<ImagePage> Open(const std::string& path, const PlatenArea& platen,
                                         const PlacementRequest& request, std::string* error);
  ~ImagePage() override;

  const ImageFacts& facts() const;
  const Placement& placement() const;

  std::int32_t width() const override;
  std::int32_t height() const override;
  // Every band but the last has the rows of the first call.
  bool NextBand(std::int32_t rows, Band& band) override;
  std::string error() const override;
  // A pixmap's bands are read when asked for and kept two at a time, so that
  // the next one can be read ahead; the library's pipeline computes its
  // bands ahead on its own threads and keeps the latest one.
  std::int32_t bandsKept() const override;

  struct Pipeline;

 private:
  explicit ImagePage(std::unique_ptr<Pipeline> pipeline);
  bool ReadPixmapRows(Pipeline& p, std::int32_t rows, std::vector<std::uint8_t>& buffer);
  bool TakeComputedBand(Pipeline& p, std::int32_t rows, Band& band);
  std::unique_ptr<Pipeline> pipeline_;
};

}  // namespace pxprint
