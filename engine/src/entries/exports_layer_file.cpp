// Exported entries of the layer-file writer.
#include "entry_guard.h"
#include "k315imgprcs2.h"
#include "layer_file_format.h"
#include "layer_file_writer.h"

namespace {

// Both 0 and -1, the value a failed open returns, become a null writer; any other value is cast
// unchecked.
engine::LayerFileWriter* WriterOf(intptr_t handle) {
  return handle == 0 || handle == -1 ? nullptr : reinterpret_cast<engine::LayerFileWriter*>(handle);
}

}  // namespace

extern "C" {

intptr_t OpenVLMakeLayerFileParam(const char* path, const int32_t key[3], int32_t width, int32_t* error) {
  return engine::GuardOpenEntry(error, engine::kLayerWriterNoMemory, [&]() -> intptr_t {
    auto writer = engine::OpenLayerFileWriter(path, key, width, error);
    // Releasing hands the writer to the caller as the handle, which owns it until
    // CloseVLMakeLayerFileParam.
    return writer ? reinterpret_cast<intptr_t>(writer.release()) : -1;
  });
}

int32_t VLMakeLayerFile(intptr_t handle, const uint8_t* rgbRows, const BandInfo* band) {
  return engine::GuardEntry(engine::kLayerWriterNoMemory,
                            [&] { return engine::WriteLayerFileBand(WriterOf(handle), rgbRows, band); });
}

int32_t CloseVLMakeLayerFileParam(intptr_t handle) {
  return engine::GuardEntry(engine::kLayerWriterNoMemory, [&] {
    // The unique_ptr takes back what the open entry released, so the handle must not be used
    // again, even after a failure code.
    return engine::CloseLayerFileWriter(std::unique_ptr<engine::LayerFileWriter>(WriterOf(handle)));
  });
}

}  // extern "C"
