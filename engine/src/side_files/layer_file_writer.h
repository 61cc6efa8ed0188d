// The layer-file writer: one key-colour mask row per band row.
//
// Open starts the file and writes its header, each band call appends one
// record per row, close gives the file its name (platform/files/atomic_output.h)
// and releases everything: a later job never reads a part of a file, and a
// writer that failed or was never closed leaves the previous file as it
// was. Codes as in layer_file_format.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "k315imgprcs2.h"
#include "platform/files/atomic_output.h"

namespace engine {

struct LayerFileWriter {
  std::int32_t keyRgb[3] = {0, 0, 0};
  platform::AtomicOutput file;
  std::vector<std::uint8_t> rowBuffer;
  std::int32_t rowBytes = 0;
};

// Starts `path` (to replace a file there at close) for pages `width` pixels wide.
// nullptr with the code in `error` on failure; error 0 on success.
std::unique_ptr<LayerFileWriter> OpenLayerFileWriter(const char* path, const std::int32_t key[3],
                                                     std::int32_t width, std::int32_t* error);

// Appends one record per row of the band; `rgbRows` null makes every row
// blank. Stops at the first failed write.
[[nodiscard]] std::int32_t WriteLayerFileBand(LayerFileWriter* writer, const std::uint8_t* rgbRows,
                                              const BandInfo* band);

// Writes out what is buffered and gives the file its name:
// kLayerWriterBadClose for a missing writer, kLayerWriterBlankFailed when
// records could not be written (the file is then not replaced), else 0.
[[nodiscard]] std::int32_t CloseLayerFileWriter(std::unique_ptr<LayerFileWriter> writer);

}  // namespace engine
