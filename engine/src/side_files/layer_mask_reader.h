// The layer-mask reader: the colour stage's last step in mask mode.
//
// Reads one record of a layer file per line, in page order, and clears
// every ink (white included) at the pixels outside the key-colour mask.
// Codes as in layer_file_format.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ink_planes.h"
#include "platform/files/file_handle.h"

namespace engine {

struct LayerMaskReader {
  platform::FileHandle file;
  std::int32_t rowBytes = 0;
  std::vector<std::uint8_t> rowBuffer;
};

// Opens the layer file and reads its header; nullptr with the code in
// `error` on failure.
std::unique_ptr<LayerMaskReader> OpenLayerMask(const char* path, std::int32_t* error);

// Reads the next record and applies it to pixels start .. start + count - 1
// of planes K, Y, C, M, W (five planes of rowLength values each). Pixels
// beyond the mask's width have no mask dot and are cleared.
[[nodiscard]] std::int32_t ApplyLayerMaskRow(LayerMaskReader* reader, const InkPlanes& planes, std::int32_t rowLength,
                                             std::int32_t count, std::int32_t start);

}  // namespace engine
