// Prints one RGB page through the engine's four entries.
#include "page_printer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "rgb_band.h"

namespace engine::testing {

// Drives one complete print session from an in-memory image: open, bands from top to bottom, end
// of page, close. A failed open returns at once with no handle to close. A nonzero band code stops
// the loop and skips the end-of-page call, but the session is still closed, and each stage's code
// is kept in the result.
PagePrintResult PrintRgbPage(const RgbImage& image, const ImgProcessJob& job, const ImgProcessSettings& settings,
                             std::int32_t bandHeight, SpoolCapture& spool) {
  PagePrintResult result;
  const intptr_t handle =
      OpenVLImgProcessParam2(&job, &settings, image.width, spool.user(), SpoolCapture::callback(), &result.open);
  if (handle == -1) return result;

  const std::size_t stride = BandStride(image.width);
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
  // One buffer serves all bands. Only pixel bytes are copied into it, so row padding stays zero:
  // width 5 gives 15 bytes in a 16-byte stride.
  std::vector<std::uint8_t> band(stride * static_cast<std::size_t>(std::max(bandHeight, 1)));
  for (std::int32_t first = 0; first < image.height && result.band == 0; first += bandHeight) {
    // The last band may be shorter: 100 rows in bands of 32 end with 4.
    const std::int32_t rows = std::min(bandHeight, image.height - first);
    const std::uint8_t* source = image.pixels.data() + static_cast<std::size_t>(first) * rowBytes;
    const bool blank = std::all_of(source, source + static_cast<std::size_t>(rows) * rowBytes,
                                   [](std::uint8_t v) { return v == 255; });
    for (std::int32_t r = 0; r < rows; ++r)
      std::memcpy(band.data() + static_cast<std::size_t>(r) * stride, source + static_cast<std::size_t>(r) * rowBytes,
                  rowBytes);
    BandInfo info{};
    info.biSize = sizeof(BandInfo);
    info.biWidth = image.width;
    info.biHeight = rows;
    info.biPlanes = 1;
    info.biBitCount = 24;
    result.band = VLImgProcess2(handle, blank ? nullptr : band.data(), &info, first);
  }
  if (result.band == 0) result.endPage = VLEndPage2(handle);
  result.close = CloseVLImgProcessParam2(handle);
  return result;
}

}  // namespace engine::testing
