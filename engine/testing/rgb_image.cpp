// RGB images read from PNG (through libpng) and binary PPM files.
#include "rgb_image.h"

#include <png.h>

#include <cctype>
#include <cstring>

#include "platform/files/files.h"

namespace engine::testing {
namespace {

// Loads an image file into packed 8-bit RGB rows, choosing the decoder by the file's leading bytes
// rather than its extension. ReadRgbImage reads the whole file and hands it to DecodePng or
// DecodePpm; both check the pixel count against the same limit before allocating, and report
// failure through the error text and an empty result. In the PNG path, the output format must be
// set before PNG_IMAGE_SIZE is used, and an image rejected for its size must be freed by hand
// because the finishing read, which would release it, is never reached.
std::optional<RgbImage> DecodePng(const std::vector<std::uint8_t>& bytes, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    *error = image.message;
    return std::nullopt;
  }
  if (static_cast<std::int64_t>(image.width) * image.height > kMaxImagePixels) {
    png_image_free(&image);
    *error = "image too large";
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.width = static_cast<std::int32_t>(image.width);
  out.height = static_cast<std::int32_t>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    *error = image.message;
    return std::nullopt;
  }
  return out;
}

// Reads one header number of a PPM, skipping white space and comments.
bool PpmNumber(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::int64_t& value) {
  // Loops because a comment may be followed by more white space or another comment before the
  // number.
  for (;;) {
    while (at < bytes.size() && std::isspace(bytes[at])) ++at;
    if (at < bytes.size() && bytes[at] == '#') {
      while (at < bytes.size() && bytes[at] != '\n') ++at;
      continue;
    }
    break;
  }
  if (at >= bytes.size() || !std::isdigit(bytes[at])) return false;
  value = 0;
  while (at < bytes.size() && std::isdigit(bytes[at])) {
    value = value * 10 + (bytes[at++] - '0');
    // Stopping above 2^31 keeps the next multiplication from overflowing, and keeps width * height
    // within 2^62, which fits the 64-bit product in DecodePpm.
    if (value > (std::int64_t{1} << 31)) return false;
  }
  return true;
}

std::optional<RgbImage> DecodePpm(const std::vector<std::uint8_t>& bytes, std::string* error) {
  // Starts after the two bytes "P6", which ReadRgbImage has already matched.
  std::size_t at = 2;
  std::int64_t width = 0, height = 0, maxval = 0;
  if (!PpmNumber(bytes, at, width) || !PpmNumber(bytes, at, height) || !PpmNumber(bytes, at, maxval) ||
      at >= bytes.size() || !std::isspace(bytes[at])) {
    *error = "bad PPM header";
    return std::nullopt;
  }
  // Exactly one white-space byte ends the header. Skipping more could swallow pixel bytes that
  // happen to equal a space or newline.
  ++at;
  if (maxval != 255 || width <= 0 || height <= 0 || width * height > kMaxImagePixels) {
    *error = "unsupported PPM (needs maxval 255 and a sensible size)";
    return std::nullopt;
  }
  const std::size_t size = static_cast<std::size_t>(width * height * 3);
  // The header check ensured that at lies inside the data, so the subtraction cannot wrap. Bytes
  // beyond the needed size are ignored.
  if (bytes.size() - at < size) {
    *error = "PPM pixel data too short";
    return std::nullopt;
  }
  RgbImage out;
  out.width = static_cast<std::int32_t>(width);
  out.height = static_cast<std::int32_t>(height);
  out.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
  return out;
}

}  // namespace

std::optional<RgbImage> ReadRgbImage(const std::string& path, std::string* error) {
  const auto bytes = platform::ReadWholeFile(path);
  if (!bytes) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The size test comes first so that memcmp never reads past a file shorter than the signature.
  if (bytes->size() >= 8 && std::memcmp(bytes->data(), kPngSignature, 8) == 0) return DecodePng(*bytes, error);
  if (bytes->size() >= 2 && (*bytes)[0] == 'P' && (*bytes)[1] == '6') return DecodePpm(*bytes, error);
  *error = path + " is neither a PNG nor a binary PPM file";
  return std::nullopt;
}

}  // namespace engine::testing
