// Prints one RGB page through the engine's four entries, as the rendering
// plug-in does: bands of padded 24-bit rows, blank bands as NULL rows.
#pragma once

#include <cstdint>

#include "k315imgprcs2.h"
#include "rgb_image.h"
#include "spool_capture.h"

namespace engine::testing {

struct PagePrintResult {
  std::int32_t open = 0;     // the open's error code
  std::int32_t band = 0;     // the first negative band code, else 0
  std::int32_t endPage = 0;  // VLEndPage2 (not called after a failed band)
  std::int32_t close = 0;    // CloseVLImgProcessParam2
  bool ok() const { return open == 0 && band == 0 && endPage == 0 && close == 0; }
};

// Opens a session for a page as wide as the image, hands it the image in
// bands of `bandHeight` rows (a band whose pixels are all white goes as a
// blank band), ends the page and closes the session. The print data lands
// in `spool`.
PagePrintResult PrintRgbPage(const RgbImage& image, const ImgProcessJob& job, const ImgProcessSettings& settings,
                             std::int32_t bandHeight, SpoolCapture& spool);

}  // namespace engine::testing
