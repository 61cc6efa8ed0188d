// Exported entries of the custom colour conversion.
#include "custom_conversion.h"
#include "entry_guard.h"
#include "k315imgprcs2.h"

namespace {

engine::CustomImgPrcsHandle* HandleOf(intptr_t handle) {
  return handle == 0 || handle == -1 ? nullptr : reinterpret_cast<engine::CustomImgPrcsHandle*>(handle);
}

}  // namespace

extern "C" {

intptr_t OpenVLCustomImgPrcs(const CustomImgPrcsParam* param, int32_t* error) {
  if (!param) {
    if (error) *error = engine::kCustomNoMemory;
    return -1;
  }
  return engine::GuardOpenEntry(error, engine::kCustomNoMemory, [&]() -> intptr_t {
    auto handle = engine::OpenCustomConversion(*param, error);
    return handle ? reinterpret_cast<intptr_t>(handle.release()) : -1;
  });
}

// Running out of memory here can only be the line's work buffers.
int32_t VLCustomImgPrcs(intptr_t handle, int32_t count, const uint8_t* data, int16_t* out) {
  return engine::GuardEntry(engine::kCustomNoWorkMemory,
                            [&] { return engine::ConvertCustomLine(HandleOf(handle), count, data, out); });
}

int32_t CloseVLCustomImgPrcs(intptr_t handle) {
  engine::CustomImgPrcsHandle* h = HandleOf(handle);
  if (!h) return engine::kCustomBadClose;
  delete h;
  return 0;
}

}  // extern "C"
