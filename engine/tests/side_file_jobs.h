// Pages and print-job checks shared by the side-file tests that print.
#pragma once

#include <cstdint>
#include <vector>

#include "record_list.h"
#include "rgb_image.h"

namespace engine {

// A page of one colour.
inline testing::RgbImage SolidPage(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g,
                                   std::uint8_t b) {
  testing::RgbImage image{width, height, {}};
  image.pixels.reserve(static_cast<std::size_t>(width) * height * 3);
  for (std::int32_t i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {r, g, b});
  return image;
}

// Raster records of any ink (K, Y, C, M and white) in a job.
inline int RasterRecordCount(const std::vector<std::uint8_t>& job) {
  int count = 0;
  for (const int code : testing::ItemCodes(testing::SplitIntoItems(job)))
    if ((code >= 14 && code <= 17) || code == 60) ++count;
  return count;
}

}  // namespace engine
