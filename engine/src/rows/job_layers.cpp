// The layers of a settings block.
#include "job_layers.h"

namespace engine {

// Derives the flags from whiteOn first and builds the others on it, so with whiteOn 0 they are all
// false whatever else is set.
JobLayers LayersOf(const ImgProcessSettings& settings) {
  const WhiteSettings& w = settings.white;
  JobLayers layers;
  layers.white = w.whiteOn != 0;
  layers.highlight = layers.white && w.highlightLevel != 0;
  layers.multiLevelWhite = layers.white && !layers.highlight && w.whiteMultiLevel != 0;
  layers.whiteOnly = layers.white && w.whiteInkMode == 3;
  return layers;
}

}  // namespace engine
