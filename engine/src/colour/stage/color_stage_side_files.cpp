// The side-file readers in the colour stage: transparency records after
// calibration, the layer mask as the last step of a white row.
#include <cstring>
#include <memory>
#include <string>

#include "color_stage.h"
#include "layer_mask_reader.h"
#include "transparency_reader.h"

namespace engine {

namespace {

// A path field of the settings, up to its first NUL and never past it.
template <std::size_t N>
std::string PathField(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

std::int32_t AttachTransparency(ColorStage& stage, const ImgProcessSettings& settings) {
  std::int32_t error = 0;
  std::shared_ptr<TransparencyReader> reader =
      OpenTransparency(PathField(settings.transparencyPath).c_str(), stage.whiteOn, &error);
  if (!reader) return error;
  stage.transparency = [reader](const ColorRow& row) {
    return ApplyTransparencyRow(reader.get(), row.planes, row.rowLength, row.width, row.start, row.pageRow);
  };
  return 0;
}

std::int32_t AttachLayerMask(ColorStage& stage, const ImgProcessSettings& settings) {
  std::int32_t error = 0;
  std::shared_ptr<LayerMaskReader> reader = OpenLayerMask(PathField(settings.layerMaskPath).c_str(), &error);
  if (!reader) return error;
  stage.layerMask = [reader](const ColorRow& row) {
    return ApplyLayerMaskRow(reader.get(), row.planes, row.rowLength, row.width, row.start);
  };
  return 0;
}

}  // namespace engine
