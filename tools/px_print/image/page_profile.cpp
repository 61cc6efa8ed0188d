// The page's sRGB profile and images already in it.
#include "image/page_profile.h"

#include <algorithm>
#include <mutex>

namespace pxprint {

// Loads the library's built-in sRGB profile once per process and compares an image's embedded
// profile with it byte for byte. A failed load is remembered as an empty span, which no image
// matches.
std::span<const std::uint8_t> PageProfile() {
  static std::once_flag once;
  static VipsBlob* profile = nullptr;  // kept for the process
  std::call_once(once, [] {
    if (vips_profile_load("srgb", &profile, nullptr) != 0) {
      // The failed load has left its message in libvips's error buffer; clearing it keeps that
      // text out of a later, unrelated failure.
      vips_error_clear();
      profile = nullptr;
    }
  });
  if (!profile) return {};
  std::size_t size = 0;
  const void* data = vips_blob_get(profile, &size);
  return {static_cast<const std::uint8_t*>(data), size};
}

bool EmbedsThePageProfile(const vips::VImage& image) {
  if (image.format() != VIPS_FORMAT_UCHAR || image.interpretation() != VIPS_INTERPRETATION_sRGB ||
      (image.bands() != 3 && image.bands() != 4) || image.get_typeof(VIPS_META_ICC_NAME) == 0)
    return false;
  std::size_t size = 0;
  const auto* embedded = static_cast<const std::uint8_t*>(image.get_blob(VIPS_META_ICC_NAME, &size));
  const std::span<const std::uint8_t> page = PageProfile();
  return !page.empty() && embedded && size == page.size() && std::equal(page.begin(), page.end(), embedded);
}

}  // namespace pxprint
