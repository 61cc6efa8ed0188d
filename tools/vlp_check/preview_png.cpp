// Encodes the viewer's preview pixels (bottom-up B, G, R rows) as PNG.
#include "preview_png.h"

#include <png.h>

#include <algorithm>
#include <system_error>

#include "platform/files/files.h"

namespace vlp_check {

// Turns the viewer's bottom-up pixels into a PNG in memory, then writes that to disk as a separate
// step. Negative preview sizes are clamped to 0 before the casts, and a buffer shorter than width
// * height * 3 is refused, so the encoder never reads past it. The encoder runs twice, first to
// learn the size and then to fill a buffer of that size.
std::optional<std::vector<std::uint8_t>> EncodePreviewPng(const viewer::CVlpFile& file, std::string* error) {
  const auto bits = file.dibBits();
  const std::size_t width = static_cast<std::size_t>(std::max(file.previewWidth(), 0));
  const std::size_t height = static_cast<std::size_t>(std::max(file.previewHeight(), 0));
  if (width == 0 || height == 0 || bits.size() < width * height * 3) {
    *error = "the job has nothing to draw (no layer start)";
    return std::nullopt;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGR;
  // A negative stride: the bottom row comes first in the buffer.
  const png_int_32 stride = -static_cast<png_int_32>(width * 3);
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, bits.data(), stride, nullptr)) {
    *error = std::string("PNG encoder: ") + image.message;
    return std::nullopt;
  }
  std::vector<std::uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, bits.data(), stride, nullptr)) {
    *error = std::string("PNG encoder: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  // The second call leaves the number of bytes really written in `size`.
  png.resize(size);
  return png;
}

bool WritePreviewPng(const viewer::CVlpFile& file, const std::string& path, std::string* error) {
  const auto png = EncodePreviewPng(file, error);
  // Returns before the path is touched, so an existing file there survives; `error` is already
  // filled in.
  if (!png) return false;
  std::error_code writeError;
  if (!platform::WriteWholeFile(path, *png, writeError)) {
    *error = "cannot write " + path + ": " + writeError.message();
    return false;
  }
  return true;
}

}  // namespace vlp_check
