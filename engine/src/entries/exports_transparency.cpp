// Exported entries of the transparency writer: records through a session's
// colour-layer writer.
#include "entry_guard.h"
#include "img_process_session.h"
#include "k315imgprcs2.h"
#include "transparency_format.h"
#include "transparency_writer.h"

namespace {

// Session and writer handles are both plain intptr_t and the cast checks nothing, so T must be the
// type the handle was opened as; 0 and -1 give null.
template <typename T>
T* HandleOf(intptr_t handle) {
  return handle == 0 || handle == -1 ? nullptr : reinterpret_cast<T*>(handle);
}

}  // namespace

extern "C" {

intptr_t OpenVLMakeTransFileParam2(intptr_t session, int32_t width, int32_t a, int32_t b, int32_t* error) {
  return engine::GuardOpenEntry(error, engine::kTransWriterNoMemory, [&]() -> intptr_t {
    auto* s = HandleOf<engine::ImgProcessSession>(session);
    // The session keeps ownership of its colour writer and lends a raw pointer, so it must stay
    // open while the transparency writer uses it. No session gives a null pointer.
    auto writer = engine::OpenTransWriter(s ? s->colorWriter.get() : nullptr, width, a, b, error);
    return writer ? reinterpret_cast<intptr_t>(writer.release()) : -1;
  });
}

int32_t VLMakeTransFile2(intptr_t handle, const uint8_t* rgbRows, const BandInfo* band, int32_t firstRow) {
  return engine::GuardEntry(engine::kTransWriterNoMemory, [&] {
    return engine::WriteTransBand(HandleOf<engine::TransWriter>(handle), rgbRows, band, firstRow);
  });
}

int32_t CloseVLMakeTransFileParam2(intptr_t handle) {
  return engine::GuardEntry(engine::kTransWriterNoMemory, [&] {
    // Ownership comes back from the handle here, which ends its use whatever code is returned.
    return engine::CloseTransWriter(std::unique_ptr<engine::TransWriter>(HandleOf<engine::TransWriter>(handle)));
  });
}

}  // extern "C"
