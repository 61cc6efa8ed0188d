// PNG pictures of the check patterns for the documentation.
#include "patterns/pattern_preview.h"

#include <png.h>

#include <algorithm>
#include <vector>

namespace maint {
namespace {

// Renders a pattern image as a small RGB picture of its printed part. PrintedArea finds the box
// around the set dots; WritePatternPreview divides that box into squares of dots, turns each
// plane's share of set dots into ink cover, lays the inks over the medium's colour and hands the
// pixels to libpng.
struct Box {
  std::int32_t x0, y0, x1, y1;
};

// The printed area with a margin, in dots.
Box PrintedArea(const PatternImage& image, std::int32_t margin) {
  // Starts inside out, so the first byte with a dot sets all four sides. The search goes by bytes:
  // a single dot at x = 4083 gives x from 4080 to 4088, the end exclusive.
  Box box{image.width(), image.height(), 0, 0};
  for (int plane = 0; plane < kPatternPlanes; ++plane)
    for (std::int32_t y = 0; y < image.height(); ++y) {
      const auto row = image.Row(plane, y);
      for (std::int32_t byte = 0; byte < image.rowBytes(); ++byte) {
        if (!row[static_cast<std::size_t>(byte)]) continue;
        box.x0 = std::min(box.x0, byte * 8);
        box.x1 = std::max(box.x1, byte * 8 + 8);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y + 1);
      }
    }
  // Still inside out means no dot was found, and the whole image is shown.
  if (box.x0 >= box.x1) return {0, 0, image.width(), image.height()};
  return {std::max(0, box.x0 - margin), std::max(0, box.y0 - margin), std::min(image.width(), box.x1 + margin),
          std::min(image.height(), box.y1 + margin)};
}

}  // namespace

bool WritePatternPreview(const PatternImage& image, PreviewMedium medium, std::int32_t reduce,
                         const std::string& path, std::string* error) {
  const Box box = PrintedArea(image, 120);
  // The division drops dots left over at the right and bottom; reduce must be at least 1.
  const std::int32_t width = (box.x1 - box.x0) / reduce, height = (box.y1 - box.y0) / reduce;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  const double area = static_cast<double>(reduce) * reduce;
  for (std::int32_t py = 0; py < height; ++py)
    for (std::int32_t px = 0; px < width; ++px) {
      double cover[kPatternPlanes] = {};
      for (int plane = 0; plane < kPatternPlanes; ++plane) {
        int n = 0;
        for (std::int32_t dy = 0; dy < reduce; ++dy)
          for (std::int32_t dx = 0; dx < reduce; ++dx)
            n += image.Dot(plane, box.x0 + px * reduce + dx, box.y0 + py * reduce + dy);
        cover[plane] = n / area;
      }
      // White ink (a light grey, so that it shows on white media too), then
      // the inks: C takes red, M green, Y blue, K all three.
      double rgb[3] = {double(medium.red), double(medium.green), double(medium.blue)};
      for (double& c : rgb) c += (228.0 - c) * cover[kPatternWhite];
      rgb[0] *= 1 - cover[kPatternC];
      rgb[1] *= 1 - cover[kPatternM];
      rgb[2] *= 1 - cover[kPatternY];
      // Full K leaves 8 percent of the colour: 255 becomes 20.
      for (double& c : rgb) c *= 1 - 0.92 * cover[kPatternK];
      std::uint8_t* out = pixels.data() + (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) * 3;
      for (int i = 0; i < 3; ++i) out[i] = static_cast<std::uint8_t>(std::clamp(rgb[i], 0.0, 255.0));
    }

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are packed without gaps.
  if (!png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr)) {
    *error = "cannot write " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace maint
