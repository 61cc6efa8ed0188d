// Settings of a colour session as the rendering plug-in fills them, the data
// files picked by the engine from the default set: for the colour stage's tests.
#pragma once

#include "k315imgprcs2.h"

namespace engine {

inline ImgProcessSettings ColourSessionSettings(bool white, int whiteInkMode = 2, int printMode = 0, int volume = 0) {
  ImgProcessSettings s{};
  s.autoDataFiles = 1;
  s.printMode = printMode;
  s.inkVolumeIndex = volume;
  s.white.whiteOn = white;
  s.white.whiteInkMode = whiteInkMode;
  s.white.whiteAmount = 400;
  s.white.whiteCurveLevel = 20;
  s.inkLimitPercent = 180;
  s.blackFactor = 1.0f;
  return s;
}

}  // namespace engine
