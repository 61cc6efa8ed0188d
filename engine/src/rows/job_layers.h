// The layers a job prints and how its white is made: worked out once per
// session from the settings and handed to every part.
#pragma once

#include "k315imgprcs2.h"

namespace engine {

struct JobLayers {
  bool white = false;            // whiteOn: the white layer
  bool highlight = false;        // white on and any highlight level but 0: the highlight layer
  bool multiLevelWhite = false;  // white on, whiteMultiLevel and no highlight: five-level white
  bool whiteOnly = false;        // white on and whiteInkMode 3: White Only, rows turned grey
};

// The layers of a settings block. A highlight level takes the white's second
// bit-plane, so it wins over multi-level white.
JobLayers LayersOf(const ImgProcessSettings& settings);

}  // namespace engine
