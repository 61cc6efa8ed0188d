// The side-file readers applied to a whole plane row, as the colour stage
// does: the row's first planes and its full length.
#pragma once

#include "ink_planes.h"
#include "layer_mask_reader.h"
#include "transparency_reader.h"

namespace engine {

inline std::int32_t ApplyMaskLine(LayerMaskReader* reader, PlaneRow& row, std::int32_t count, std::int32_t start) {
  return ApplyLayerMaskRow(reader, InkPlanesOf(row, row.planeCount() >= 5), row.rowWidth(), count, start);
}

inline std::int32_t ApplyTransLine(TransparencyReader* reader, PlaneRow& row, std::int32_t count, std::int32_t start,
                                   std::int32_t pageRow) {
  return ApplyTransparencyRow(reader, InkPlanesOf(row, row.planeCount() >= 5), row.rowWidth(), count, start,
                              pageRow);
}

}  // namespace engine
