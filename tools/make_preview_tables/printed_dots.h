// What the engine prints for an RGB colour under the default data set's ink
// model: the expected dot counts of one preview pixel (8 x 8 dots).
#pragma once

namespace previewtables {

struct Dots {
  int c, m, y, k;  // 0..64 each
};

// The ink model's separation (with black), its calibration curves and the
// ink limit, then a pixel's share of dots rounded to whole dots. The
// halftoner keeps the ink amount on average, so a flat area of the colour
// puts about these counts into each pixel.
Dots PrintedDots(int r, int g, int b);

}  // namespace previewtables
