// The two parameter blocks as the rendering plug-in fills them for a new device.
#include "default_blocks.h"

#include <cstring>

namespace engine::testing {

// Fills parameter blocks with fixed starting values for tests. Both default functions
// value-initialize the block, so fields not set here stay zero, and SetWhite then changes an
// existing settings block in place.
ImgProcessJob DefaultJob() {
  ImgProcessJob job{};
  std::strcpy(job.platenName, "Standard 14x16");
  job.platenWidth = 1400;
  job.platenHeight = 1600;
  job.compression = 1;
  job.compressionThreshold = 80;
  job.copies = 1;
  job.headMoveMode = 1;
  job.spareFlagA = 1;
  return job;
}

ImgProcessSettings DefaultSettings() {
  ImgProcessSettings settings{};
  settings.autoDataFiles = 1;
  settings.keyColorRadius = 50;
  settings.inkLimitPercent = 180;
  settings.halftoneType = 1;
  settings.blackFactor = 1.0f;
  return settings;
}

void SetWhite(ImgProcessSettings& settings, std::int32_t inkMode, std::int32_t chokeX, std::int32_t chokeY) {
  // Replaces the whole white member in declaration order, so reordering its fields would shift
  // these values.
  settings.white = {1, inkMode, 0, 400, chokeX, chokeY, 1, 20, 0, 3};
  settings.separationMode = inkMode == 2 ? 3 : 2;
}

}  // namespace engine::testing
