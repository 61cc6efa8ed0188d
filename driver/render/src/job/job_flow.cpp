// The job flow. For now a device takes every callback and every band and
// prints nothing: the mapping of the private DEVMODE, the engine session and
// the spool output come with the job flow proper, in place of these bodies.
#include "job/job_flow.h"

namespace render {

platform::HRESULT RunCommandCallback(RenderPlugin&, platform::DevObj*, std::uint32_t, std::uint32_t,
                                     std::uint32_t*, std::int32_t* result) {
  *result = 0;
  return platform::S_OK;
}

platform::HRESULT ProcessBand(RenderPlugin&, platform::DevObj*, std::uint8_t*, platform::BitmapInfoHeader*,
                              platform::IPPARAMS*, std::int32_t* result) {
  *result = 1;
  return platform::S_OK;
}

}  // namespace render
