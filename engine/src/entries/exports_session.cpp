// The engine's session entries: plain C over the session.
#include "entry_guard.h"
#include "img_process_session.h"
#include "k315imgprcs2.h"

namespace {

// -1 stands for no handle, as does null.
engine::ImgProcessSession* SessionOf(intptr_t handle) {
  if (handle == 0 || handle == -1) return nullptr;
  return reinterpret_cast<engine::ImgProcessSession*>(handle);
}

}  // namespace

extern "C" {

K315_EXPORT intptr_t OpenVLImgProcessParam2(const ImgProcessJob* job, const ImgProcessSettings* settings,
                                            int32_t pageWidth, intptr_t user, PrintDataWriteFn write,
                                            int32_t* error) {
  return engine::GuardOpenEntry(error, engine::kSessionNoMemory, [&]() -> intptr_t {
    int32_t code = 0;
    intptr_t handle = -1;
    if (!job || !settings || !write) {
      code = engine::kSessionNoMemory;
    } else if (auto session = engine::OpenSession(*job, *settings, pageWidth, user, write, &code)) {
      handle = reinterpret_cast<intptr_t>(session.release());
    }
    if (error) *error = code;
    return handle;
  });
}

K315_EXPORT int32_t VLImgProcess2(intptr_t handle, const uint8_t* rgbRows, const BandInfo* band, int32_t firstRow) {
  engine::ImgProcessSession* session = SessionOf(handle);
  if (!session) return engine::kSessionBadBand;
  if (!band) return engine::kSessionNarrowBand;
  const int32_t code = engine::GuardEntry(engine::kSessionNoMemory,
                                         [&] { return engine::ProcessBand(*session, rgbRows, *band, firstRow); });
  // A band cut short by running out of memory leaves the window and the
  // passes halfway: it fails the session like any other failing band.
  engine::FailSession(*session, code);
  return code;
}

K315_EXPORT int32_t VLEndPage2(intptr_t handle) {
  engine::ImgProcessSession* session = SessionOf(handle);
  if (!session) return engine::kSessionBadPageEnd;
  return engine::GuardEntry(engine::kSessionNoMemory, [&] { return engine::EndPage(*session); });
}

K315_EXPORT int32_t CloseVLImgProcessParam2(intptr_t handle) {
  engine::ImgProcessSession* session = SessionOf(handle);
  if (!session) return engine::kSessionBadClose;
  return engine::GuardEntry(engine::kSessionNoMemory, [&] {
    return engine::CloseSession(std::unique_ptr<engine::ImgProcessSession>(session));
  });
}

}  // extern "C"
