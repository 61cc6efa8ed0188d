// The stand-in's session entries: the second-generation engine's entries,
// reached through the engine library beside this one, and a call count that
// tests read to tell which library a job went through.
#include <atomic>

#include "k315imgprcs.h"
#include "platform/modules/module_loader.h"

namespace {

constexpr std::int32_t kNoEngine = -1;  // the engine library beside this one cannot be loaded

std::atomic<std::int32_t> gSessionCalls{0};

struct EngineEntries {
  decltype(&OpenVLImgProcessParam2) open = nullptr;
  decltype(&VLImgProcess2) band = nullptr;
  decltype(&VLEndPage2) endPage = nullptr;
  decltype(&CloseVLImgProcessParam2) close = nullptr;
};

// Loaded once, kept until the process ends.
const EngineEntries* Engine() {
  // Never unloaded: code of the engine (its per-thread state among it) may
  // still be registered to run when the process ends. This library is
  // linked never to be unmapped, so the record stays reachable.
  static const platform::LoadedLibrary& library =
      *new platform::LoadedLibrary(platform::LoadLibraryBeside("K315ImgPrcs.dll", "K315ImgPrcs2.dll"));
  static const EngineEntries entries{
      library.FindExportAs<decltype(&OpenVLImgProcessParam2)>("OpenVLImgProcessParam2"),
      library.FindExportAs<decltype(&VLImgProcess2)>("VLImgProcess2"),
      library.FindExportAs<decltype(&VLEndPage2)>("VLEndPage2"),
      library.FindExportAs<decltype(&CloseVLImgProcessParam2)>("CloseVLImgProcessParam2")};
  return entries.open && entries.band && entries.endPage && entries.close ? &entries : nullptr;
}

}  // namespace

extern "C" {

// Calls of the four session entries since the library was loaded.
__attribute__((visibility("default"))) int32_t FirstGenerationSessionCalls(void);

__attribute__((visibility("default"))) intptr_t OpenVLImgProcessParam(const ImgProcessJob* job,
                                                                     const ImgProcessSettings* settings,
                                                                     int32_t pageWidth, intptr_t user,
                                                                     PrintDataWriteFn write, int32_t* error) {
  ++gSessionCalls;
  const EngineEntries* engine = Engine();
  if (!engine) {
    if (error) *error = kNoEngine;
    return -1;
  }
  return engine->open(job, settings, pageWidth, user, write, error);
}

__attribute__((visibility("default"))) int32_t VLImgProcess(intptr_t handle, const uint8_t* rgbRows,
                                                           const BandInfo* band, int32_t firstRow) {
  ++gSessionCalls;
  const EngineEntries* engine = Engine();
  return engine ? engine->band(handle, rgbRows, band, firstRow) : kNoEngine;
}

__attribute__((visibility("default"))) int32_t VLEndPage(intptr_t handle) {
  ++gSessionCalls;
  const EngineEntries* engine = Engine();
  return engine ? engine->endPage(handle) : kNoEngine;
}

__attribute__((visibility("default"))) int32_t CloseVLImgProcessParam(intptr_t handle) {
  ++gSessionCalls;
  const EngineEntries* engine = Engine();
  return engine ? engine->close(handle) : kNoEngine;
}

int32_t FirstGenerationSessionCalls(void) { return gSessionCalls; }

}  // extern "C"
