// The stand-in's layer-file entries: the same names, arguments and file
// format as the engine's, and a call count that tests read to tell which
// library a call reached.
#include <atomic>
#include <memory>

#include "k315imgprcs2.h"
#include "layer_file_writer.h"

namespace {

std::atomic<std::int32_t> gLayerFileCalls{0};

engine::LayerFileWriter* WriterOf(intptr_t handle) {
  return handle == 0 || handle == -1 ? nullptr : reinterpret_cast<engine::LayerFileWriter*>(handle);
}

}  // namespace

extern "C" {

// Calls of the three layer-file entries since the library was loaded.
__attribute__((visibility("default"))) int32_t FirstGenerationLayerFileCalls(void);

intptr_t OpenVLMakeLayerFileParam(const char* path, const int32_t key[3], int32_t width, int32_t* error) {
  ++gLayerFileCalls;
  auto writer = engine::OpenLayerFileWriter(path, key, width, error);
  return writer ? reinterpret_cast<intptr_t>(writer.release()) : -1;
}

int32_t VLMakeLayerFile(intptr_t handle, const uint8_t* rgbRows, const BandInfo* band) {
  ++gLayerFileCalls;
  return engine::WriteLayerFileBand(WriterOf(handle), rgbRows, band);
}

int32_t CloseVLMakeLayerFileParam(intptr_t handle) {
  ++gLayerFileCalls;
  return engine::CloseLayerFileWriter(std::unique_ptr<engine::LayerFileWriter>(WriterOf(handle)));
}

int32_t FirstGenerationLayerFileCalls(void) { return gLayerFileCalls; }

}  // extern "C"
